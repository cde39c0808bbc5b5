#pragma once
// Opens the one feedback window: joins the newest log files into the debug log, hands its path to the
// window and brings the window to the front. Made once, kept for the life of the process; at every change
// of sign-in the form starts fresh.
#include "foundation/notificationcenter.h"
#include "ui/feedback/senddebuglogwindowcontroller.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace velmora {

class FeedbackOpener {
public:
    // `joinLog` joins the log files and answers the joined file's path; none when that failed.
    FeedbackOpener(FeedbackServices services, NotificationCenter& center,
                   std::function<std::optional<QString>()> joinLog);
    ~FeedbackOpener();

    void sendDebugLog(QWidget* sender);
    // Null until the first opening.
    SendDebugLogWindowController* controller() const { return m_controller.get(); }

private:
    FeedbackServices m_services;
    std::function<std::optional<QString>()> m_joinLog;
    std::unique_ptr<SendDebugLogWindowController> m_controller;
    ScopedObserver m_signInChanges;
};

}  // namespace velmora
