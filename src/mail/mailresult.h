#pragma once
// The two outcomes of sending a mail: the service's receipt, or what went wrong.
#include <QString>

#include <functional>
#include <optional>

namespace velmora {

struct SendRawEmailResponse {
    QString messageId;  // assigned by SES
    QString requestId;

    QString description() const;
};

struct MailError {
    enum class Kind {
        NotConfigured,     // no credentials or no usable endpoint: nothing was sent
        InvalidMessage,    // the message cannot be built from what was given: nothing was sent
        NotDelivered,      // the service could not be reached, or the connection broke off
        Rejected,          // the service answered with an error (after retries where they could help)
        UnreadableAnswer,  // the service's answer could not be understood
    };

    Kind kind = Kind::NotDelivered;
    QString message;   // what happened, in words
    QString code;      // the service's error code, e.g. "MessageRejected"
    int httpStatus = 0;
    QString requestId;

    // One line for logs and for the feedback window's alert.
    QString description() const;
};

// Called exactly once: with a response and no error, or with no response and an error.
using SendRawMailCompletion =
    std::function<void(std::optional<SendRawEmailResponse> response, std::optional<MailError> error)>;

}  // namespace velmora
