#pragma once
// The account's role on the product server.
#include <QString>

namespace velmora {

namespace strictjson {
class ObjectReader;
class ObjectWriter;
}  // namespace strictjson

struct Role {
    QString id;  // "_id"
    QString name;
    QString roleDescription;  // "description"
    QString type;
    QString createdAt;
    QString updatedAt;
    qint64 v = 0;  // "__v"
    QString roleID;  // "id"

    bool operator==(const Role&) const = default;
    static Role readFields(const strictjson::ObjectReader& reader);
    void writeFields(strictjson::ObjectWriter& writer) const;
};

}  // namespace velmora
