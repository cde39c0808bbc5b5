/*
 * Sends one HTTP request and reports one result, either an answer or a failure. startTransfer()
 * picks the manager's call by method and body; then the reply's signals take over: the headers and
 * each arriving piece are held against the size limit, and the finish builds the result. The slots
 * share one Exchange, which lives as long as they do. A request to be sent once gets a body that
 * cannot be read twice, and a failure that leaves its arrival open is reported as unconfirmed.
 */
#include "server/private/transfer.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "foundation/threadhandover.h"
#include "server/redirectrule.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstring>
#include <memory>

namespace velmora::server::detail {

namespace {

struct Exchange {
    QByteArray body;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    bool finished = false;
};

RestError tooLargeError(qint64 maxBytes)
{
    return RestError{RestError::Kind::Transport, int(QNetworkReply::UnknownContentError),
                     QStringLiteral("The server's answer is larger than %1 bytes.").arg(maxBytes)};
}

// A body that can be read only once: rewinding it after its first read fails. (A plain device: Qt reads a
// QBuffer's bytes directly and would rewind those.)
class OnceOnlyBody final : public QIODevice {
public:
    explicit OnceOnlyBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // Before the first read nothing has been taken, so rewinding is harmless. Afterwards the
    // refusal keeps the same bytes from being sent a second time.
    bool reset() override { return !m_read && QIODevice::reset(); }
    // Counts what is still here and what QIODevice has buffered. If the buffer took all of a
    // 100-byte body and the reader has used 10, the parts are 0 and 90.
    qint64 bytesAvailable() const override { return m_bytes.size() - m_position + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_position >= m_bytes.size() && QIODevice::atEnd(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        m_read = true;
        const qint64 count = std::min(maxSize, qint64(m_bytes.size()) - m_position);
        if (count <= 0)
            return m_position >= m_bytes.size() ? -1 : 0;
        std::memcpy(data, m_bytes.constData() + m_position, size_t(count));
        m_position += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
    bool m_read = false;
};

// Nothing of a request reaches the server when its host is unknown or refuses the connection; after any
// other transport failure it may have.
bool mayHaveArrived(const RestError& failure)
{
    // An answer over the size limit is also a Transport failure with another code, so for a
    // request sent once it ends as unconfirmed too.
    return failure.kind == RestError::Kind::Transport && failure.code != QNetworkReply::ConnectionRefusedError &&
           failure.code != QNetworkReply::HostNotFoundError;
}

}  // namespace

void startTransfer(QNetworkAccessManager& manager, TransferRequest transfer, std::function<void(TransferResult)> done)
{
    if (transfer.sendOnce) {
        done = [done = std::move(done)](TransferResult result) {
            if (result.failure && mayHaveArrived(*result.failure)) {
                LOG_INFO(QStringLiteral("A request sent once got no answer: ") + result.failure->description);
                result.failure = RestError::unconfirmed(result.failure->code);
            }
            done(std::move(result));
        };
    }
    QNetworkReply* reply = nullptr;
    if (transfer.method == "HEAD")
        reply = manager.head(transfer.request);
    else if (transfer.method == "GET" && !transfer.body)
        reply = manager.get(transfer.request);
    else if (transfer.body && transfer.sendOnce) {
        auto* body = new OnceOnlyBody(*transfer.body);
        // Without this, Qt would first copy a sequential body into a buffer of its own, which it
        // could rewind. Unbuffered, it cannot work out the length, so the header is set by hand.
        transfer.request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        transfer.request.setHeader(QNetworkRequest::ContentLengthHeader, transfer.body->size());
        reply = manager.sendCustomRequest(transfer.request, transfer.method, body);
        // The device must last as long as the upload reads from it, so the reply owns it.
        body->setParent(reply);
    } else if (transfer.body)
        reply = manager.sendCustomRequest(transfer.request, transfer.method, *transfer.body);
    else
        reply = manager.sendCustomRequest(transfer.request, transfer.method);

    auto exchange = std::make_shared<Exchange>();
    exchange->maxBytes = transfer.maxAnswerBytes;

    const auto overLimit = [reply, exchange](qint64 size) {
        if (size <= exchange->maxBytes || exchange->tooLarge)
            return false;
        // Set before abort(), which can emit finished() before it returns: the finish would
        // otherwise report a cancelled request instead of an answer that is too large.
        exchange->tooLarge = true;
        reply->abort();
        return true;
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, slotForAnyThread([reply, overLimit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            overLimit(length.toLongLong());
    }));
    QObject::connect(reply, &QNetworkReply::readyRead, reply, slotForAnyThread([reply, exchange, overLimit] {
        // overLimit() also returns false once the limit was passed, so without this check the rest
        // would be read after all.
        if (exchange->tooLarge)
            return;
        // Measured before reading: with a limit of 1000, 900 bytes held and 200 waiting make 1100,
        // and the transfer is aborted without copying them.
        if (!overLimit(exchange->body.size() + reply->bytesAvailable()))
            exchange->body += reply->readAll();
    }));
    auto finished = [reply, exchange, done = std::move(done)] {
        if (exchange->finished)
            return;
        exchange->finished = true;
        // Deleted later, not here, because this runs inside the reply's own signal.
        reply->deleteLater();
        TransferResult result;
        if (exchange->tooLarge) {
            result.failure = tooLargeError(exchange->maxBytes);
            done(std::move(result));
            return;
        }
        // Bytes that no readyRead() slot has taken are collected here, under the same limit.
        if (reply->bytesAvailable() > 0) {
            if (exchange->body.size() + reply->bytesAvailable() > exchange->maxBytes) {
                result.failure = tooLargeError(exchange->maxBytes);
                done(std::move(result));
                return;
            }
            exchange->body += reply->readAll();
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        result.fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
        // Qt numbers connection, time-out and proxy failures below 200; above are HTTP answers with an
        // error status, which still count as answers.
        const bool transportFailure = reply->error() != QNetworkReply::NoError &&
                                      (!status.isValid() || status.toInt() <= 0 || int(reply->error()) < 200);
        // A 404 has Qt error 203 and a status, so it is an answer and keeps its body. A connection
        // closed midway through a 200 has error 2, so it is a failure and the partial body is
        // dropped.
        if (transportFailure) {
            result.failure = RestError{RestError::Kind::Transport, int(reply->error()),
                                       redact::redactedText(transferFailureText(*reply))};
        } else {
            result.status = status.toInt();
            result.body = std::move(exchange->body);
        }
        done(std::move(result));
    };
    QObject::connect(reply, &QNetworkReply::finished, reply, slotForAnyThread(std::move(finished)));
}

}  // namespace velmora::server::detail
