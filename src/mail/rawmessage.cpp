/*
 * Assembles the mail as text, converts it to UTF-8 and then appends the attachment as base64
 * lines. The order of the pieces is the message format itself: headers, the text part, the
 * attachment part and the closing boundary.
 */
#include "mail/rawmessage.h"

#include <algorithm>

namespace velmora {

namespace {
// The header declares this value, a leading "--" opens a part, and "--" on both sides ends the
// message, so all places must use the same text.
const QString kBoundary = QStringLiteral("XXXXboundary text");
constexpr qsizetype kBase64LineLength = 64;
}  // namespace

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // Room for the line breaks too, so appending need not reallocate. 100 bytes encode to 136
    // characters in lines of 64, 64 and 8; with two breaks that makes 140, just what is reserved.
    lines.reserve(encoded.size() + encoded.size() / kBase64LineLength * 2);
    for (qsizetype at = 0; at < encoded.size(); at += kBase64LineLength) {
        if (at > 0)
            lines += "\r\n";
        lines.append(encoded.constData() + at, std::min(kBase64LineLength, encoded.size() - at));
    }
    return lines;
}

QByteArray buildRawMessage(const RawMessageContent& content)
{
    const QString fileName = content.attachmentName + QLatin1Char('.') + fileExtension(content.dataType);
    QString text;
    // value(0) gives an empty text for an empty list, where indexing would be invalid.
    text += QStringLiteral("To: ") + content.recipients.value(0) + QLatin1Char('\n');
    text += QStringLiteral("From: ") + content.sender + QLatin1Char('\n');
    text += QStringLiteral("Subject: ") + content.subject + QLatin1Char('\n');
    text += QStringLiteral("MIME-Version: 1.0\n");
    text += QStringLiteral("Content-Type: multipart/mixed;\n");
    // The leading blanks make this line a continuation of Content-Type; without them it would
    // start a new header.
    text += QStringLiteral("        boundary=\"") + kBoundary + QStringLiteral("\"\n");
    text += QLatin1Char('\n');
    text += QStringLiteral("This is a multipart message in MIME format.\n");
    text += QLatin1Char('\n');
    text += QStringLiteral("--") + kBoundary + QLatin1Char('\n');
    text += QStringLiteral("Content-Type: text/plain\n");
    text += QLatin1Char('\n');
    text += content.message + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += QStringLiteral("--") + kBoundary + QLatin1Char('\n');
    text += QStringLiteral("Content-Type: ") + contentType(content.dataType) + QStringLiteral(";\n");
    text += QStringLiteral("Content-Transfer-Encoding: base64\n");
    text += QStringLiteral("Content-Disposition: attachment; filename=\"") + fileName + QStringLiteral("\"\n");
    // This empty line ends the part's headers; what follows is the attachment's data.
    text += QLatin1Char('\n');

    QByteArray raw = text.toUtf8();
    raw += base64Lines(content.attachment);
    raw += "\n\n--" + kBoundary.toUtf8() + "--";
    return raw;
}

}  // namespace velmora
