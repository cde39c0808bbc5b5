#include "server/graphqlendpoint.h"

#include "foundation/constants.h"
#include "foundation/userdefaults.h"

#include <QHostAddress>

namespace velmora {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

std::optional<QUrl> graphQLEndpoint(const QString& graphQLSetting, const QString& serverBase, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<QUrl> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QString address = graphQLSetting.trimmed();
    if (address.isEmpty()) {
        QString base = serverBase.trimmed();
        if (base.isEmpty())
            return fail(QStringLiteral("No product server is configured (SERVER_BASE_URL)."));
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        address = base + QStringLiteral("/graphql");
    }
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return fail(QStringLiteral("The GraphQL address is not a web address: ") + url.toDisplayString());
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return fail(QStringLiteral("The GraphQL address must use HTTPS: ") + url.toDisplayString());
    return url;
}

std::optional<QUrl> graphQLEndpoint(QString* error)
{
    return graphQLEndpoint(UserDefaults::standard().string(QStringLiteral("GRAPHQL_URL")), serverBaseURL(), error);
}

}  // namespace velmora
