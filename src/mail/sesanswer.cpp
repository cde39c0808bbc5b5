/*
 * Turns the bytes of an HTTP answer into a SesAnswer. The bytes pass through the HTTP reader, the
 * content decoding and the XML parser, and each stage that fails ends in an answer of its own
 * kind. Every failure also carries a flag that says whether sending again can help.
 */
#include "mail/sesanswer.h"

#include "mail/private/contentdecoding.h"
#include "mail/private/sesxmldocument.h"

#include <algorithm>
#include <array>

namespace velmora::mail {

namespace {

// Codes with which AWS services ask a client to slow down or to try again later.
constexpr std::array<std::string_view, 13> kRetryableCodes = {
    "Throttling",           "ThrottlingException",     "ThrottledException",
    "RequestThrottled",     "RequestThrottledException", "TooManyRequestsException",
    "RequestLimitExceeded", "BandwidthLimitExceeded",  "SlowDown",
    "PriorRequestNotComplete", "RequestTimeout",       "RequestTimeoutException",
    "ServiceUnavailable",
};

// Compares the whole code with regard to case.
bool isRetryableCode(const std::string& code)
{
    return std::find(kRetryableCodes.begin(), kRetryableCodes.end(), code) != kRetryableCodes.end();
}

SesAnswer unreadable(int status, std::string reason, bool retryable)
{
    SesAnswer answer;
    answer.kind = SesAnswer::Kind::Unreadable;
    answer.httpStatus = status;
    answer.errorMessage = std::move(reason);
    answer.retryable = retryable;
    return answer;
}

}  // namespace

SesAnswer notDelivered(std::string reason, bool retryable)
{
    SesAnswer answer;
    answer.kind = SesAnswer::Kind::NotDelivered;
    answer.errorMessage = std::move(reason);
    answer.retryable = retryable;
    return answer;
}

SesAnswer interpretSesAnswer(const HttpResponse& response)
{
    const int status = response.status;
    // These statuses speak of the service's own state or load, so a retry may help even when the
    // body is unreadable, such as a 503 with an HTML page from a proxy.
    const bool serverSide = status >= 500 || status == 429;

    std::string error;
    // The body is decoded and parsed before the status is judged, so a 200 with a broken body is
    // also unreadable.
    const auto body = decodeContent(response.header("Content-Encoding"), response.body,
                                    HttpResponseReader::kDefaultBodyLimit, error);
    if (!body)
        return unreadable(status, error, serverSide);
    const auto document = parseSesXml(*body, error);
    if (!document)
        return unreadable(status, "HTTP " + std::to_string(status) + ": " + error, serverSide);

    if (status >= 200 && status < 300) {
        // Not retryable: the status reports success, so the mail may have been accepted and a
        // second attempt could deliver it twice.
        if (document->rootElement != "SendRawEmailResponse" || document->messageId.empty())
            return unreadable(status, "The answer holds no message identifier.", false);
        SesAnswer answer;
        answer.kind = SesAnswer::Kind::Sent;
        answer.httpStatus = status;
        answer.messageId = document->messageId;
        answer.requestId = document->requestId;
        return answer;
    }
    // Catches statuses below 200, redirects, and errors whose XML names no code.
    if (status < 400 || document->errorCode.empty())
        return unreadable(status, "HTTP " + std::to_string(status) + " without an SES error.", serverSide);

    SesAnswer answer;
    answer.kind = SesAnswer::Kind::ServiceError;
    answer.httpStatus = status;
    answer.requestId = document->requestId;
    answer.errorType = document->errorType;
    answer.errorCode = document->errorCode;
    answer.errorMessage = document->errorMessage;
    // A 400 with "Throttling" is retryable because of its code, a 400 with "MessageRejected" is
    // not, and a 503 is with any code.
    answer.retryable = serverSide || isRetryableCode(document->errorCode);
    return answer;
}

SesAnswer readSesAnswer(std::string_view bytes)
{
    HttpResponseReader reader;
    // Bytes that are no HTTP, or a body over the limit, are final; the status is 0 because none is
    // taken from a failed answer.
    if (!reader.feed(bytes))
        return unreadable(0, reader.error(), false);
    // finish() completes a body that runs to the end of the connection. If it cannot, the answer
    // was cut short, which counts as a broken delivery and may be tried again.
    if (!reader.isComplete() && !reader.finish())
        return notDelivered(reader.error(), true);
    return interpretSesAnswer(reader.response());
}

}  // namespace velmora::mail
