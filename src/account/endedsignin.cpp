#include "account/endedsignin.h"

#include <QCryptographicHash>
#include <nlohmann/json.hpp>

namespace velmora {

namespace {
QByteArray hashOf(const QString& token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex();
}
}  // namespace

EndedSignIn EndedSignIn::of(const QString& token, const std::optional<ErrorJSON>& refusal)
{
    return EndedSignIn{hashOf(token), refusal};
}

bool EndedSignIn::isOf(const QString& token) const { return !token.isEmpty() && tokenHash == hashOf(token); }

QByteArray EndedSignIn::toData() const
{
    nlohmann::ordered_json record{{"tokenSha256", tokenHash.toStdString()},
                                  {"refusal", refusal ? refusal->toJson() : nlohmann::ordered_json()}};
    return QByteArray::fromStdString(record.dump());
}

std::optional<EndedSignIn> EndedSignIn::fromData(const QByteArray& data)
{
    const auto record = nlohmann::ordered_json::parse(data.toStdString(), nullptr, false);
    if (!record.is_object() || !record.contains("tokenSha256") || !record["tokenSha256"].is_string())
        return std::nullopt;
    EndedSignIn ended{QByteArray::fromStdString(record["tokenSha256"].get<std::string>()), std::nullopt};
    if (const auto refusal = record.find("refusal"); refusal != record.end() && !refusal->is_null()) {
        const auto read = ErrorJSON::fromJson(*refusal);
        if (!read)
            return std::nullopt;
        ended.refusal = *read.record;
    }
    return ended;
}

}  // namespace velmora
