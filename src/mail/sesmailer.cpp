#include "mail/sesmailer.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "foundation/userdefaults.h"
#include "mail/endpoint.h"
#include "mail/mailsettings.h"
#include "mail/rawmessage.h"
#include "mail/sesclient.h"
#include "platform/secretstore.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <thread>

namespace velmora {

namespace {

struct Outcome {
    std::optional<SendRawEmailResponse> response;
    std::optional<MailError> error;
};

MailError mailError(MailError::Kind kind, const QString& message)
{
    MailError error;
    error.kind = kind;
    error.message = message;
    return error;
}

Outcome outcomeOf(const mail::SesAnswer& answer, int attempts)
{
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    if (answer.kind == mail::SesAnswer::Kind::Sent)
        return {SendRawEmailResponse{text(answer.messageId), text(answer.requestId)}, std::nullopt};

    MailError error;
    switch (answer.kind) {
    case mail::SesAnswer::Kind::ServiceError:
        error.kind = MailError::Kind::Rejected;
        break;
    case mail::SesAnswer::Kind::Unreadable:
        error.kind = MailError::Kind::UnreadableAnswer;
        break;
    default:
        error.kind = MailError::Kind::NotDelivered;
        break;
    }
    error.message = text(answer.errorMessage);
    if (attempts > 1)
        error.message += QStringLiteral(" (after %1 attempts)").arg(attempts);
    error.code = text(answer.errorCode);
    error.httpStatus = answer.httpStatus;
    error.requestId = text(answer.requestId);
    return {std::nullopt, error};
}

// The secret masked wherever a service's text might echo it, and every keyed secret (signatures) too.
QString withoutSecrets(QString text, const QString& secret)
{
    if (!secret.isEmpty())
        text.replace(secret, redact::secret(secret));
    return redact::redactedText(text);
}

// Every call ends here, on a mail thread: the outcome is logged first, then handed to the caller.
void complete(const Outcome& outcome, const QString& secret, const SendRawMailCompletion& completion)
{
    const QString rendering = outcome.response ? outcome.response->description() : outcome.error->description();
    LOG_INFO(QStringLiteral("send raw email and response :") + withoutSecrets(rendering, secret));
    if (completion)
        completion(outcome.response, outcome.error);
}

// A thread of the mail client. SIGPIPE stays blocked on it, so a peer that hangs up mid-request gives a
// write error instead of ending the program.
void runOnMailThread(std::function<void()> work)
{
    std::thread([work = std::move(work)] {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        work();
    }).detach();
}

void fail(const MailError& error, SendRawMailCompletion completion)
{
    runOnMailThread([error, completion = std::move(completion)] { complete({std::nullopt, error}, QString(), completion); });
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Why the message cannot be built, or an empty text.
QString invalidMessageReason(const QString& sender, const QStringList& recipients, const QString& subject,
                             const QString& attachmentName)
{
    if (recipients.isEmpty())
        return QStringLiteral("The mail has no recipient.");
    if (sender.trimmed().isEmpty())
        return QStringLiteral("The mail has no sender.");
    if (attachmentName.trimmed().isEmpty())
        return QStringLiteral("The attachment has no name.");
    // A line break in a header value would start a header of its own.
    if (hasLineBreak(sender) || hasLineBreak(subject) || hasLineBreak(attachmentName) ||
        std::any_of(recipients.begin(), recipients.end(), [](const QString& r) { return r.trimmed().isEmpty() || hasLineBreak(r); }))
        return QStringLiteral("A mail header (sender, recipient, subject or attachment name) is empty or holds a line break.");
    return {};
}

}  // namespace

SesMailer::SesMailer(UserDefaults& defaults, platform::SecretStore* secrets, MailerOptions options)
    : m_defaults(defaults), m_secrets(secrets), m_options(std::move(options))
{
}

void SesMailer::sendRawMail(const QString& sender, const QStringList& reciepients, const QString& subject,
                            const QString& message, const std::optional<QByteArray>& attachment,
                            EmailDataType dataType, const QString& attachmentName,
                            SendRawMailCompletion completion) const
{
    if (const QString reason = invalidMessageReason(sender, reciepients, subject, attachmentName); !reason.isEmpty())
        return fail(mailError(MailError::Kind::InvalidMessage, reason), std::move(completion));
    if (!attachment)
        LOG_WARNING("EmailUtils: no attachment given; the mail carries an empty one....");

    QString endpointError;
    const auto endpoint = mail::Endpoint::fromUrl(mailsettings::endpoint(m_defaults), endpointError);
    if (!endpoint)
        return fail(mailError(MailError::Kind::NotConfigured, endpointError), std::move(completion));

    mail::SendRawEmailRequest request;
    request.source = sender.toStdString();
    for (const QString& recipient : reciepients)
        request.destinations.push_back(recipient.toStdString());
    const QByteArray raw = buildRawMessage(
        {sender, reciepients, subject, message, attachment.value_or(QByteArray()), dataType, attachmentName});
    request.rawMessage = raw.toStdString();

    mail::SesClientConfig config;
    config.credentials.accessKeyId = m_defaults.string(mailsettings::kAccessKeyId).trimmed().toStdString();
    config.region = mailsettings::region(m_defaults).toStdString();
    config.endpoint = *endpoint;
    config.transport = m_options.transport;
    config.retry = m_options.retry;

    auto send = [config, request = std::move(request), completion = std::move(completion)](QByteArray secret) mutable {
        if (config.credentials.accessKeyId.empty() || secret.isEmpty()) {
            return fail(mailError(MailError::Kind::NotConfigured,
                                  QStringLiteral("No mail credentials are configured (%1 and %2); nothing was sent.")
                                      .arg(mailsettings::kAccessKeyId, mailsettings::kSecretAccessKey)),
                        std::move(completion));
        }
        config.credentials.secretAccessKey = secret.toStdString();
        runOnMailThread([config = std::move(config), request = std::move(request), completion = std::move(completion),
                         secret] {
            int attempts = 0;
            const mail::SesAnswer answer = mail::SesClient(config).sendRawEmail(request, &attempts);
            complete(outcomeOf(answer, attempts), QString::fromUtf8(secret), completion);
        });
    };

    const QByteArray settingsSecret = m_defaults.string(mailsettings::kSecretAccessKey).trimmed().toUtf8();
    if (!m_secrets)
        return send(settingsSecret);
    m_secrets->read(mailsettings::kSecretAccessKey,
                    [send = std::move(send), settingsSecret](std::optional<QByteArray> stored, QString error) mutable {
                        if (!error.isEmpty())
                            LOG_WARNING(QStringLiteral("EmailUtils: the keychain could not be read (%1); using the settings....").arg(error));
                        send(stored && !stored->trimmed().isEmpty() ? stored->trimmed() : settingsSecret);
                    });
}

}  // namespace velmora
