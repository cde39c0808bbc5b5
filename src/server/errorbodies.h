#pragma once
// The product server's error and acknowledgement bodies, decoded strictly: every listed key present with
// its type (extra keys are ignored). Bytes that are no such body give nothing, never an exception.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

#include <optional>

namespace velmora::server {

// {"ok": true|false}: `ok` must be a Boolean.
struct OKJsonResponseObject {
    bool ok = false;
    static std::optional<OKJsonResponseObject> decode(const QByteArray& body);
};

struct Message {
    QString id;
    QString message;
};

struct Datum {
    QVector<Message> messages;
};

// A validation error: {"statusCode":400,"error":"Bad Request","message":[{"messages":[{"id":…,"message":…}]}],
// "data":[…]}. All four keys are required.
struct ErrorWithData {
    qint64 statusCode = 0;
    QString error;
    QVector<Datum> message;
    QVector<Datum> data;
    static std::optional<ErrorWithData> decode(const QByteArray& body);
};

// {"statusCode":401,"error":"Unauthorized","message":"Invalid token."}. All three keys are required.
struct ErrorWithStringMessage {
    qint64 statusCode = 0;
    QString error;
    QString message;
    static std::optional<ErrorWithStringMessage> decode(const QByteArray& body);
};

// The server's error text in a body: the first message of a validation error, else the message of a plain
// error; empty when the body is absent, holds no such error, or says statusCode 200.
QString getErrorMessage(const std::optional<QByteArray>& body);

// Message id -> text of a validation error's first group (a repeated id: the later one wins); nothing when
// the body is absent, no validation error, or says statusCode 200.
std::optional<QMap<QString, QString>> getErrorMessagesByID(const std::optional<QByteArray>& body);

}  // namespace velmora::server
