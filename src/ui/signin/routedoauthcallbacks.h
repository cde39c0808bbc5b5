#pragma once
// The shell's URL handler hands callback URLs to the sign-in attempt through the router.
#include "account/oauthcallbackrouter.h"
#include "ui/shell/shellports.h"

namespace velmora {

class RoutedOAuthCallbacks final : public OAuthCallbackPort {
public:
    explicit RoutedOAuthCallbacks(OAuthCallbackRouter& router) : m_router(router) {}
    void handleCallbackURL(const QUrl& url) override { m_router.handleCallbackURL(url); }

private:
    OAuthCallbackRouter& m_router;
};

}  // namespace velmora
