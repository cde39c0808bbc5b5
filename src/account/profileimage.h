#pragma once
// A stored image file as the product server describes it (a user's picture, an enterprise's logo), with
// the one derived size the program shows: the thumbnail.
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <optional>

namespace velmora {

namespace strictjson {
class ObjectReader;
class ObjectWriter;
}  // namespace strictjson

struct Thumbnail {
    QString hash;
    QString ext;
    QString mime;
    qint64 width = 0;
    qint64 height = 0;
    double size = 0;
    std::optional<QString> path;
    QString url;

    bool operator==(const Thumbnail&) const = default;
    static Thumbnail readFields(const strictjson::ObjectReader& reader);
    void writeFields(strictjson::ObjectWriter& writer) const;
};

// Sizes other than the thumbnail are dropped when read.
struct Formats {
    std::optional<Thumbnail> thumbnail;

    bool operator==(const Formats&) const = default;
    static Formats readFields(const strictjson::ObjectReader& reader);
    void writeFields(strictjson::ObjectWriter& writer) const;
};

struct Profileimage {
    QString id;  // "_id"
    QString name;
    std::optional<QString> alternativeText;
    std::optional<QString> caption;
    QString hash;
    QString ext;
    QString mime;
    double size = 0;
    qint64 width = 0;
    qint64 height = 0;
    QString url;
    std::optional<Formats> formats;
    QString provider;
    QStringList related;
    QString createdAt;
    QString updatedAt;
    qint64 v = 0;  // "__v"
    QString profileimageID;  // "id"

    bool operator==(const Profileimage&) const = default;
    static Profileimage readFields(const strictjson::ObjectReader& reader);
    void writeFields(strictjson::ObjectWriter& writer) const;
};

}  // namespace velmora
