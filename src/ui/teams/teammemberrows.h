#pragma once
// The rows of the members screen, painted rather than built from widgets: the members (name, picture,
// role badges and, for an owner or admin viewer, the promote, transfer and remove buttons) and the
// pending requests (text, picture, accept and decline). A click on a painted button is reported by row;
// the button that holds the keyboard focus is ringed.
#include "teams/pendingrequests.h"
#include "teams/teammemberpages.h"
#include "ui/teams/rowpictures.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <vector>

namespace velmora {

namespace widgets {
class RowButtonKeys;
}

class TeamMembersModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int rowHeight = 45;

    explicit TeamMembersModel(QObject* parent = nullptr);
    void setMembers(std::vector<TeamMember> members, bool viewerManagesTeam);
    // Repaints every row (the table reload).
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    const TeamMember& member(int row) const { return m_members.at(std::size_t(row)); }
    bool viewerManagesTeam() const { return m_viewerManages; }

private:
    std::vector<TeamMember> m_members;
    bool m_viewerManages = false;
};

class PendingRequestsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PendingRequestsModel(QObject* parent = nullptr);
    void setRequests(std::vector<PendingRequest> requests, PendingRequestKind kind);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    const PendingRequest& request(int row) const { return m_requests.at(std::size_t(row)); }
    PendingRequestKind kind() const { return m_kind; }

private:
    std::vector<PendingRequest> m_requests;
    PendingRequestKind m_kind = PendingRequestKind::join;
};

// In their order on the row, which is the order the keyboard goes through them.
enum class MemberRowButton { adminBadge, ownerBadge, remove };
enum class RequestRowButton { accept, decline };
constexpr int memberRowButtons = 3;
constexpr int requestRowButtons = 2;

class TeamMemberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TeamMemberDelegate(TeamMembersModel& model, RowPictures& pictures, const widgets::RowButtonKeys& keys,
                       QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static QRect buttonRect(MemberRowButton button, const QRect& row);

Q_SIGNALS:
    void buttonClicked(int row, velmora::MemberRowButton button);

private:
    TeamMembersModel& m_model;
    RowPictures& m_pictures;
    const widgets::RowButtonKeys& m_keys;
};

class PendingRequestDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PendingRequestDelegate(PendingRequestsModel& model, RowPictures& pictures, const widgets::RowButtonKeys& keys,
                           QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    static QRect buttonRect(RequestRowButton button, const QRect& row);

Q_SIGNALS:
    void buttonClicked(int row, velmora::RequestRowButton button);

private:
    PendingRequestsModel& m_model;
    RowPictures& m_pictures;
    const widgets::RowButtonKeys& m_keys;
};

}  // namespace velmora
