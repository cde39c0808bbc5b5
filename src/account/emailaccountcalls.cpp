#include "account/emailaccountcalls.h"

#include "account/apploginprovider.h"

namespace velmora {

EmailAccountCalls::EmailAccountCalls(const server::RestClient& rest, const UserDefaults& defaults)
    : m_rest(rest), m_defaults(defaults)
{
}

std::shared_ptr<AppLoginProvider> EmailAccountCalls::newProvider() const
{
    return std::make_shared<AppLoginProvider>(m_rest);
}

void EmailAccountCalls::requestPasswordReset(const QString& address, const QString& deviceToken,
                                             std::function<void(PasswordResetAnswer)> done) const
{
    velmora::requestPasswordReset(m_rest, m_defaults, address, deviceToken, std::move(done));
}

}  // namespace velmora
