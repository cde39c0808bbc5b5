#pragma once
// The account calls: update the signed-in user's record, ask whether an e-mail address is still free, send
// the confirmation e-mail again, upload a new profile picture. Each guards against being offline (those
// answers come before the call returns), sends one request and completes exactly once, on the network thread.
#include "server/requestorigin.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace velmora {
class SignedInState;
}

namespace velmora::server {

class AccessTokenSource;
class ChecksumKey;
class OpenDeviceManager;
class RestClient;

struct ServerUtilsServices {
    const RestClient& client;
    const AccessTokenSource& tokens;
    const SignedInState& signedIn;
    OpenDeviceManager& devices;
    const ChecksumKey& checksumKey;
    std::function<bool()> reachable;
    // True when the bytes decode as the server's user record (the account service knows the record).
    std::function<bool(const QByteArray&)> isUserRecord;
};

class ServerUtils {
public:
    explicit ServerUtils(ServerUtilsServices services);

    using UpdateCompletion = std::function<void(std::optional<QByteArray> reply, bool success, QString text)>;
    using Completion = std::function<void(bool success, QString text)>;

    // PUT users/<id> with the fields (none: no body). Success: "Updated profile details.". `origin`: the user's
    // edit, or the program's own update of the record.
    void updateUserDetails(const std::optional<QVariantMap>& dataToUpdate, Origin origin,
                           UpdateCompletion completion) const;
    // POST auth/check-email. Success ("Email sent!") means the server does not know the address.
    void checkIfEmailIsAlreadyTaken(const QString& emailID, Completion completion) const;
    // POST auth/resend-email-confirmation. Success: "Email sent!!".
    void sendAccountConfirmationEmailAgain(const QString& emailID, Completion completion) const;
    // Multipart POST users/update-profile-image/<id> with the picture as PNG. Success: "Updated profile image.".
    void uploadProfileImage(const QImage& image, Completion completion) const;

private:
    enum class EmailRequest { Check, Resend };
    void sendEmailRequest(EmailRequest which, const QString& emailID, Completion completion) const;

    ServerUtilsServices m_services;
};

}  // namespace velmora::server
