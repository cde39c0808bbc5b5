#pragma once
// Sends one raw e-mail per call through SES SendRawEmail, with the credentials, region and endpoint of the
// user defaults (the secret from the keychain when one is stored there). Every call gets its own client on
// its own thread; the completion runs there, once, after the outcome was logged.
#include "mail/emaildatatype.h"
#include "mail/mailresult.h"
#include "mail/retrypolicy.h"
#include "mail/transport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

class UserDefaults;
namespace platform {
class SecretStore;
}

struct MailerOptions {
    mail::TransportOptions transport;
    mail::RetryPolicy retry;
};

class SesMailer {
public:
    // `secrets` may be null (settings only); the store and the defaults must outlive the mailer.
    explicit SesMailer(UserDefaults& defaults, platform::SecretStore* secrets = nullptr, MailerOptions options = {});

    // With the keychain, the secret is read first; its answer comes on the main thread, which then needs a
    // running event loop. An absent attachment is sent as an empty one, so the message is not lost.
    void sendRawMail(const QString& sender, const QStringList& reciepients, const QString& subject,
                     const QString& message, const std::optional<QByteArray>& attachment, EmailDataType dataType,
                     const QString& attachmentName, SendRawMailCompletion completion) const;

private:
    UserDefaults& m_defaults;
    platform::SecretStore* m_secrets;
    MailerOptions m_options;
};

}  // namespace velmora
