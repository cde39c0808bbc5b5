#pragma once
// The product-server side of a social sign-in: the user an OAuth provider identified is registered with a
// password derived from the e-mail address; when the server says the address is taken, the user is signed
// in with the same derived password instead. The derived password lives only here, for these two requests.
// Only the address and the full name go to the product server, never the OAuth token.
#include "account/apploginprovider.h"

namespace velmora::server {
class ChecksumKey;
}

namespace velmora {

inline const QString kSocialRegistrationFailedMessage = QStringLiteral("Unable to process registratoin, please try again.");
inline const QString kSocialNoResponseMessage = QStringLiteral("Unable to connect to server, please try again.");
inline const QString kLinkedInNotConfiguredMessage = QStringLiteral("LinkedIn sign-in is not configured.");

class SocialLoginProviderBase : public AppLoginProvider {
public:
    // `substitutions`: two pairs as four characters, "abcd" = a→b, then c→d. Anything else switches social
    // sign-in off. The checksum key must outlive every request.
    SocialLoginProviderBase(const server::RestClient& client, const server::ChecksumKey& checksumKey,
                            QString substitutions);

    // The substitutions applied in order, then the characters reversed. Empty for an empty address.
    static QString derivedPassword(const QString& email, const QString& substitutions);
    static bool isUsableSubstitution(const QString& substitutions);

    void processRegistratoinAndLoginForSocialLogins(std::shared_ptr<const UserInfo> info,
                                                     Completion completion) override;

private:
    const server::ChecksumKey& m_checksumKey;
    QString m_substitutions;
};

}  // namespace velmora
