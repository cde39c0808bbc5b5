#pragma once
// The services of subsystems that come with later work, as the shell calls them. Each has a stand-in
// that does nothing, so the start-up runs its steps in order today and the real services slot in later.
#include "foundation/deadline.h"
#include "foundation/enums.h"

#include <QUrl>

namespace velmora {

// The account service: the signed-in user and the country look-up.
class AccountPort {
public:
    virtual ~AccountPort() = default;
    virtual UserState getUserState() const = 0;
    virtual void clearLocalUser() = 0;
    virtual void setupCountry() = 0;
    virtual void loadVelmoraUserIfPresentOnAppStart() = 0;
    // Cancels a sign-in that waits for the user in the sign-in window; true when there was one.
    virtual bool cancelSignIn() { return false; }
    // A termination step: the stored sign-in's last changes reach the secret store by `by`. True when they did.
    // Asked again while it waits (`eventLoopRuns` false: the display is gone, and the event loop with it),
    // it goes on waiting without the event loop.
    virtual bool finishStoringSession(Deadline by, bool eventLoopRuns)
    {
        (void)by;
        (void)eventLoopRuns;
        return true;
    }
};

// Device registration with the product server.
class DeviceRegistrationPort {
public:
    virtual ~DeviceRegistrationPort() = default;
    // Asks for the device token; with no fresh token this starts the registration. The answer is not needed here.
    virtual void getOpenDeviceAccessToken() = 0;
};

// The OAuth 2 client's handling of callback URLs.
class OAuthCallbackPort {
public:
    virtual ~OAuthCallbackPort() = default;
    virtual void handleCallbackURL(const QUrl& url) = 0;
};

class OfflineAccount final : public AccountPort {
public:
    UserState getUserState() const override { return UserState::NoProfile; }
    void clearLocalUser() override {}
    void setupCountry() override {}
    void loadVelmoraUserIfPresentOnAppStart() override {}
};

class NoOAuthClient final : public OAuthCallbackPort {
public:
    void handleCallbackURL(const QUrl&) override {}
};

}  // namespace velmora
