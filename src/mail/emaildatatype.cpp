/*
 * Gives the content type of an attachment kind and cuts the file-name extension out of that same
 * text, so the two cannot disagree.
 */
#include "mail/emaildatatype.h"

namespace velmora {

QString contentType(EmailDataType type)
{
    switch (type) {
    case EmailDataType::png:
        return QStringLiteral("image/png");
    case EmailDataType::jpg:
        return QStringLiteral("image/jpg");
    case EmailDataType::pdf:
        return QStringLiteral("application/pdf");
    case EmailDataType::text:
        return QStringLiteral("html/text");
    }
    // Reached only by a value outside the enumerators, such as a cast number.
    return QStringLiteral("application/octet-stream");
}

QString fileExtension(EmailDataType type)
{
    const QString content = contentType(type);
    return content.mid(content.indexOf(QLatin1Char('/')) + 1);
}

}  // namespace velmora
