#pragma once
// The few values of an SES XML answer that matter: the message identifier of a success, the error's type,
// code and message of a failure, and the request identifier of either. Read with Expat; a document type
// declaration is refused (SES never sends one, and entity tricks live there).
#include <optional>
#include <string>
#include <string_view>

namespace velmora::mail {

struct SesXmlDocument {
    std::string rootElement;  // "SendRawEmailResponse" or "ErrorResponse" (without namespace prefix)
    std::string messageId;
    std::string requestId;
    std::string errorType;
    std::string errorCode;
    std::string errorMessage;
};

std::optional<SesXmlDocument> parseSesXml(std::string_view xml, std::string& error);

}  // namespace velmora::mail
