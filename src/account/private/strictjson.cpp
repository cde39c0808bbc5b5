/*
 * Reads typed values from a JSON object by key and writes them into one. The readers get their
 * value from required() or optional(), which settle missing and null, and then test its type. A
 * wrong type ends in fail(), which throws with the key's path, or for an optional value in
 * wrongOptional(), which throws or gives nothing depending on the lenient flag. parse() and
 * serialise() convert between bytes and Json at either end.
 */
#include "account/private/strictjson.h"

#include "foundation/log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::strictjson {

namespace {

// The value must already be known to be a string: get_ref() throws the JSON library's own type
// error for anything else, and readRecord() catches only ReadFailure.
QString toQString(const Json& value) { return QString::fromStdString(value.get_ref<const std::string&>()); }

// A JSON number that is a whole number within the signed 64-bit range; 2.0 is one, 1.5 and 2^63 are not.
std::optional<qint64> wholeNumber(const Json& value)
{
    // is_number_integer() is also true for unsigned numbers, so the second test leaves those to
    // the next branch, where a value such as 2^63 is compared before it is narrowed.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return qint64(unsignedValue);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // -2^63 is representable exactly; 2^63 is the first double above the range.
        constexpr double lowest = -9223372036854775808.0;
        // The range must be tested before the cast, which is undefined for a double that does not
        // fit. 1.5 fails the trunc() test, 1e19 the upper bound, and 2.0 passes.
        if (!std::isfinite(number) || std::trunc(number) != number || number < lowest || number >= -lowest)
            return std::nullopt;
        return qint64(number);
    }
    return std::nullopt;
}

}  // namespace

// m_object is a reference to the caller's value, so the Json must outlive the reader and every
// reader nested in it.
ObjectReader::ObjectReader(const Json& value, std::string path, bool lenient)
    : m_object(value), m_path(std::move(path)), m_lenient(lenient)
{
    if (!m_object.is_object())
        throw ReadFailure((m_path.empty() ? std::string("record") : m_path) + ": not an object");
}

std::string ObjectReader::childPath(const char* key) const
{
    // With the index that records() adds, key "id" in the third element of "items" becomes
    // "items[2].id".
    return m_path.empty() ? std::string(key) : m_path + "." + key;
}

void ObjectReader::fail(const char* key, const char* why) const { throw ReadFailure(childPath(key) + ": " + why); }

const Json& ObjectReader::required(const char* key) const
{
    const auto it = m_object.find(key);
    if (it == m_object.end())
        fail(key, "missing");
    if (it->is_null())
        fail(key, "null");
    return *it;
}

const Json* ObjectReader::optional(const char* key) const
{
    const auto it = m_object.find(key);
    if (it == m_object.end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json& ObjectReader::array(const char* key) const
{
    const Json& value = required(key);
    if (!value.is_array())
        fail(key, "not a list");
    return value;
}

QString ObjectReader::string(const char* key) const
{
    const Json& value = required(key);
    if (!value.is_string())
        fail(key, "not a string");
    return toQString(value);
}

std::optional<QString> ObjectReader::optionalString(const char* key) const
{
    const Json* value = optional(key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        return wrongOptional<QString>(key, "not a string");
    return toQString(*value);
}

bool ObjectReader::boolean(const char* key) const
{
    const Json& value = required(key);
    if (!value.is_boolean())
        fail(key, "not a boolean");
    return value.get<bool>();
}

std::optional<bool> ObjectReader::optionalBoolean(const char* key) const
{
    const Json* value = optional(key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        return wrongOptional<bool>(key, "not a boolean");
    return value->get<bool>();
}

qint64 ObjectReader::integer(const char* key) const
{
    const auto whole = wholeNumber(required(key));
    // fail() does not return, so the dereference below is reached only with a value.
    if (!whole)
        fail(key, "not a whole 64-bit number");
    return *whole;
}

std::optional<qint64> ObjectReader::optionalInteger(const char* key) const
{
    const Json* value = optional(key);
    if (!value)
        return std::nullopt;
    const auto whole = wholeNumber(*value);
    if (!whole)
        return wrongOptional<qint64>(key, "not a whole 64-bit number");
    return whole;
}

figures::Figure ObjectReader::figure(const char* key, figures::Kind kind) const
{
    // Only a missing key is handled here; a null is passed on to figures::read(), unlike in the
    // readers that use optional().
    const auto it = m_object.find(key);
    return it == m_object.end() ? figures::Figure() : figures::read(kind, *it);
}

double ObjectReader::number(const char* key) const
{
    const Json& value = required(key);
    if (!value.is_number())
        fail(key, "not a number");
    // Integers are accepted too and converted, so one beyond 2^53 may be rounded.
    return value.get<double>();
}

std::optional<double> ObjectReader::optionalNumber(const char* key) const
{
    const Json* value = optional(key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        return wrongOptional<double>(key, "not a number");
    return value->get<double>();
}

std::optional<QStringList> ObjectReader::optionalStrings(const char* key) const
{
    const Json* value = optional(key);
    if (!value)
        return std::nullopt;
    // The is_array() test must come first, because begin() and end() also walk the values of an
    // object. An empty list passes all_of() and reads as an empty list, not as absent.
    const bool allText = value->is_array() && std::all_of(value->begin(), value->end(),
                                                          [](const Json& element) { return element.is_string(); });
    if (!allText)
        return wrongOptional<QStringList>(key, value->is_array() ? "holds a value that is not a string" : "not a list");
    // strings() throws whether or not the reader is lenient, so the elements are tested above;
    // after that this call cannot fail.
    return strings(key);
}

void ObjectReader::noteLeftOut(const std::string& listPath, std::size_t leftOut, std::size_t total)
{
    LOG_WARNING(QStringLiteral("The server's list %1 held %2 of %3 records without a usable id or required field; "
                               "they are left out")
                    .arg(QString::fromStdString(listPath))
                    .arg(leftOut)
                    .arg(total));
}

QStringList ObjectReader::strings(const char* key) const
{
    const Json& list = array(key);
    QStringList result;
    result.reserve(qsizetype(list.size()));
    for (const Json& element : list) {
        // One wrong element fails the whole list, and the failure names the list's key, not the
        // position.
        if (!element.is_string())
            fail(key, "holds a value that is not a string");
        result << toQString(element);
    }
    return result;
}

// Writing a key again replaces its value in place; otherwise keys keep the order in which they
// were first written.
void ObjectWriter::string(const char* key, const QString& value) { m_object[key] = value.toStdString(); }

void ObjectWriter::optionalString(const char* key, const std::optional<QString>& value)
{
    // An absent value leaves the key out instead of writing null; optional() reads both alike.
    if (value)
        string(key, *value);
}

void ObjectWriter::boolean(const char* key, bool value) { m_object[key] = value; }

void ObjectWriter::optionalBoolean(const char* key, std::optional<bool> value)
{
    if (value)
        boolean(key, *value);
}

void ObjectWriter::integer(const char* key, qint64 value) { m_object[key] = std::int64_t(value); }

void ObjectWriter::optionalInteger(const char* key, std::optional<qint64> value)
{
    if (value)
        integer(key, *value);
}

void ObjectWriter::number(const char* key, double value)
{
    // dump() would write NaN or infinity as null, which required() refuses on reading.
    // writeRecord() turns this exception into its error text.
    if (!std::isfinite(value))
        throw WriteFailure(std::string(key) + ": not a finite number");
    m_object[key] = value;
}

void ObjectWriter::strings(const char* key, const QStringList& values)
{
    // Starting from an array makes an empty list come out as [], since a default Json is null.
    Json list = Json::array();
    for (const QString& value : values)
        list.push_back(value.toStdString());
    m_object[key] = std::move(list);
}

std::optional<Json> parse(const QByteArray& bytes)
{
    // With exceptions off, a syntax error comes back as a discarded value. The text "null" is
    // valid JSON and is returned, so readRecord() reports it as "not an object".
    Json value = Json::parse(bytes.cbegin(), bytes.cend(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

QByteArray serialise(const Json& value)
{
    // An indent of -1 selects the compact form. The replace handler writes U+FFFD for bytes that
    // are not UTF-8, where the default handler would throw.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace velmora::strictjson
