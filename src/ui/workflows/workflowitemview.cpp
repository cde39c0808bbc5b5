/*
 * Draws one tile and turns the pointer, keyboard and screen reader into two actions, adding or
 * removing applications. Whether workflowApp is set decides nearly everything: without it the tile
 * is the plus tile. Presses go through press() to the picker, then addApps() builds records and
 * hands them to the delegate; removal goes through deleteButtonClicked() to the same delegate, so
 * the tile itself never changes a workflow. The owner sets workflowApp and wfItemLevel and then
 * calls refreshView(), since the fields are plain and nothing watches them.
 */
#include "ui/workflows/workflowitemview.h"

#include "foundation/countednoun.h"
#include "foundation/log.h"
#include "ui/workflows/workflowservices.h"
#include "widgets/applicationicon.h"
#include "widgets/backgroundview.h"
#include "widgets/controlhelpers.h"
#include "widgets/focusring.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace velmora {

namespace {

const QString addApplicationsName = QStringLiteral("Add applications");

// Screen readers meet the plus tile as a button they can press, a tile with an application as its picture.
class WorkflowItemAccessible final : public QAccessibleWidget {
public:
    explicit WorkflowItemAccessible(WorkflowItemView* tile)
        : QAccessibleWidget(tile, tile->isPlusTile() ? QAccessible::Button : QAccessible::Graphic)
    {
    }

    // The base class keeps the role it was given at construction, but a tile gets its application
    // only after it is made, so the role is worked out again at each query.
    QAccessible::Role role() const override { return tile()->isPlusTile() ? QAccessible::Button : QAccessible::Graphic; }
    QStringList actionNames() const override
    {
        return tile()->isPlusTile() ? QStringList{pressAction()} << QAccessibleWidget::actionNames()
                                    : QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && tile()->isPlusTile())
            tile()->press();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because accessibleTile() makes this interface for no other kind of widget.
    WorkflowItemView* tile() const { return static_cast<WorkflowItemView*>(widget()); }
};

QAccessibleInterface* accessibleTile(const QString&, QObject* object)
{
    // Qt asks the factory about objects of all kinds; returning null for the others lets it go on
    // to its other factories.
    if (auto* tile = qobject_cast<WorkflowItemView*>(object))
        return new WorkflowItemAccessible(tile);
    return nullptr;
}

}  // namespace

WorkflowItemView::WorkflowItemView(WorkflowServices& services, const QRect& frame, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    setGeometry(frame);
    setAttribute(Qt::WA_Hover);
    // The static's initialiser runs for the first tile only, so the factory is installed once
    // however many tiles are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleTile);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

QRect WorkflowItemView::circleRect() const
{
    // The 14 pixels left at the bottom are room for the connecting line. A tile of 100 by 114 has
    // a circle area of 100 by 100.
    return QRect(0, 0, width(), height() - 14);
}

QRect WorkflowItemView::iconRect() const
{
    const QRect circle = circleRect();
    // The icon takes 60% of the circle area, centred: for an area of 100 by 100 it is 60 by 60 at
    // (20, 20).
    const int w = int(circle.width() * 0.6);
    const int h = int(circle.height() * 0.6);
    return QRect(circle.x() + (circle.width() - w) / 2, circle.y() + (circle.height() - h) / 2, w, h);
}

void WorkflowItemView::refreshView()
{
    if (!m_lineView) {
        // Made once: from the bottom edge up into the circle, towards the tile below.
        m_lineView = new widgets::BackgroundView(this);
        m_lineView->setBackgroundColor(QColor(Qt::white));
        // The line is 16 high while only 14 pixels lie below the circle, so it overlaps the circle
        // by 2 and leaves no gap. In a tile of 100 by 114 it starts at (48, 98).
        m_lineView->setGeometry((width() - lineWidth) / 2, height() - lineHeight, lineWidth, lineHeight);
        m_lineView->hide();
    }
    // The plus tile is tested first, so it has no line whatever its level says. Top and Middle
    // tiles have another one below to lead to; Bottom ends the chain.
    if (isPlusTile())
        m_lineView->hide();
    else if (wfItemLevel == WorkflowItemLevel::Top || wfItemLevel == WorkflowItemLevel::Middle)
        m_lineView->show();
    else if (wfItemLevel == WorkflowItemLevel::Bottom)
        m_lineView->hide();

    // An application without a name is read out by its id, so a screen reader still has something
    // to say. The delete button is first made here, which is why the event handlers check it for
    // null.
    if (workflowApp) {
        widgets::setPlainToolTip(this, workflowApp->appName.value_or(QString()));
        setAccessibleName(workflowApp->appName.value_or(workflowApp->appID.value_or(QString())));
        setAccessibleDescription(tr("Delete removes it from the workflow"));
        layoutDeleteButton();
    } else {
        setToolTip(QString());
        setAccessibleName(addApplicationsName);
        setAccessibleDescription(QString());
    }
    // Every tile is a stop: the plus tile to add applications, the others so the keyboard can remove them.
    setFocusPolicy(Qt::StrongFocus);
    update();
}

void WorkflowItemView::layoutDeleteButton()
{
    if (!m_deleteButton) {
        m_deleteButton = new QToolButton(this);
        m_deleteButton->setText(QStringLiteral("−"));
        m_deleteButton->setAccessibleName(QStringLiteral("Remove application"));
        m_deleteButton->setAutoRaise(true);
        m_deleteButton->setStyleSheet(QStringLiteral(
            "QToolButton { background: #e5484d; color: white; border: none; border-radius: 8px; font-weight: bold; }"));
        m_deleteButton->setFocusPolicy(Qt::NoFocus);  // the tile's Delete key presses it
        connect(m_deleteButton, &QToolButton::clicked, this, [this] { deleteButtonClicked(); });
    }
    m_deleteButton->setGeometry(width() - 16, 0, 16, 16);
    m_deleteButton->raise();
    // After a refresh the button shows only if the tile has the keyboard; otherwise the next enter
    // or focus event shows it.
    m_deleteButton->setVisible(hasFocus());
}

void WorkflowItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect circle = circleRect();
    const int side = std::min(circle.width(), circle.height());
    // The largest centred square keeps the circle round in a tile of other proportions: an area of
    // 120 by 100 gives a side of 100 starting at x 10.
    const QRect round(circle.x() + (circle.width() - side) / 2, circle.y() + (circle.height() - side) / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(round);

    const QRect icon = iconRect();
    const int iconSide = std::min(icon.width(), icon.height());
    const QRect iconSquare(icon.x() + (icon.width() - iconSide) / 2, icon.y() + (icon.height() - iconSide) / 2,
                           iconSide, iconSide);
    if (isPlusTile()) {
        QPen pen(QColor(0x55, 0x55, 0x66), 3, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const QPoint c = iconSquare.center();
        // Each arm is a third of the icon's side, so a side of 60 gives strokes reaching 20 pixels
        // either way from the centre.
        const int arm = iconSide / 3;
        painter.drawLine(c.x() - arm, c.y(), c.x() + arm, c.y());
        painter.drawLine(c.x(), c.y() - arm, c.x(), c.y() + arm);
    } else {
        // The image is requested in device pixels and drawn into the logical square: a side of 60
        // at a pixel ratio of 2 asks for 120, which keeps it sharp.
        painter.drawImage(iconSquare,
                          widgets::applicationImage(workflowApp->appIcon, workflowApp->appName.value_or(QString()),
                                                    workflowApp->appID.value_or(QString()),
                                                    iconSquare.width() * int(devicePixelRatioF())));
    }
    if (hasFocus()) {
        // Round the white circle, on the panel's colour.
        painter.setPen(QPen(widgets::focusRingColor(palette().color(QPalette::Window)), 3));
        painter.setBrush(Qt::NoBrush);
        // Half the 3 pixel pen falls on each side of the path, so moving the path in by 1.5 keeps
        // the whole ring inside the circle.
        painter.drawEllipse(QRectF(round).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

void WorkflowItemView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!isPlusTile() && m_deleteButton)
        m_deleteButton->show();
}

void WorkflowItemView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving and losing focus each check the other condition, so the button goes only when
    // neither the pointer nor the keyboard is on the tile.
    if (!isPlusTile() && m_deleteButton && !hasFocus())
        m_deleteButton->hide();
}

// The delete button shows while the tile has the keyboard as it does under the pointer.
void WorkflowItemView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!isPlusTile() && m_deleteButton)
        m_deleteButton->show();
    update();
}

void WorkflowItemView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (!isPlusTile() && m_deleteButton && !underMouse())
        m_deleteButton->hide();
    update();
}

void WorkflowItemView::mousePressEvent(QMouseEvent* event)
{
    // Returning without the base handler leaves the event accepted, so the press does not travel
    // on to the card.
    if (isPlusTile() && event->button() == Qt::LeftButton) {
        press();
        return;
    }
    QWidget::mousePressEvent(event);
}

void WorkflowItemView::keyPressEvent(QKeyEvent* event)
{
    const bool pressKey =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    // Auto-repeat is left out here and for deletion below: a held key acts once, and its repeats
    // cannot remove another tile that has received the focus meanwhile.
    if (isPlusTile() && pressKey && !event->isAutoRepeat()) {
        press();
        return;
    }
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (!isPlusTile() && deleteKey && !event->isAutoRepeat()) {
        deleteButtonClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WorkflowItemView::press()
{
    // Callers need not check the kind of tile first, as a press on a tile with an application does
    // nothing.
    if (isPlusTile())
        chooseApplications();
}

void WorkflowItemView::chooseApplications()
{
    if (!m_services.dialogs.chooseApplications)
        return;
    const auto chosen = m_services.dialogs.chooseApplications(window());
    // No value means the picker was cancelled. An empty choice is a value and goes on to
    // addApps().
    if (!chosen)
        return;
    // The limit is on this one choice, and it is all or nothing: five pass, while six bring the
    // alert and none of them is added.
    if (chosen->size() > size_t(maximumApps)) {
        m_services.dialogs.showAlert(QStringLiteral("Error"),
                                     QStringLiteral("Maximum %1 can be added to a workflow.")
                                         .arg(counted(maximumApps, QStringLiteral("app"), QStringLiteral("apps"))),
                                     window());
        return;
    }
    addApps(*chosen);
}

void WorkflowItemView::addApps(const std::vector<platform::AppIdentity>& chosen)
{
    std::vector<WorkflowAppPtr> apps;
    for (const platform::AppIdentity& identity : chosen) {
        // The tracker knows an application by this id, else by its name; with neither it could never be
        // matched, so it is not added.
        const QString appID = identity.bundleId.isEmpty() ? identity.name : identity.bundleId;
        if (appID.isEmpty()) {
            LOG_ERROR(QStringLiteral("WorkflowItemView: the application at %1 has neither an id nor a name, not added")
                          .arg(identity.path));
            continue;
        }
        auto app = std::make_shared<WorkflowAppInfo>(m_services.database());
        app->appPath = identity.path;
        // The id may stand in for a missing name, but not here: with an id and no name, appName is
        // not set and readers fall back to appID. With only the name "Editor", both become
        // "Editor".
        if (!identity.name.isEmpty())
            app->appName = identity.name;
        app->appID = appID;
        app->appIcon = identity.icon;
        apps.push_back(std::move(app));
    }
    // Without a delegate the new records are dropped. The list can be empty if every chosen
    // application was skipped above.
    if (delegate)
        delegate->userDidAddApps(apps);
}

void WorkflowItemView::deleteButtonClicked()
{
    // The plus tile has no application to remove, and without a delegate there is nobody to remove
    // it.
    if (!delegate || !workflowApp)
        return;
    LOG_DEBUG(QStringLiteral("User choose to delete app - ") + workflowApp->appName.value_or(QString())
              + QStringLiteral(" and id ") + workflowApp->appID.value_or(QString()));
    delegate->userDidDeleteApp(workflowApp);
}

}  // namespace velmora
