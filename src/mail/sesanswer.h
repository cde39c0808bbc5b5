#pragma once
// What one SES answer means for the sender: the message was sent, the service refused it, or the answer
// could not be read; and whether asking again may help.
#include "mail/httpresponsereader.h"

#include <string>
#include <string_view>

namespace velmora::mail {

struct SesAnswer {
    enum class Kind { Sent, ServiceError, Unreadable, NotDelivered };

    Kind kind = Kind::Unreadable;
    bool retryable = false;
    int httpStatus = 0;
    std::string messageId;
    std::string requestId;
    std::string errorType;   // "Sender" or "Receiver" for service errors
    std::string errorCode;   // e.g. "MessageRejected", "Throttling"
    std::string errorMessage;  // the service's text, or why the answer was unreadable
};

// Interprets a complete HTTP answer (body still as sent: it is decompressed here).
SesAnswer interpretSesAnswer(const HttpResponse& response);

// Reads and interprets everything a peer sent on one connection until it closed.
SesAnswer readSesAnswer(std::string_view bytes);

// No answer: the request could not be delivered or the connection broke off before the answer was whole.
SesAnswer notDelivered(std::string reason, bool retryable);

}  // namespace velmora::mail
