#pragma once
// What a feedback mail carries: its fixed texts, the addresses from the settings, the body built from the
// form, and the debug log made safe to mail (secrets redacted, capped to its newest lines).
#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

class UserDefaults;

namespace feedbackmail {

inline const QString kSenderAddressKey = QStringLiteral("FEEDBACK_SENDER_ADDRESS");
inline const QString kRecipientAddressKey = QStringLiteral("FEEDBACK_RECIPIENT_ADDRESS");
inline const QString kSubject = QStringLiteral("Velmora - Feedback Linux");
inline const QString kAttachmentName = QStringLiteral("log");
inline const QString kNotConfigured = QStringLiteral("No mail service is configured, so feedback cannot be sent.");
inline const QString kOlderLinesLeftOut = QStringLiteral("(Older log lines were left out.)");
inline const QString kLogNotAttached = QStringLiteral("The log could not be attached.");
// The service refuses messages over 10 MB; base64 makes the log a third larger.
constexpr qsizetype kLogLimit = 4 * 1024 * 1024;

struct Addresses {
    QString sender;     // "Velmora Dev Support <address>"
    QString recipient;
};
// None while either address is missing from the settings.
std::optional<Addresses> configuredAddresses(const UserDefaults& defaults);
// Whether a mail can go at all: both addresses and the mail service's access key id are set (the secret may
// be in the keychain, which is only read when sending).
bool mailServiceConfigured(const UserDefaults& defaults);

// The message text. A feedback line that would read as the message's part boundary gets a leading blank.
QString body(const QString& email, const QString& feedback, int stars, bool logAttached);

// The joined log with secrets redacted; a longer one keeps its newest lines, from a line start, under a first
// line saying so, kLogLimit bytes in all.
QByteArray preparedLog(const QByteArray& joined);
// preparedLog() of the file; none when there is no file or it cannot be read.
std::optional<QByteArray> readPreparedLog(const std::optional<QString>& path);

}  // namespace feedbackmail
}  // namespace velmora
