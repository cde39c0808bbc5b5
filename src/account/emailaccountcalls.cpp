#include "account/emailaccountcalls.h"

#include "account/apploginprovider.h"
#include "server/serverutils.h"

namespace velmora {

EmailAccountCalls::EmailAccountCalls(const server::RestClient& rest, const UserDefaults& defaults,
                                     const server::ServerUtils& accountCalls)
    : m_rest(rest), m_defaults(defaults), m_accountCalls(accountCalls)
{
}

std::shared_ptr<AppLoginProvider> EmailAccountCalls::newProvider() const
{
    return std::make_shared<AppLoginProvider>(m_rest);
}

void EmailAccountCalls::checkIfEmailIsAlreadyTaken(const QString& address, Completion done) const
{
    m_accountCalls.checkIfEmailIsAlreadyTaken(address, std::move(done));
}

void EmailAccountCalls::sendAccountConfirmationEmailAgain(const QString& address, Completion done) const
{
    m_accountCalls.sendAccountConfirmationEmailAgain(address, std::move(done));
}

void EmailAccountCalls::requestPasswordReset(const QString& address, const QString& deviceToken,
                                             std::function<void(PasswordResetAnswer)> done) const
{
    velmora::requestPasswordReset(m_rest, m_defaults, address, deviceToken, std::move(done));
}

}  // namespace velmora
