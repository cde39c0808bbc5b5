#pragma once
// How the screens read an answer of the product server's team REST calls: a JSON object with a boolean
// `success` and, optionally, a `message` to show. Anything else is a failure with a fixed text, so a
// proxy's error page or a broken answer is never silent and never taken for success.
#include "server/resterror.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

namespace teamtext {
inline const QString kFailed = QStringLiteral("Failed. Please try again.");
// An id that cannot go into a request's path: nothing was sent.
inline const QString kNotSent = QStringLiteral("Something went wrong. Please try again.");
}  // namespace teamtext

struct TeamReply {
    enum class Outcome {
        Accepted,   // `success` true: act; `message` (when present) is shown as Info
        Refused,    // `success` false: `message` is shown as Error
        Unreadable, // not JSON, not an object, or `success` not a boolean: `message` is the fixed text
        Failed,     // no answer (transport), or nothing sent: `message` says why
        // The sign-in the request was made for ended before its answer: nothing to act on, and an empty
        // `message` (a banner shows no empty text); whatever waited on the call just stops waiting.
        Cancelled,
    };
    Outcome outcome = Outcome::Failed;
    // Accepted: the server's non-empty message, if any. Otherwise: always set, the text to show as Error
    // (empty when cancelled).
    std::optional<QString> message;
    // The answer object (empty unless the answer was an object).
    QVariantMap body;

    bool accepted() const { return outcome == Outcome::Accepted; }
    bool cancelled() const { return outcome == Outcome::Cancelled; }
    // The answer's "type" when it is a string ("JOINED", "ACCESS_REQUESTED"), else empty.
    QString type() const;
    // The "id" of the answer's "data" object when it is a non-empty string.
    std::optional<QString> dataId() const;

    static TeamReply failed(const QString& why);
};

// Reads one raw answer: its body, or the reason there is none.
TeamReply readTeamReply(const std::optional<QByteArray>& body, const std::optional<server::RestError>& error);

}  // namespace velmora
