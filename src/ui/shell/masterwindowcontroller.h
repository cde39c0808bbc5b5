#pragma once
#include <QRect>
#include <QWidget>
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

    // With a tray the window is a popover under the tray icon; without one it is a normal window.
    void setPopoverMode(bool popover);
    bool isPopoverMode() const { return m_popover; }
    // Places the window at the tray icon (or at the cursor, for an empty `anchor`).
    void placeAt(const QRect& anchor);
    // The window takes `size`, keeping the edge that faces the tray icon, inside the available area.
    void resizeKeepingTrayEdge(QSize size, bool animated);
    bool hangsBelowTray() const { return m_hangsBelow; }
    QRect availableArea() const;

private:
    bool m_popover = false;
    bool m_hangsBelow = true;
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
