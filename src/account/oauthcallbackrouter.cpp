/*
 * Keeps one pending pair of state and handler, which begin() fills and end() empties; a URL must
 * pass a test of its form and then of its state before the handler runs.
 */
#include "account/oauthcallbackrouter.h"

#include "foundation/log.h"

#include <QUrlQuery>

namespace velmora {

void OAuthCallbackRouter::begin(const QString& state, Handler handler)
{
    m_state = state;
    m_handler = std::move(handler);
}

void OAuthCallbackRouter::end()
{
    m_state.clear();
    m_handler = nullptr;
}

bool OAuthCallbackRouter::handleCallbackURL(const QUrl& url)
{
    const QString where = QStringLiteral(" (scheme \"") + url.scheme() + QStringLiteral("\", host \"") + url.host() + QStringLiteral("\")");
    if (url.toEncoded().size() > kMaximumCallbackLength || url.scheme() != kCallbackScheme || url.host() != kCallbackHost) {
        LOG_DEBUG(QStringLiteral("OAuth: a URL that is no sign-in callback is ignored") + where);
        return false;
    }
    const QUrlQuery query(url);
    if (!m_handler || m_state.isEmpty() || !query.hasQueryItem(QStringLiteral("state"))
        || query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state) {
        LOG_DEBUG(QStringLiteral("OAuth: a callback for no pending sign-in is ignored") + where);
        return false;
    }
    // The handler is moved out and the pending attempt cleared before the call, so a second copy
    // of the URL finds nothing waiting, and a begin() made inside the handler is not wiped
    // afterwards.
    const Handler handler = std::move(m_handler);
    end();
    handler(url);
    return true;
}

}  // namespace velmora
