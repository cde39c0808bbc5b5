#pragma once
// One HTTP exchange on the network thread: sends, caps the answer's size, and reports once.
#include "server/resterror.h"

#include <QByteArray>
#include <QNetworkRequest>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace velmora::server::detail {

struct TransferResult {
    std::optional<int> status;          // set when an HTTP answer came
    QByteArray body;                    // the answer's body (empty without one)
    std::optional<RestError> failure;   // a transport failure: no usable HTTP answer
    bool fromCache = false;
};

struct TransferRequest {
    QNetworkRequest request;
    QByteArray method;                  // upper-case
    std::optional<QByteArray> body;
    qint64 maxAnswerBytes = 8 * 1024 * 1024;
    // A request with a body goes out at most once: when the connection closes before an answer, the HTTP
    // layer's own resend fails (ContentReSendError) instead of sending the request a second time, and a
    // failure after the request may have arrived is reported as RestError::Kind::Unconfirmed.
    bool sendOnce = false;
};

// Must be called on the manager's thread; `done` runs there, exactly once.
void startTransfer(QNetworkAccessManager& manager, TransferRequest request, std::function<void(TransferResult)> done);

}  // namespace velmora::server::detail
