/*
 * Opening and quitting run the functions handed in at construction, while About goes to the
 * controller owned here. Neither function may be empty: both are called untested, and an empty
 * std::function throws.
 */
#include "ui/shell/applicationactions.h"

#include "foundation/log.h"

namespace velmora {

ApplicationActions::ApplicationActions(UserDefaults& defaults, Clock& clock, std::function<void()> openWindow,
                                       std::function<void()> quit)
    : m_about(defaults, clock)
    , m_openWindow(std::move(openWindow))
    , m_quit(std::move(quit))
{
}

void ApplicationActions::openVelmora() { m_openWindow(); }

void ApplicationActions::showAbout(const QWidget* opener) { m_about.showWindow(opener); }

void ApplicationActions::quit()
{
    LOG_INFO("ApplicationActions: the user asked to quit....");
    m_quit();
}

}  // namespace velmora
