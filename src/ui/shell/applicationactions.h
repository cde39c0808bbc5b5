#pragma once
// The program-wide actions that more than one menu offers: the tray icon's context menu runs them, and so
// will the settings menu of the profile screen, so both do exactly the same.
#include "ui/shell/aboutwindow.h"

#include <functional>

namespace velmora {

class Clock;
class UserDefaults;

class ApplicationActions {
public:
    // `openWindow` shows the master window (or onboarding while it runs); `quit` asks the application to
    // end, after which the termination steps run.
    ApplicationActions(UserDefaults& defaults, Clock& clock, std::function<void()> openWindow,
                       std::function<void()> quit);

    // "Open Velmora".
    void openVelmora();
    // "About": the one About window, made on the first request and brought to the front on every one.
    void showAbout(const QWidget* opener = nullptr);
    // "Quit".
    void quit();

    AboutWindowController& aboutWindowController() { return m_about; }

private:
    AboutWindowController m_about;
    std::function<void()> m_openWindow;
    std::function<void()> m_quit;
};

}  // namespace velmora
