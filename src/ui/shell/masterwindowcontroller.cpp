#include "ui/shell/masterwindowcontroller.h"

#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/shellports.h"
#include "ui/shell/windowplacement.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace velmora {

namespace {
AccountPort* g_account = nullptr;
MasterWindowController* g_shared = nullptr;
}  // namespace

MasterWindow::MasterWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MasterWindow"));
    setPopoverMode(false);
    // A panel that takes a strip of the screen, or gives it back, while the window shows (one that starts
    // after the program at login): the window keeps inside what the panels leave.
    const auto followAvailableArea = [this](QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, &MasterWindow::keepInsideAvailableArea);
    };
    for (QScreen* screen : QGuiApplication::screens())
        followAvailableArea(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, followAvailableArea);
}

MasterViewController* MasterWindow::createContent(AccountPort& account)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new MasterViewController(account, this);
    layout->addWidget(content);
    m_content = content;
    limitToAvailableArea();
    return content;
}

void MasterWindow::setPopoverMode(bool popover)
{
    m_popover = popover;
    const bool wasVisible = isVisible();
    setWindowFlags(popover ? Qt::Tool | Qt::FramelessWindowHint : Qt::Window);
    if (wasVisible)
        show();
}

void MasterWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && !m_popover)
        emit closedByUser();
}

bool MasterWindow::isOnScreen() const
{
    return isVisible() && !isMinimized() && windowHandle() && windowHandle()->isExposed();
}

// Qt sends it also when the desktop restores the window from minimised.
void MasterWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The native window may be a new one after a change of flags; its exposure follows the desktop's
    // mapping of it.
    if (QWindow* handle = windowHandle(); handle && handle != m_watchedExposure) {
        handle->installEventFilter(this);
        m_watchedExposure = handle;
    }
    emit onScreenChanged();
}

// Restored from minimised once the desktop has mapped it again, Qt sends no show event.
void MasterWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        emit onScreenChanged();
}

bool MasterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedExposure && event->type() == QEvent::Expose)
        emit onScreenChanged();
    return QWidget::eventFilter(watched, event);
}

// Qt sends it also when the desktop minimises the window, which stays visible for Qt.
void MasterWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit onScreenChanged();
}

void MasterWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepInsideAvailableArea();
}

void MasterWindow::limitToAvailableArea()
{
    const QRect available = availableArea();
    if (!available.isValid() || m_limiting)
        return;
    m_limiting = true;
    // A window manager's frame takes its part of the area too.
    const QSize frame = frameGeometry().size() - size();
    const QSize most = available.size() - QSize(std::max(0, frame.width()), std::max(0, frame.height()));
    if (m_content && layout()) {
        const QMargins margins = layout()->contentsMargins();
        m_content->limitSize(most.shrunkBy(margins));
        layout()->activate();  // the window's minimum follows at once
    }
    if (maximumSize() != most)
        setMaximumSize(most);
    if (width() > most.width() || height() > most.height())
        resize(size().boundedTo(most));  // grown before the limit applied: a banner's line, a longer screen
    m_limiting = false;
}

void MasterWindow::keepInsideAvailableArea()
{
    limitToAvailableArea();
    const QRect frame = frameGeometry();
    const QRect inside = WindowPlacement::keptInside(frame, availableArea());
    if (inside.topLeft() != frame.topLeft())
        move(inside.topLeft());
}

QRect MasterWindow::availableArea() const
{
    QScreen* screen = QGuiApplication::screenAt(m_anchor.isValid() ? m_anchor.center() : geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void MasterWindow::placeAt(const QRect& anchor)
{
    QRect at = anchor;
    if (!at.isValid())
        at = QRect(QCursor::pos(), QSize(1, 1));
    QScreen* screen = QGuiApplication::screenAt(at.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    m_hangsBelow = WindowPlacement::hangsBelow(at, available);
    m_anchor = at;
    limitToAvailableArea();
    setGeometry(WindowPlacement::popoverFrame(at, size(), available));
}

void MasterWindow::resizeKeepingTrayEdge(QSize size, bool animated)
{
    limitToAvailableArea();
    const QRect target = m_popover && m_anchor.isValid()
                             ? WindowPlacement::popoverFrame(m_anchor, size, availableArea())
                             : WindowPlacement::resizedFrame(geometry(), size, availableArea(), m_hangsBelow);
    if (m_resizing)
        m_resizing->stop();
    if (!animated || !isVisible()) {
        setGeometryInside(target);
        return;
    }
    // Each step is kept inside too: a screen whose layout grows meanwhile makes the window larger than the
    // step, which must not push it past the edge.
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(150);
    animation->setStartValue(geometry());
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& step) { setGeometryInside(step.toRect()); });
    m_resizing = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MasterWindow::setGeometryInside(QRect frame)
{
    frame.setSize(frame.size().expandedTo(minimumSize()));
    setGeometry(WindowPlacement::keptInside(frame, availableArea()));
}

void MasterWindowController::setAccount(AccountPort* account) { g_account = account; }

bool MasterWindowController::exists() { return g_shared != nullptr; }

MasterWindowController& MasterWindowController::shared()
{
    static OfflineAccount noAccount;
    if (!g_shared)
        g_shared = new MasterWindowController(g_account ? *g_account : noAccount);  // lives for the process
    return *g_shared;
}

MasterWindowController::MasterWindowController(AccountPort& account)
    : m_window(std::make_unique<MasterWindow>())
{
    m_content = m_window->createContent(account);
    m_content->loadScreens();
}

}  // namespace velmora
