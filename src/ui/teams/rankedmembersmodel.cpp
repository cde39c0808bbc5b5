/*
 * Keeps the ranked members as rows and draws each row by hand. The delegate reads rows straight
 * from the model through member() and picture() instead of data(), whose text serves other readers
 * such as screen readers. Painting a row asks for its picture; when one arrives, the model reports
 * its rows as changed and the next paint finds it. Painting and mouse handling share markerRect(),
 * so the spot that reacts to a click is the spot that was drawn.
 */
#include "ui/teams/rankedmembersmodel.h"

#include "teams/memberthumbnails.h"
#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"
#include "widgets/focusring.h"
#include "widgets/widgetimages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmora {

namespace {
const QColor darkRow(0x22, 0x2a, 0x3a);
const QColor patternRow(0x2c, 0x35, 0x48);
const QColor adminColor(0x3d, 0x8b, 0xfd);
const QColor ownerColor(0xff, 0xc1, 0x19);
}  // namespace

RankedMembersModel::RankedMembersModel(MemberThumbnails& thumbnails, PictureLoader loader, QObject* parent)
    : QAbstractListModel(parent), m_thumbnails(thumbnails), m_pictures(new RowPictures(std::move(loader), this))
{
    // The repaint covers the whole list, not one row, as reload() takes no row.
    connect(m_pictures, &RowPictures::pictureArrived, this, &RankedMembersModel::reload);
}

void RankedMembersModel::setMembers(const QVariantList& members, const QString& userId)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(std::size_t(members.size()));
    for (const QVariant& member : members)
        m_rows.push_back(rankedMemberRow(member.toMap(), userId));
    endResetModel();
}

void RankedMembersModel::appendMembers(const QVariantList& members, const QString& userId)
{
    // With nothing to add, the last row announced below would come before the first, which Qt does
    // not allow.
    if (members.isEmpty())
        return;
    const int first = int(m_rows.size());
    // The range includes its last row: with 100 rows present and 20 to add, it is 100 to 119.
    // Inserting, unlike the reset in setMembers(), lets a view keep its current row.
    beginInsertRows({}, first, first + int(members.size()) - 1);
    for (const QVariant& member : members)
        m_rows.push_back(rankedMemberRow(member.toMap(), userId));
    endInsertRows();
}

void RankedMembersModel::clear() { setMembers({}, {}); }

void RankedMembersModel::reload()
{
    // An empty list has no last row to name, so nothing is emitted.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

// The list is flat: a valid parent is itself a row and has no children.
int RankedMembersModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant RankedMembersModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const RankedMemberRow& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QStringList{row.rank, row.name, row.points, row.activeTime, row.productivity}.join(QLatin1Char(' '));
    case Qt::ToolTipRole: return widgets::plainToolTip(row.name);
    case Qt::SizeHintRole: return QSize(0, rowHeight);
    default: return {};
    }
}

Qt::ItemFlags RankedMembersModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;  // rows cannot be selected
}

QString RankedMembersModel::thumbnailOf(const RankedMemberRow& row) const
{
    // A member without a picture gives an empty address, and no thumbnail address is asked for.
    return row.pictureUrl.isEmpty() ? QString() : m_thumbnails.thumbnailUrl(row.userId, row.pictureUrl);
}

QImage RankedMembersModel::picture(int row)
{
    return m_pictures->picture(thumbnailOf(m_rows.at(std::size_t(row))));
}

void RankedMembersModel::forgetPictures()
{
    // Forgetting comes first, so that the repaint asks for the pictures anew instead of finding
    // the old ones.
    m_pictures->forget();
    reload();
}

RankedMemberDelegate::RankedMemberDelegate(RankedMembersModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QRect RankedMemberDelegate::markerRect(const QRect& row)
{
    // Centred in the height of the row: for a row at left 0, top 90 and height 45 the marker
    // starts at x 250, y 103.
    return QRect(row.left() + 250, row.top() + (row.height() - 18) / 2, 18, 18);
}

QSize RankedMemberDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), RankedMembersModel::rowHeight);
}

void RankedMemberDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const RankedMemberRow& row = m_model.member(index.row());
    const QRect r = option.rect;
    // The view uses one painter for many rows, so the pen, brush, font and clip set here must not
    // reach the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The first row plain dark, the others on the lighter pattern.
    painter->fillRect(r, index.row() == 0 ? darkRow : patternRow);
    painter->setPen(QPen(darkRow, 1));
    painter->drawLine(r.bottomLeft(), r.bottomRight());

    painter->setPen(Qt::white);
    QFont font = option.font;
    painter->setFont(font);
    const int mid = r.top() + r.height() / 2;
    painter->drawText(QRect(r.left() + 8, r.top(), 36, r.height()), Qt::AlignVCenter | Qt::AlignLeft, row.rank);

    const QRect avatar(r.left() + 46, mid - 16, 32, 32);
    QImage image = m_model.picture(index.row());
    if (image.isNull())
        image = widgets::namedImage(QStringLiteral("white-circle"), avatar.size());
    QPainterPath circle;
    circle.addEllipse(avatar);
    painter->setClipPath(circle);
    painter->drawImage(avatar, image);
    // Without this the texts that follow would be cut to the avatar's circle.
    painter->setClipping(false);

    // The name takes the row up to what follows it: the marker, the role's badge or the points.
    const int columns = r.right() - 8;
    // The later cases override the earlier ones, so the leftmost obstacle wins. In a row 600 wide
    // at left 0, columns is 591; points 40 wide end the name at 381, a badge at 272, a marker at
    // 250. With the gap of 8 and the start at 86, the name gets 287, 178 or 156.
    int nameEnd = columns - 170 - painter->fontMetrics().horizontalAdvance(row.points);
    if (row.role != RankedMemberRow::Role::member)
        nameEnd = r.left() + 272;
    if (row.offer != RankedMemberRow::Offer::none)
        nameEnd = markerRect(r).left();
    // In a narrow row the end can fall before the start; the width then becomes 0, not negative.
    const QRect nameRect(r.left() + 86, r.top(), std::max(0, nameEnd - 8 - (r.left() + 86)), r.height());
    painter->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                      widgets::elidedLine(painter->fontMetrics(), row.name, nameRect.width()));
    if (row.offer != RankedMemberRow::Offer::none) {
        painter->setBrush(row.offer == RankedMemberRow::Offer::admin ? adminColor : ownerColor);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(markerRect(r));
        // Text is drawn with the pen, so it must be set again after Qt::NoPen or the texts below
        // would not show.
        painter->setPen(Qt::white);
    }
    if (row.role != RankedMemberRow::Role::member) {
        // Starts 4 pixels past the marker, so a row can show a role and a pending offer side by
        // side.
        const QRect badge(r.left() + 272, mid - 7, 14, 14);
        painter->setBrush(row.role == RankedMemberRow::Role::owner ? ownerColor : adminColor);
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(badge, 3, 3);
        painter->setPen(Qt::white);
    }
    // The three columns are placed from the right edge and aligned right. In a row 600 wide at
    // left 0 they span 341 to 421, 431 to 521 and 531 to 591.
    painter->drawText(QRect(columns - 250, r.top(), 80, r.height()), Qt::AlignVCenter | Qt::AlignRight, row.points);
    painter->drawText(QRect(columns - 160, r.top(), 90, r.height()), Qt::AlignVCenter | Qt::AlignRight, row.activeTime);
    painter->drawText(QRect(columns - 60, r.top(), 60, r.height()), Qt::AlignVCenter | Qt::AlignRight, row.productivity);
    // The row the keys are on while the list has them.
    if (option.state & QStyle::State_HasFocus)
        widgets::paintFocusRingInside(*painter, QRectF(r), 4, index.row() == 0 ? darkRow : patternRow);
    painter->restore();
}

bool RankedMemberDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    // The order of the tests matters: the row is looked up only for a valid index, and the cast to
    // a mouse event holds only because the type was checked first.
    if (event->type() == QEvent::MouseButtonRelease && index.isValid() &&
        m_model.member(index.row()).offer != RankedMemberRow::Offer::none &&
        markerRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Q_EMIT offerMarkerClicked(index.row());
        // Marks the release as handled, so the base class does not see it.
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace velmora
