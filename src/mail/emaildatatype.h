#pragma once
#include <QString>

namespace velmora {

// The kind of a mail's attachment: it decides the attachment part's content type and file-name extension.
enum class EmailDataType { png = 0, jpg = 1, pdf = 2, text = 3 };

// "image/png", "image/jpg", "application/pdf" and "html/text": what the receiving side has always been sent.
QString contentType(EmailDataType type);
// The part of the content type after its slash.
QString fileExtension(EmailDataType type);

}  // namespace velmora
