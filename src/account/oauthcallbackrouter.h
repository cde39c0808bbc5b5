#pragma once
// Hands an OAuth callback URL to the sign-in attempt that waits for it. A URL is acted on once, and only with
// scheme "velmora", host "oauth-velmora-callback" and the pending attempt's `state`; anything else (another
// scheme or host, no or another state, a second copy, an oversized URL) is ignored and logged by scheme and
// host only: the query holds the code. The URL may come from the sign-in window or from a browser through the
// desktop's URL handler. Main thread only.
#include <QString>
#include <QUrl>

#include <functional>

namespace velmora {

inline const QString kCallbackScheme = QStringLiteral("velmora");
inline const QString kCallbackHost = QStringLiteral("oauth-velmora-callback");
inline constexpr int kMaximumCallbackLength = 8 * 1024;

class OAuthCallbackRouter {
public:
    using Handler = std::function<void(const QUrl&)>;

    // The attempt waiting for `state`; replaces any earlier one.
    void begin(const QString& state, Handler handler);
    // The attempt has ended: later callbacks are ignored.
    void end();
    bool isWaiting() const { return static_cast<bool>(m_handler); }

    // True when the URL went to the waiting attempt.
    bool handleCallbackURL(const QUrl& url);

private:
    QString m_state;
    Handler m_handler;
};

}  // namespace velmora
