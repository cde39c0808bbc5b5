/*
 * Holds the list models and the delegates that paint member and request rows and turn clicks on
 * painted buttons into signals. A model takes a whole new list in one reset; the view then has the
 * delegate paint the rows, and the delegate reads each entry straight from the model by row
 * number. The static buttonRect() is the one source of button positions: painting, hit testing,
 * focus rings and tooltips use it, so they cannot drift apart. Pictures come from RowPictures,
 * which returns a null image until a load is done, and a placeholder is drawn meanwhile.
 */
#include "ui/teams/teammemberrows.h"

#include "teams/memberroleactions.h"
#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"
#include "widgets/focusring.h"
#include "widgets/readablecolour.h"
#include "widgets/rowbuttonkeys.h"
#include "widgets/widgetimages.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace velmora {

namespace {
const QColor rowColor(0x2c, 0x35, 0x48);
const QColor lineColor(0x22, 0x2a, 0x3a);
// Dark enough for the white titles and letters on them to read (4.5:1 with some room).
const QColor adminColor(0x03, 0x65, 0xf5);
const QColor ownerColor(0xff, 0xc1, 0x19);  // gold: its letter is dark
const QColor offColor(0x5a, 0x64, 0x78);
const QColor acceptColor(0x1f, 0x7b, 0x4c);
const QColor declineColor(0xd6, 0x26, 0x39);
constexpr int avatarSide = RowPictures::side;

QString pictureAddressOf(const std::optional<SelectedUser>& user)
{
    // Without a user the address is empty; RowPictures answers that with a null image and starts
    // no load, and paintAvatar() then draws the placeholder.
    if (!user)
        return {};
    const auto picture = user->profileimage();
    return picture ? picture->url() : QString();
}

QString typeOf(const TeamMember& member)
{
    const auto type = member.type();
    return type ? type->rawValue() : QString();
}

void paintBackground(QPainter* painter, const QRect& r)
{
    painter->fillRect(r, rowColor);
    painter->setPen(QPen(lineColor, 1));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
}

void paintAvatar(QPainter* painter, const QRect& r, QImage picture)
{
    // In a 45-pixel row the avatar starts (45 - 32) / 2 = 6 pixels below the top.
    const QRect avatar(r.left() + 10, r.top() + (r.height() - avatarSide) / 2, avatarSide, avatarSide);
    if (picture.isNull())
        picture = widgets::namedImage(QStringLiteral("white-circle"), avatar.size());
    QPainterPath circle;
    circle.addEllipse(avatar);
    // The clip must not outlast the avatar: without save() and restore() the name and buttons,
    // drawn after it, would be cut to this circle.
    painter->save();
    painter->setClipPath(circle);
    painter->drawImage(avatar, picture);
    painter->restore();
}

void paintText(QPainter* painter, const QRect& rect, const QString& text, const QFont& font)
{
    // This font stays on the painter, so the badge letters and button titles drawn later in the
    // same row use it too.
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft,
                      widgets::elidedLine(painter->fontMetrics(), text, rect.width()));
}

// A round badge with a letter: filled in its colour when on, grey when off.
void paintBadge(QPainter* painter, const QRect& rect, const QColor& color, bool on, const QString& letter)
{
    painter->setPen(Qt::NoPen);
    const QColor fill = on ? color : offColor;
    painter->setBrush(fill);
    painter->drawEllipse(rect);
    // Measured against the fill really painted, so the same badge may get a white letter in one
    // state and a dark one in the other.
    const bool whiteReads = widgets::contrastRatio(Qt::white, fill) >= widgets::readableContrast;
    painter->setPen(whiteReads ? QColor(Qt::white) : rowColor);
    painter->drawText(rect, Qt::AlignCenter, letter);
}

void paintButton(QPainter* painter, const QRect& rect, const QColor& color, const QString& title)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawRoundedRect(rect, 4, 4);
    painter->setPen(Qt::white);
    painter->drawText(rect, Qt::AlignCenter, title);
}

bool isClickIn(QEvent* event, const QRect& rect)
{
    // The type test comes first because the casts are valid only for a mouse event. A right click
    // or a release outside the rect gives false.
    return event->type() == QEvent::MouseButtonRelease &&
           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
           rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
}
}  // namespace

// ---- Members ----

TeamMembersModel::TeamMembersModel(QObject* parent) : QAbstractListModel(parent) {}

void TeamMembersModel::setMembers(std::vector<TeamMember> members, bool viewerManagesTeam)
{
    // Members and viewer flag change inside one reset, so no row is painted with the new list and
    // the old set of buttons.
    beginResetModel();
    m_members = std::move(members);
    m_viewerManages = viewerManagesTeam;
    endResetModel();
}

void TeamMembersModel::reload()
{
    // An empty list has no valid last index: rowCount() - 1 would be -1. The rows and their number
    // stay as they are, which spares the view a reset.
    if (!m_members.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

int TeamMembersModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_members.size());
}

QVariant TeamMembersModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const auto user = member(index.row()).user();
    const QString name = user ? user->fullname().value_or(QString()) : QString();
    // The row shows the name on one line, shortened: whole in the tooltip.
    return role == Qt::ToolTipRole ? widgets::plainToolTip(name) : name;
}

TeamMemberDelegate::TeamMemberDelegate(TeamMembersModel& model, RowPictures& pictures,
                                       const widgets::RowButtonKeys& keys, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_pictures(pictures), m_keys(keys)
{
}

QRect TeamMemberDelegate::buttonRect(MemberRowButton button, const QRect& row)
{
    // For a 400-pixel row at x = 0, right() is 399: the admin badge covers 249 to 270, the owner
    // badge 279 to 300 and Remove 315 to 388. The 22-pixel height is centred, which puts the top
    // at 11 in a 45-pixel row.
    const int top = row.top() + (row.height() - 22) / 2;
    switch (button) {
    case MemberRowButton::adminBadge:
        return QRect(row.right() - 150, top, 22, 22);
    case MemberRowButton::ownerBadge:
        return QRect(row.right() - 120, top, 22, 22);
    case MemberRowButton::remove:
        return QRect(row.right() - 84, top, 74, 22);
    }
    return {};
}

QSize TeamMemberDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), TeamMembersModel::rowHeight);
}

void TeamMemberDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TeamMember& member = m_model.member(index.row());
    const auto user = member.user();
    const QRect r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintBackground(painter, r);
    paintAvatar(painter, r, m_pictures.picture(pictureAddressOf(user)));
    // In a 400-pixel row the name has 180 pixels, from 52 to 231, and so ends before the admin
    // badge at 249; a longer name is elided.
    paintText(painter, QRect(r.left() + 52, r.top(), r.width() - 220, r.height()),
              user ? user->fullname().value_or(QString()) : QString(), option.font);

    const QString type = typeOf(member);
    const bool owner = type == QLatin1String("owner");
    // A managing viewer gets both badges on every row, lit or grey, since they act as buttons.
    // Other viewers see one lit badge for an owner or admin and none for the rest, and
    // editorEvent() takes no click on it.
    if (m_model.viewerManagesTeam()) {
        paintBadge(painter, buttonRect(MemberRowButton::adminBadge, r), adminColor, adminBadgeOn(member),
                   QStringLiteral("A"));
        paintBadge(painter, buttonRect(MemberRowButton::ownerBadge, r), ownerColor, owner, QStringLiteral("O"));
        paintButton(painter, buttonRect(MemberRowButton::remove, r), declineColor, QStringLiteral("Remove"));
        // Radius 11 is half a badge's 22 pixels, which makes the ring a circle; 4 matches the
        // corners paintButton() draws.
        for (const auto button : {MemberRowButton::adminBadge, MemberRowButton::ownerBadge, MemberRowButton::remove})
            if (m_keys.rings(option, index.row(), int(button)))
                widgets::paintFocusRing(*painter, buttonRect(button, r), button == MemberRowButton::remove ? 4 : 11);
    } else if (owner || type == QLatin1String("admin")) {
        paintBadge(painter, buttonRect(owner ? MemberRowButton::ownerBadge : MemberRowButton::adminBadge, r),
                   owner ? ownerColor : adminColor, true, owner ? QStringLiteral("O") : QStringLiteral("A"));
    }
    painter->restore();
}

bool TeamMemberDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Without the viewer test the button areas would react on rows where no buttons are painted.
    if (index.isValid() && m_model.viewerManagesTeam()) {
        for (const auto button : {MemberRowButton::adminBadge, MemberRowButton::ownerBadge, MemberRowButton::remove}) {
            if (isClickIn(event, buttonRect(button, option.rect))) {
                Q_EMIT buttonClicked(index.row(), button);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool TeamMemberDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // Over a button its own tip wins; elsewhere on the row the base class shows the whole name,
    // which data() gives for Qt::ToolTipRole.
    if (event && index.isValid() && m_model.viewerManagesTeam()) {
        static const std::pair<MemberRowButton, const char*> tips[] = {
            {MemberRowButton::adminBadge, "Promote to admin"},
            {MemberRowButton::ownerBadge, "Transfer ownership"},
            {MemberRowButton::remove, "Remove member"},
        };
        for (const auto& [button, tip] : tips) {
            if (buttonRect(button, option.rect).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), QString::fromLatin1(tip), view);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// ---- Requests ----

PendingRequestsModel::PendingRequestsModel(QObject* parent) : QAbstractListModel(parent) {}

void PendingRequestsModel::setRequests(std::vector<PendingRequest> requests, PendingRequestKind kind)
{
    // The kind changes together with the list, as data() and paint() use it to word each request.
    beginResetModel();
    m_requests = std::move(requests);
    m_kind = kind;
    endResetModel();
}

int PendingRequestsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_requests.size());
}

QVariant PendingRequestsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const QString text = pendingRequestText(m_kind, request(index.row()));
    return role == Qt::ToolTipRole ? widgets::plainToolTip(text) : text;
}

PendingRequestDelegate::PendingRequestDelegate(PendingRequestsModel& model, RowPictures& pictures,
                                               const widgets::RowButtonKeys& keys, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_pictures(pictures), m_keys(keys)
{
}

QRect PendingRequestDelegate::buttonRect(RequestRowButton button, const QRect& row)
{
    const int top = row.top() + (row.height() - 22) / 2;
    // In a 400-pixel row Accept covers 235 to 308 and Decline 315 to 388, six pixels apart.
    return button == RequestRowButton::accept ? QRect(row.right() - 164, top, 74, 22)
                                              : QRect(row.right() - 84, top, 74, 22);
}

QSize PendingRequestDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), TeamMembersModel::rowHeight);
}

void PendingRequestDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const PendingRequest& request = m_model.request(index.row());
    const QRect r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintBackground(painter, r);
    const auto by = request.requestedBy();
    // A request without a requester gets an empty address and so the placeholder picture.
    paintAvatar(painter, r, m_pictures.picture(by ? pictureAddressOf(*by) : QString()));
    // A 400-pixel row leaves the text 170 pixels, from 52 to 221, so it ends before Accept at 235.
    paintText(painter, QRect(r.left() + 52, r.top(), r.width() - 230, r.height()),
              pendingRequestText(m_model.kind(), request), option.font);
    paintButton(painter, buttonRect(RequestRowButton::accept, r), acceptColor, QStringLiteral("Accept"));
    paintButton(painter, buttonRect(RequestRowButton::decline, r), declineColor, QStringLiteral("Decline"));
    for (const auto button : {RequestRowButton::accept, RequestRowButton::decline})
        if (m_keys.rings(option, index.row(), int(button)))
            widgets::paintFocusRing(*painter, buttonRect(button, r), 4);
    painter->restore();
}

bool PendingRequestDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    // No viewer check here, unlike for members: both buttons are painted on every request row.
    if (index.isValid()) {
        for (const auto button : {RequestRowButton::accept, RequestRowButton::decline}) {
            if (isClickIn(event, buttonRect(button, option.rect))) {
                Q_EMIT buttonClicked(index.row(), button);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace velmora
