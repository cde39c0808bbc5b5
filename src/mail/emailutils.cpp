/*
 * Passes each mail on to one shared mailer, held in a pointer that a mutex guards. The mailer is
 * built on first use unless setMailer has stored one before.
 */
#include "mail/emailutils.h"

#include "foundation/userdefaults.h"
#include "mail/sesmailer.h"

#include <mutex>

namespace velmora {

namespace {

std::mutex g_mutex;
std::shared_ptr<const SesMailer> g_mailer;

std::shared_ptr<const SesMailer> currentMailer()
{
    std::lock_guard lock(g_mutex);
    if (!g_mailer)
        g_mailer = std::make_shared<const SesMailer>(UserDefaults::standard());
    // The copy is taken under the lock, so a send keeps its mailer alive even when setMailer
    // replaces it meanwhile.
    return g_mailer;
}

}  // namespace

void EmailUtils::sendRawMail(const QString& sender, const QStringList& reciepients, const QString& subject,
                             const QString& message, const std::optional<QByteArray>& attachment,
                             EmailDataType dataType, const QString& attachmentName, SendRawMailCompletion completion)
{
    currentMailer()->sendRawMail(sender, reciepients, subject, message, attachment, dataType, attachmentName,
                                 std::move(completion));
}

void EmailUtils::setMailer(std::shared_ptr<const SesMailer> mailer)
{
    // A null mailer brings the default back: the next send builds a new one.
    std::lock_guard lock(g_mutex);
    g_mailer = std::move(mailer);
}

}  // namespace velmora
