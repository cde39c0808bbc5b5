/*
 * Owns the single feedback window controller and creates it on the first request. Each request
 * joins the log again and passes the new path on before the window is shown, while a sign-in
 * observer clears the form of an existing controller.
 */
#include "ui/feedback/feedbackopener.h"

#include "foundation/constants.h"
#include "foundation/executor.h"

namespace velmora {

FeedbackOpener::FeedbackOpener(FeedbackServices services, NotificationCenter& center,
                               std::function<std::optional<QString>()> joinLog)
    : m_services(std::move(services)), m_joinLog(std::move(joinLog))
{
    // Delivered on the main queue because startFresh() touches widgets. Before the first opening
    // there is no form to clear. The observer is declared after m_controller, so it is destroyed
    // first and its callback does not outlive what it uses.
    m_signInChanges = ScopedObserver(center, center.addObserver(notifications::SignInDidChange, nullptr, &mainQueue(),
                                                                [this](const Notification&) {
                                                                    if (m_controller)
                                                                        m_controller->startFresh();
                                                                }));
}

FeedbackOpener::~FeedbackOpener() = default;

void FeedbackOpener::sendDebugLog(QWidget* sender)
{
    if (!m_controller)
        m_controller = std::make_unique<SendDebugLogWindowController>(m_services);
    // A log that cannot be joined does not keep the window closed: the mail then says it is missing.
    m_controller->logFilePath = m_joinLog();
    m_controller->showWindow(sender);
}

}  // namespace velmora
