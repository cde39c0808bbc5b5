#pragma once
// Strict reading and writing of the server's JSON records: a required key must hold a non-null value of
// its type, an optional one may be missing or null, no value is accepted in a second form (a number as
// text, a string for an object), integers must be whole and fit in 64 bits. Unknown keys are ignored.
// Figures shown to the user are the exception: they are read by server/serverfigures and never fail.
// Reading stops at the first failure (thrown inside this library only, caught by readRecord()).
// Records in a list are read leniently: a record the list cannot identify (not an object, or lacking the
// non-empty text its type names as `identifyingKey`) is left out, and inside a kept record a value of the
// wrong type reads as absent in its own place. The answer around the list is still read strictly.
#include "account/recordread.h"
#include "server/serverfigures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::strictjson {

using Json = nlohmann::ordered_json;

struct ReadFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct WriteFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ObjectReader {
public:
    // Fails unless `value` is a JSON object. `path` names the object in failure texts ("" for the top).
    // A lenient reader (a record inside a list, and everything within it) reads wrong values as absent.
    ObjectReader(const Json& value, std::string path, bool lenient = false);

    QString string(const char* key) const;
    std::optional<QString> optionalString(const char* key) const;
    bool boolean(const char* key) const;
    std::optional<bool> optionalBoolean(const char* key) const;
    qint64 integer(const char* key) const;
    std::optional<qint64> optionalInteger(const char* key) const;
    // A figure shown to the user (points, a price), read by the one figure reading: any value that is not a
    // figure of its kind is an unknown figure, never a failure of the record.
    figures::Figure figure(const char* key, figures::Kind kind) const;
    double number(const char* key) const;
    std::optional<double> optionalNumber(const char* key) const;
    QStringList strings(const char* key) const;
    std::optional<QStringList> optionalStrings(const char* key) const;

    template <class Record>
    Record record(const char* key) const
    {
        ObjectReader nested(required(key), childPath(key));
        return Record::readFields(nested);
    }
    template <class Record>
    std::optional<Record> optionalRecord(const char* key) const
    {
        const Json* value = optional(key);
        if (!value)
            return std::nullopt;
        try {
            ObjectReader nested(*value, childPath(key), m_lenient);
            return Record::readFields(nested);
        } catch (const ReadFailure&) {
            if (!m_lenient)
                throw;
            return std::nullopt;
        }
    }
    template <class Record>
    std::optional<std::vector<Record>> optionalRecords(const char* key) const
    {
        const Json* value = optional(key);
        if (!value || (m_lenient && !value->is_array()))
            return std::nullopt;
        return records<Record>(key);
    }
    template <class Record>
    std::vector<Record> records(const char* key) const
    {
        const Json& list = array(key);
        std::vector<Record> result;
        result.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!identifies<Record>(list[i]))
                continue;
            try {
                ObjectReader element(list[i], childPath(key) + "[" + std::to_string(i) + "]", true);
                result.push_back(Record::readFields(element));
            } catch (const ReadFailure&) {
                // A required field of the record that is unusable: the record is left out like one without its id.
            }
        }
        if (result.size() < list.size())
            noteLeftOut(childPath(key), list.size() - result.size(), list.size());
        return result;
    }

private:
    template <class Record>
    static bool identifies(const Json& element)
    {
        if (!element.is_object())
            return false;
        if constexpr (requires { Record::identifyingKey; }) {
            const auto found = element.find(Record::identifyingKey);
            return found != element.end() && found->is_string() && !found->template get_ref<const std::string&>().empty();
        }
        return true;
    }
    // One log line per list that left records out, naming the list and the counts, never the values.
    static void noteLeftOut(const std::string& listPath, std::size_t leftOut, std::size_t total);
    // A present optional value of the wrong type: absent in a lenient reader, else a failure.
    template <class Value>
    std::optional<Value> wrongOptional(const char* key, const char* why) const
    {
        if (!m_lenient)
            fail(key, why);
        return std::nullopt;
    }

    const Json& required(const char* key) const;
    const Json* optional(const char* key) const;  // nullptr for a missing key or null
    const Json& array(const char* key) const;
    std::string childPath(const char* key) const;
    [[noreturn]] void fail(const char* key, const char* why) const;

    const Json& m_object;
    std::string m_path;
    bool m_lenient = false;
};

class ObjectWriter {
public:
    void string(const char* key, const QString& value);
    void optionalString(const char* key, const std::optional<QString>& value);
    void boolean(const char* key, bool value);
    void optionalBoolean(const char* key, std::optional<bool> value);
    void integer(const char* key, qint64 value);
    void optionalInteger(const char* key, std::optional<qint64> value);
    // Fails for a value that is not finite (JSON has no form for it).
    void number(const char* key, double value);
    void strings(const char* key, const QStringList& values);

    template <class Record>
    void record(const char* key, const Record& value)
    {
        ObjectWriter nested;
        value.writeFields(nested);
        m_object[key] = std::move(nested.m_object);
    }
    template <class Record>
    void optionalRecord(const char* key, const std::optional<Record>& value)
    {
        if (value)
            record(key, *value);
    }
    template <class Record>
    void records(const char* key, const std::vector<Record>& values)
    {
        Json list = Json::array();
        for (const Record& value : values) {
            ObjectWriter element;
            value.writeFields(element);
            list.push_back(std::move(element.m_object));
        }
        m_object[key] = std::move(list);
    }

    Json take() { return std::move(m_object); }

private:
    Json m_object = Json::object();
};

// Bytes to JSON; nothing for bytes that are not JSON (or not UTF-8).
std::optional<Json> parse(const QByteArray& bytes);
// Compact UTF-8 JSON text.
QByteArray serialise(const Json& value);

template <class Record>
RecordRead<Record> readRecord(const Json& value)
{
    try {
        ObjectReader reader(value, std::string());
        return {Record::readFields(reader), QString()};
    } catch (const ReadFailure& failure) {
        return {std::nullopt, QString::fromStdString(failure.what())};
    }
}

template <class Record>
RecordRead<Record> readRecord(const QByteArray& bytes)
{
    const auto json = parse(bytes);
    if (!json)
        return {std::nullopt, QStringLiteral("not JSON")};
    return readRecord<Record>(*json);
}

template <class Record>
std::optional<Json> writeRecord(const Record& record, QString* error)
{
    try {
        ObjectWriter writer;
        record.writeFields(writer);
        return writer.take();
    } catch (const WriteFailure& failure) {
        if (error)
            *error = QString::fromStdString(failure.what());
        return std::nullopt;
    }
}

}  // namespace velmora::strictjson
