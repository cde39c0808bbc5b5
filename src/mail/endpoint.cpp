/*
 * Turns a configured address into host, port and TLS flag, and turns these back into the Host
 * header. Both directions use the same default ports, 443 with TLS and 80 without.
 */
#include "mail/endpoint.h"

#include <QUrl>

namespace velmora::mail {

std::string Endpoint::hostHeader() const
{
    // Only an IPv6 literal holds a colon; unbracketed, its end would run into the port. "::1" with
    // port 8080 gives "[::1]:8080".
    std::string header = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    const std::uint16_t defaultPort = useTls ? 443 : 80;
    if (port != defaultPort)
        header += ":" + std::to_string(port);
    return header;
}

std::optional<Endpoint> Endpoint::fromUrl(const QString& text, QString& error)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        error = QStringLiteral("The mail endpoint \"%1\" is no http(s) address.").arg(text);
        return std::nullopt;
    }
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/"))) {
        error = QStringLiteral("The mail endpoint \"%1\" must be a bare address without path or query.").arg(text);
        return std::nullopt;
    }
    Endpoint endpoint;
    endpoint.useTls = scheme == QLatin1String("https");
    // The encoded form is plain ASCII, also for an international name.
    endpoint.host = url.host(QUrl::FullyEncoded).toStdString();
    endpoint.port = std::uint16_t(url.port(endpoint.useTls ? 443 : 80));
    return endpoint;
}

}  // namespace velmora::mail
