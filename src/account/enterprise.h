#pragma once
// The organisation an account belongs to; every field may be absent. The points store reuses it.
#include "account/profileimage.h"
#include "account/recordread.h"

namespace velmora {

struct Enterprise {
    std::optional<QString> type;
    std::optional<QString> id;  // "_id": the enterprise's identifier
    std::optional<QString> companyName;
    std::optional<QString> ownerName;
    std::optional<QString> companyAddress;
    std::optional<QString> zipcode;
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<qint64> v;  // "__v"
    std::optional<QString> owner;
    std::optional<Profileimage> companyLogo;
    std::optional<QString> enterpriseID;  // "id"

    bool operator==(const Enterprise&) const = default;
    static RecordRead<Enterprise> fromJson(const nlohmann::ordered_json& value);
    static Enterprise readFields(const strictjson::ObjectReader& reader);
    void writeFields(strictjson::ObjectWriter& writer) const;
};

}  // namespace velmora
