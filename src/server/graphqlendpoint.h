#pragma once
#include <QString>
#include <QUrl>

#include <optional>

namespace velmora {

// The GraphQL endpoint: the setting "GRAPHQL_URL", or the product server's base address followed by
// "/graphql" when that setting is empty. Nothing, with the reason, when neither is set or the address is
// not HTTPS (plain HTTP only to a loopback host).
std::optional<QUrl> graphQLEndpoint(QString* error);
std::optional<QUrl> graphQLEndpoint(const QString& graphQLSetting, const QString& serverBase, QString* error);

}  // namespace velmora
