/*
 * Turns XML property-list text into nested Qt values, with Expat driving and a stack of open
 * elements holding what has been built so far. A start tag is checked against its parent and
 * pushed; an end tag pops its frame, converts it to a value and hands that to the frame beneath,
 * until the closing plist tag leaves the result. The first problem found stops the parse and
 * becomes the error text, so a caller gets a whole tree or nothing. readDictionary() puts a file
 * read in front and accepts only a dictionary at the top.
 */
#include "foundation/propertylist.h"

#include <expat.h>

#include <QDateTime>
#include <QFile>
#include <QVariantList>

#include <memory>
#include <vector>

namespace velmora::propertylist {

namespace {

enum class Element { Plist, Dict, Array, Key, String, Integer, Real, True, False, Date, Data };

// The match is exact, letter case included: "dict" is known, "Dict" gives nothing, which start()
// turns into an error.
std::optional<Element> elementNamed(std::string_view name)
{
    static const std::pair<std::string_view, Element> names[] = {
        {"plist", Element::Plist}, {"dict", Element::Dict},       {"array", Element::Array},
        {"key", Element::Key},     {"string", Element::String},   {"integer", Element::Integer},
        {"real", Element::Real},   {"true", Element::True},       {"false", Element::False},
        {"date", Element::Date},   {"data", Element::Data},
    };
    for (const auto& [text, element] : names) {
        if (text == name)
            return element;
    }
    return std::nullopt;
}

// plist counts as a container because it takes a child value; the other elements outside this list
// hold text or nothing.
bool isContainer(Element e) { return e == Element::Plist || e == Element::Dict || e == Element::Array; }

// One open element. Its kind decides which fields are used: dict and pendingKey for a dict, array
// for an array, plistValue for the plist, text for a key or a scalar.
struct Frame {
    Element element;
    QVariantMap dict;
    QVariantList array;
    std::optional<QVariant> plistValue;
    std::optional<QString> pendingKey;  // a dict's key still waiting for its value
    QByteArray text;                    // the character data of a scalar element
};

// One Reader serves one document: the stack, result and error are not cleared for a second run.
class Reader {
public:
    explicit Reader(QString sourceName) : m_sourceName(std::move(sourceName)) {}

    std::optional<QVariant> run(const QByteArray& xml, QString* error)
    {
        std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
            XML_ParserCreate("UTF-8"), &XML_ParserFree);
        m_parser = parser.get();
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &Reader::onStart, &Reader::onEnd);
        XML_SetCharacterDataHandler(m_parser, &Reader::onText);
        // A property list needs no entities of its own; refusing them keeps expansion tricks out.
        XML_SetEntityDeclHandler(m_parser, &Reader::onEntityDeclaration);

        // The whole text goes in as the final piece, so a document cut short is an error. The
        // call-backs run inside this call.
        const bool parsed = XML_Parse(m_parser, xml.constData(), int(xml.size()), XML_TRUE) == XML_STATUS_OK;
        // A stop made by fail() also shows up here as a failed parse; Expat's own text is used
        // only when no message has been recorded.
        if (!parsed && m_error.isEmpty())
            fail(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(m_parser))));
        // An empty plist element is well-formed XML but leaves no result.
        if (m_error.isEmpty() && !m_result)
            fail(QStringLiteral("no <plist> value"));
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        return m_result;
    }

private:
    // Expat may still deliver a call-back or two after a stop (the end of an element it reported the
    // start of); once an error is known, nothing more is built.
    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char**)
    {
        auto* reader = static_cast<Reader*>(self);
        if (reader->m_error.isEmpty())
            reader->start(name);
    }
    static void XMLCALL onEnd(void* self, const XML_Char*)
    {
        auto* reader = static_cast<Reader*>(self);
        if (reader->m_error.isEmpty() && !reader->m_stack.empty())
            reader->end();
    }
    static void XMLCALL onText(void* self, const XML_Char* text, int length)
    {
        auto* reader = static_cast<Reader*>(self);
        if (reader->m_error.isEmpty() && !reader->m_stack.empty())
            reader->characters(text, length);
    }
    // Called for declarations inside the document itself; a DOCTYPE line that merely names an
    // outside DTD declares nothing here and passes.
    static void XMLCALL onEntityDeclaration(void* self, const XML_Char* name, int, const XML_Char*, int,
                                            const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<Reader*>(self)->fail(QStringLiteral("entity declarations are not allowed (%1)")
                                             .arg(QString::fromUtf8(name)));
    }

    // The first message wins and carries the line Expat has reached at that moment, so the parser
    // must still exist. XML_FALSE makes the stop final: XML_Parse() then returns an error and
    // cannot be resumed.
    void fail(const QString& message)
    {
        if (m_error.isEmpty()) {
            m_error = QStringLiteral("%1: line %2: %3")
                          .arg(m_sourceName)
                          .arg(XML_GetCurrentLineNumber(m_parser))
                          .arg(message);
        }
        XML_StopParser(m_parser, XML_FALSE);
    }

    void start(const char* name)
    {
        const auto element = elementNamed(name);
        if (!element)
            return fail(QStringLiteral("unknown element <%1>").arg(QString::fromUtf8(name)));
        if (m_stack.empty()) {
            if (*element != Element::Plist)
                return fail(QStringLiteral("the top element is <%1>, not <plist>").arg(QString::fromUtf8(name)));
        } else {
            Frame& parent = m_stack.back();
            if (!isContainer(parent.element))
                return fail(QStringLiteral("<%1> inside a value").arg(QString::fromUtf8(name)));
            if (*element == Element::Plist)
                return fail(QStringLiteral("<plist> inside <plist>"));
            // Keys and values must alternate in a dict, so equal sides are the error: true and
            // true is a second key while one still waits, false and false is a value with no key
            // before it.
            if (parent.element == Element::Dict && (*element == Element::Key) == parent.pendingKey.has_value())
                return fail(*element == Element::Key ? QStringLiteral("a <key> without a value")
                                                     : QStringLiteral("a value without a <key>"));
            if (parent.element != Element::Dict && *element == Element::Key)
                return fail(QStringLiteral("<key> outside a <dict>"));
            if (parent.element == Element::Plist && parent.plistValue)
                return fail(QStringLiteral("more than one value in <plist>"));
        }
        m_stack.push_back(Frame{*element, {}, {}, {}, {}, {}});
    }

    void characters(const char* text, int length)
    {
        Frame& frame = m_stack.back();
        // The line breaks and indentation between child elements arrive here as text too, so blank
        // text is ignored and only the rest is an error.
        if (isContainer(frame.element) || frame.element == Element::True || frame.element == Element::False) {
            if (!QByteArray(text, length).trimmed().isEmpty())
                fail(QStringLiteral("text where no text belongs"));
            return;
        }
        // Expat may deliver one value in several pieces, so they are joined here and converted at
        // the end tag: "12" and then "34" must become 1234.
        frame.text.append(text, length);
    }

    void end()
    {
        // The frame comes off first, so that back() below is its parent. start() lets only a plist
        // be the bottom frame, so every other element has one.
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        if (frame.element == Element::Plist) {
            m_result = frame.plistValue;
            return;
        }
        if (frame.element == Element::Dict && frame.pendingKey)
            return fail(QStringLiteral("the <key> %1 has no value").arg(*frame.pendingKey));
        if (frame.element == Element::Key) {
            m_stack.back().pendingKey = QString::fromUtf8(frame.text);
            return;
        }
        // No value here means that valueOf() has already recorded the error through invalid().
        auto value = valueOf(frame);
        if (!value)
            return;
        Frame& parent = m_stack.back();
        switch (parent.element) {
        case Element::Dict:
            // start() admitted this value only with a key pending, so there is one to read. A
            // repeated key replaces the earlier value; the reset lets the next key in.
            parent.dict.insert(*parent.pendingKey, *value);
            parent.pendingKey.reset();
            break;
        case Element::Array:
            parent.array.append(*value);
            break;
        // Only the plist is left here, since start() refuses children inside scalars and keys.
        default:
            parent.plistValue = *value;
            break;
        }
    }

    std::optional<QVariant> valueOf(Frame& frame)
    {
        const QString text = QString::fromUtf8(frame.text);
        bool ok = false;
        switch (frame.element) {
        case Element::Dict:
            return QVariant(frame.dict);
        case Element::Array:
            return QVariant(frame.array);
        case Element::String:
            return QVariant(text);
        case Element::True:
            return QVariant(true);
        case Element::False:
            return QVariant(false);
        case Element::Integer: {
            // Surrounding blanks are dropped, so " 42 " gives 42; empty text, "4.5" and numbers
            // beyond 64 bits are errors.
            const qlonglong n = text.trimmed().toLongLong(&ok);
            if (!ok)
                return invalid("integer", text);
            return QVariant(n);
        }
        case Element::Real: {
            const double d = text.trimmed().toDouble(&ok);
            if (!ok)
                return invalid("real", text);
            return QVariant(d);
        }
        case Element::Date: {
            // An offset in the text is honoured before the change to UTC: 10:00:00+02:00 is stored
            // as 08:00:00.
            const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!date.isValid())
                return invalid("date", text);
            return QVariant(date.toUTC());
        }
        case Element::Data: {
            QByteArray base64 = frame.text;
            // Data is usually wrapped and indented, and the strict decoding below would reject
            // that white space as invalid characters.
            base64.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return invalid("data", text);
            return QVariant(*decoded);
        }
        // end() deals with both before it calls valueOf().
        case Element::Plist:
        case Element::Key:
            break;
        }
        return std::nullopt;
    }

    // Returns none so that a caller can fail and return in one statement; the quoted text is cut
    // to 40 characters to keep the message short.
    std::optional<QVariant> invalid(const char* kind, const QString& text)
    {
        fail(QStringLiteral("<%1> does not hold a valid value: \"%2\"").arg(QLatin1String(kind), text.left(40)));
        return std::nullopt;
    }

    QString m_sourceName;
    // Owned by run() and usable only until it returns.
    XML_Parser m_parser = nullptr;
    std::vector<Frame> m_stack;
    std::optional<QVariant> m_result;
    QString m_error;
};

}  // namespace

std::optional<QVariant> parse(const QByteArray& xml, const QString& sourceName, QString* error)
{
    return Reader(sourceName).run(xml, error);
}

std::optional<QVariantMap> readDictionary(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // On failure parse() has already filled in the error, with the path as the source name.
    const auto value = parse(file.readAll(), path, error);
    if (!value)
        return std::nullopt;
    if (value->typeId() != QMetaType::QVariantMap) {
        if (error)
            *error = QStringLiteral("%1: the top level is not a dictionary").arg(path);
        return std::nullopt;
    }
    return value->toMap();
}

}  // namespace velmora::propertylist
