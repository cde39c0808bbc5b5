#pragma once
// What the channel needs of the account service above it. The account service implements it; until it
// does, NoAccountChannel stands in: nobody is signed in, nothing connects, events are dropped.
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

class AccountChannel {
public:
    virtual ~AccountChannel() = default;

    // The signed-in user's e-mail address (the connect parameter and the room joined).
    virtual std::optional<QString> signedInEmail() const = 0;
    // Opens the channel again as the user state asks; any thread.
    virtual void connectSocketForUserState() = 0;

    // Account and team events pushed on the channel; called on the main thread.
    virtual void accountConfirmedEventReceived() = 0;
    virtual void userConfirmedNewEmailEventReceived() = 0;
    virtual void teamStatsResponseReceived(const QVariantMap& stats) = 0;
    virtual void receivedUserEnterpriseChangedEvent(const QString& message) = 0;
    virtual void invitationStatusEventReceived(const QString& message) = 0;
    virtual void teamEventReceived(const QString& event, const QString& message) = 0;
};

class NoAccountChannel : public AccountChannel {
public:
    std::optional<QString> signedInEmail() const override { return std::nullopt; }
    void connectSocketForUserState() override {}
    void accountConfirmedEventReceived() override {}
    void userConfirmedNewEmailEventReceived() override {}
    void teamStatsResponseReceived(const QVariantMap&) override {}
    void receivedUserEnterpriseChangedEvent(const QString&) override {}
    void invitationStatusEventReceived(const QString&) override {}
    void teamEventReceived(const QString&, const QString&) override {}
};

}  // namespace velmora
