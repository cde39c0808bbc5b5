#pragma once
// The rows of the ranked members list and their painting: one model row per member, painted by the
// delegate in the layout of TeamMemberCell, so a list of thousands of members costs no widget per member.
// Member pictures are loaded when a row is first painted, as thumbnails, and kept per address.
#include "teams/rankedmemberrow.h"
#include "ui/teams/rowpictures.h"

#include <QAbstractListModel>
#include <QImage>
#include <QStyledItemDelegate>
#include <QUrl>

#include <functional>
#include <vector>

namespace velmora {

class MemberThumbnails;

class RankedMembersModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int rowHeight = 45;
    using PictureLoader = MemberPictureLoader;

    RankedMembersModel(MemberThumbnails& thumbnails, PictureLoader loader, QObject* parent = nullptr);

    // Replaces every row; `userId` is the signed-in user (his row may carry the pending-offer marker).
    void setMembers(const QVariantList& members, const QString& userId);
    // Adds rows at the end.
    void appendMembers(const QVariantList& members, const QString& userId);
    void clear();
    // Repaints every row (the table reload of a tick).
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const RankedMemberRow& member(int row) const { return m_rows.at(std::size_t(row)); }
    // The row's thumbnail once loaded, else a null image (and the load is started once).
    QImage picture(int row);
    // Forgets the thumbnails loaded and under way; the rows load theirs anew.
    void forgetPictures();

private:
    QString thumbnailOf(const RankedMemberRow& row) const;

    MemberThumbnails& m_thumbnails;
    RowPictures* m_pictures;
    std::vector<RankedMemberRow> m_rows;
};

class RankedMemberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RankedMemberDelegate(RankedMembersModel& model, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where the pending-offer marker of a row is drawn.
    static QRect markerRect(const QRect& row);

Q_SIGNALS:
    void offerMarkerClicked(int row);

private:
    RankedMembersModel& m_model;
};

}  // namespace velmora
