#pragma once
// Where the user meets the OAuth provider's pages: the sign-in window. The account layer only opens and closes
// it; the window lives with the screens.
#include <QUrl>

#include <functional>

namespace velmora {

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
