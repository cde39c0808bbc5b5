#pragma once
// Where the user meets the OAuth provider's pages: the sign-in window. The account layer only opens and closes
// it; the window lives with the screens.
#include "server/serversettings.h"

#include <QUrl>

#include <functional>

namespace velmora {

// Whether the sign-in window may show a page: https, or plain http to this machine.
inline bool maySignInPageShow(const QUrl& url)
{
    return url.scheme() == QLatin1String("https") || (url.scheme() == QLatin1String("http") && server::isLoopbackHost(url));
}

class SignInPage {
public:
    virtual ~SignInPage() = default;
    // Shows `url`. A navigation to the callback host goes to `callback` instead of being shown; a window the
    // user closes, or a page or renderer that fails, goes to `abandoned`. Each is called at most once.
    virtual void open(const QUrl& url, std::function<void(const QUrl&)> callback, std::function<void()> abandoned) = 0;
    // Closes the window without calling anything; nothing happens when none is open.
    virtual void close() = 0;
};

}  // namespace velmora
