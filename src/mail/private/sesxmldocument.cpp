/*
 * Runs the answer once through Expat and keeps a few values. The handlers share one ReadState: the
 * path of open elements tells where a value stands, and the text buffer gathers its characters
 * until the end tag. An error text left in the state decides whether the caller gets a document.
 */
#include "mail/private/sesxmldocument.h"

#include <expat.h>

#include <cstring>
#include <vector>

namespace velmora::mail {

namespace {

// Limits what is kept of one element's text; a piece that would pass it is dropped without an
// error.
constexpr std::size_t kMaxValueLength = 64 * 1024;

struct ReadState {
    XML_Parser parser = nullptr;
    SesXmlDocument document;
    std::vector<std::string> path;
    std::string text;
    std::string error;
};

// Cuts off a namespace prefix, so "ses:Code" and "Code" are treated alike.
std::string localName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string(colon + 1) : std::string(name);
}

void startElement(void* data, const XML_Char* name, const XML_Char**)
{
    auto& state = *static_cast<ReadState*>(data);
    // An empty path means that no element is open, so this one is the root.
    if (state.path.empty())
        state.document.rootElement = localName(name);
    state.path.push_back(localName(name));
    state.text.clear();
}

void endElement(void* data, const XML_Char*)
{
    auto& state = *static_cast<ReadState*>(data);
    const std::string element = state.path.back();
    state.path.pop_back();
    // The path now ends with the enclosing element. When "Code" closes inside "Error", the parent
    // is "Error" and the text is the error code; a "Code" elsewhere is ignored. "RequestId" counts
    // under any parent.
    const std::string parent = state.path.empty() ? std::string() : state.path.back();
    auto& doc = state.document;
    if (element == "MessageId" && parent == "SendRawEmailResult")
        doc.messageId = state.text;
    else if (element == "RequestId")
        doc.requestId = state.text;
    else if (parent == "Error" && element == "Type")
        doc.errorType = state.text;
    else if (parent == "Error" && element == "Code")
        doc.errorCode = state.text;
    else if (parent == "Error" && element == "Message")
        doc.errorMessage = state.text;
    // Together with the clearing at each start tag, this keeps the blanks between elements out of
    // the next value.
    state.text.clear();
}

// Expat may deliver one text in several pieces, so they are appended.
void characters(void* data, const XML_Char* text, int length)
{
    auto& state = *static_cast<ReadState*>(data);
    if (state.text.size() + std::size_t(length) <= kMaxValueLength)
        state.text.append(text, std::size_t(length));
}

void refuseDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    auto& state = *static_cast<ReadState*>(data);
    // Set before stopping, so parseSesXml reports this reason rather than Expat's message about an
    // aborted parse.
    state.error = "The answer holds a document type declaration.";
    XML_StopParser(state.parser, XML_FALSE);
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::optional<SesXmlDocument> parseSesXml(std::string_view xml, std::string& error)
{
    ReadState state;
    state.parser = XML_ParserCreate(nullptr);
    if (!state.parser) {
        error = "No XML parser could be created.";
        return std::nullopt;
    }
    XML_SetUserData(state.parser, &state);
    XML_SetElementHandler(state.parser, &startElement, &endElement);
    XML_SetCharacterDataHandler(state.parser, &characters);
    XML_SetStartDoctypeDeclHandler(state.parser, &refuseDoctype);

    const bool parsed = XML_Parse(state.parser, xml.data(), int(xml.size()), XML_TRUE) == XML_STATUS_OK;
    // The message and the line number come from the parser, so they must be read before it is
    // freed.
    if (!parsed && state.error.empty()) {
        state.error = std::string("The answer is no valid XML: ") + XML_ErrorString(XML_GetErrorCode(state.parser)) +
                      " (line " + std::to_string(XML_GetCurrentLineNumber(state.parser)) + ")";
    }
    XML_ParserFree(state.parser);
    if (!state.error.empty()) {
        error = state.error;
        return std::nullopt;
    }
    auto& doc = state.document;
    // Values are trimmed only here, once their pieces are complete.
    for (std::string* value : {&doc.messageId, &doc.requestId, &doc.errorType, &doc.errorCode, &doc.errorMessage})
        *value = trimmed(*value);
    return doc;
}

}  // namespace velmora::mail
