#pragma once
// The program's one way to mail: a raw MIME message with exactly one attachment, through AWS SES.
#include "mail/emaildatatype.h"
#include "mail/mailresult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace velmora {

class SesMailer;

class EmailUtils {
public:
    // Returns at once; `completion` runs once on a thread of the mail client, never on the caller's.
    static void sendRawMail(const QString& sender, const QStringList& reciepients, const QString& subject,
                            const QString& message, const std::optional<QByteArray>& attachment,
                            EmailDataType dataType, const QString& attachmentName, SendRawMailCompletion completion);

    // The mailer behind sendRawMail. Start-up sets one that knows the keychain; until then a mailer over the
    // standard user defaults alone is used.
    static void setMailer(std::shared_ptr<const SesMailer> mailer);
};

}  // namespace velmora
