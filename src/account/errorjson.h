#pragma once
// An error answer with one message text, as the account service keeps the last one the server gave when
// the user was loaded: "statusCode", "message" and "error" are all required.
#include "account/recordread.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

namespace velmora {

namespace strictjson {
class ObjectReader;
class ObjectWriter;
}  // namespace strictjson

struct ErrorJSON {
    qint64 statusCode = 0;
    QString message;
    QString error;

    bool operator==(const ErrorJSON&) const = default;

    static RecordRead<ErrorJSON> fromJson(const nlohmann::ordered_json& value);
    static RecordRead<ErrorJSON> fromJsonData(const QByteArray& bytes);
    nlohmann::ordered_json toJson() const;

    static ErrorJSON readFields(const strictjson::ObjectReader& reader);
    void writeFields(strictjson::ObjectWriter& writer) const;
};

}  // namespace velmora
