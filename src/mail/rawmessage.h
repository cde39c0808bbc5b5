#pragma once
// The whole e-mail as raw MIME text: a plain-text part and one base64 attachment part.
#include "mail/emaildatatype.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

struct RawMessageContent {
    QString sender;
    QStringList recipients;  // the first one goes into "To:"
    QString subject;
    QString message;
    QByteArray attachment;
    EmailDataType dataType = EmailDataType::text;
    QString attachmentName;  // without extension
};

// The message as UTF-8 bytes. Lines end in LF; only the base64 lines are separated by CR LF.
QByteArray buildRawMessage(const RawMessageContent& content);

// Standard base64 with padding, in lines of 64 characters joined by CR LF, with no line end at the end.
QByteArray base64Lines(const QByteArray& data);

}  // namespace velmora
