#pragma once
#include <QPointer>
#include <QRect>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace velmora {

class AccountPort;
class MasterViewController;

// The master window: a frameless tool window hanging from the tray icon, or an ordinary window on a
// desktop without a tray.
class MasterWindow : public QWidget {
    Q_OBJECT
public:
    explicit MasterWindow(QWidget* parent = nullptr);

    // Fills the window with its content: the mascot, the banner, the screen panel and the tab buttons.
    MasterViewController* createContent(AccountPort& account);

    // With a tray the window is a popover under the tray icon; without one it is a normal window.
    void setPopoverMode(bool popover);
    bool isPopoverMode() const { return m_popover; }
    // Places the window at the tray icon (or at the cursor, for an empty `anchor`).
    void placeAt(const QRect& anchor);
    // The window takes `size`: as a popover it stays centred on the icon it was opened at, against the
    // icon's edge; otherwise it keeps its left and top edges. Always inside the available area.
    void resizeKeepingTrayEdge(QSize size, bool animated);
    // An animated resize is under way.
    bool isResizing() const { return m_resizing && m_resizing->state() == QAbstractAnimation::Running; }
    bool hangsBelowTray() const { return m_hangsBelow; }
    // The available geometry of the screen under the tray icon (or, before any placing, under the window).
    QRect availableArea() const;
    // Whether the window is on the screen: shown, not minimised, and mapped by the desktop (which unmaps it
    // on another workspace, and some desktops also when they minimise it, without Qt hiding it).
    bool isOnScreen() const;

Q_SIGNALS:
    // The user closed the window (a normal window only; the popover hides instead).
    void closedByUser();
    // isOnScreen() may have changed, whatever changed it: the program, or the desktop closing, minimising,
    // restoring or unmapping the window (a switch of workspace).
    void onScreenChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whatever changed the size (a tab, a child screen, a line of text that appeared), the whole window
    // stays inside the available area.
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepInsideAvailableArea();
    // The window is never larger than the available area: neither its own size nor what its content asks.
    void limitToAvailableArea();
    // `frame`, at least the window's minimum size, moved inside the available area.
    void setGeometryInside(QRect frame);

    bool m_popover = false;
    bool m_hangsBelow = true;
    QRect m_anchor;
    QPointer<QVariantAnimation> m_resizing;
    MasterViewController* m_content = nullptr;
    bool m_limiting = false;
    QPointer<QWindow> m_watchedExposure;
};

class MasterWindowController {
public:
    // The account service the master window asks about the user; set before the first shared() call.
    static void setAccount(AccountPort* account);
    static MasterWindowController& shared();
    static bool exists();

    MasterWindow* window() const { return m_window.get(); }
    MasterViewController* contentViewController() const { return m_content; }

private:
    explicit MasterWindowController(AccountPort& account);
    std::unique_ptr<MasterWindow> m_window;
    MasterViewController* m_content = nullptr;
};

}  // namespace velmora
