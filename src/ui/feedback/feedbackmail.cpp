/*
 * Builds the parts of a feedback mail from the settings, the form's values and the log file. The
 * addresses and the access key id decide whether a mail can go, body() writes the text, and
 * readPreparedLog() passes the file through preparedLog(), which redacts it before cutting it to
 * size.
 */
#include "ui/feedback/feedbackmail.h"

#include "foundation/redact.h"
#include "foundation/userdefaults.h"
#include "mail/mailsettings.h"

#include <QFile>
#include <QStringList>

namespace velmora::feedbackmail {

std::optional<Addresses> configuredAddresses(const UserDefaults& defaults)
{
    // Trimming makes a setting of blanks only count as missing.
    const QString sender = defaults.string(kSenderAddressKey).trimmed();
    const QString recipient = defaults.string(kRecipientAddressKey).trimmed();
    if (sender.isEmpty() || recipient.isEmpty())
        return std::nullopt;
    return Addresses{QStringLiteral("Velmora Dev Support <%1>").arg(sender), recipient};
}

bool mailServiceConfigured(const UserDefaults& defaults)
{
    return configuredAddresses(defaults) && !defaults.string(mailsettings::kAccessKeyId).trimmed().isEmpty();
}

namespace {

QString withoutBoundaryLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Mail parts are separated by lines that begin with the boundary, so one leading blank is
        // enough to make such a line plain text. Only the start of a line matters; the same words
        // further along are left alone.
        if (line.startsWith(QLatin1String("--XXXXboundary text")))
            line.prepend(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString body(const QString& email, const QString& feedback, int stars, bool logAttached)
{
    QString text = QStringLiteral("Hello,\n\n New feedback received from user having email as: ") +
                   withoutBoundaryLines(email) + QStringLiteral("\n Your feedback: \n") + withoutBoundaryLines(feedback) +
                   QStringLiteral("\n\n Stars Provided: ") + QString::number(stars) +
                   QStringLiteral("\n\n Logs files of system are also attached.");
    if (!logAttached)
        text += QStringLiteral("\n\n ") + kLogNotAttached;
    return text;
}

QByteArray preparedLog(const QByteArray& joined)
{
    // Redaction comes before the cut: a secret sliced in two at the edge might no longer be
    // recognised. The size is also measured on the redacted text.
    QByteArray text = redact::redactedText(QString::fromUtf8(joined)).toUtf8();
    if (text.size() <= kLogLimit)
        return text;
    const QByteArray notice = kOlderLinesLeftOut.toUtf8() + '\n';
    // The notice counts towards the limit. It takes 33 bytes with its newline, so of 5,000,000
    // bytes the last 4,194,271 are kept, starting at 805,729. The text is longer than the limit
    // here, so start is at least 34 and the byte before it exists.
    qsizetype start = text.size() - (kLogLimit - notice.size());
    if (text.at(start - 1) != '\n') {
        const qsizetype lineEnd = text.indexOf('\n', start);
        // Skips the partial line, which also avoids starting in the middle of a UTF-8 character.
        // Without a further newline nothing is kept but the notice.
        start = lineEnd < 0 ? text.size() : lineEnd + 1;
    }
    return notice + text.mid(start);
}

std::optional<QByteArray> readPreparedLog(const std::optional<QString>& path)
{
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return preparedLog(file.readAll());
}

}  // namespace velmora::feedbackmail
