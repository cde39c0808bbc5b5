#pragma once
// The account and the product server as the profile tab sees them, in memory: requests are recorded and
// answered with the next prepared result (at once, as the real ones do on the main queue).
#include "ui/profile/profileports.h"
#include "widgets/errormessageview.h"

#include <QCoreApplication>
#include <QLabel>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <deque>

namespace velmora::profile::testing {

class FakeProfileAccount final : public ProfileAccount {
public:
    UserState state = UserState::NoProfile;
    std::optional<VelmoraUser> user;
    int reloads = 0;
    int waitRestarts = 0;

    UserState userState() const override { return state; }
    std::optional<VelmoraUser> activeUser() const override { return user; }
    void storeUser(const VelmoraUser& stored) override { user = stored; }
    void reloadUser() override { ++reloads; }
    void restartDeviceTokenWait() override { ++waitRestarts; }
    void signOut() override
    {
        state = UserState::NoProfile;
        user.reset();
    }
};

class FakeProfileRequests final : public ProfileRequests {
public:
    bool online = true;
    QStringList sent;  // "<request> <argument>"
    std::deque<RequestResult> answers;  // empty: success without a message
    bool hold = false;  // keep the completions instead of answering
    std::vector<Completion> held;

    bool reachable() const override { return online; }
    void updateUserDetails(const QVariantMap& values, Completion done) override
    {
        answer(QStringLiteral("update ")
                   + QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Compact)),
               std::move(done));
    }
    void checkEmailIsFree(const QString& address, Completion done) override { answer("check " + address, std::move(done)); }
    void changeEmail(const QString& address, Completion done) override { answer("change " + address, std::move(done)); }
    void resendEmailChangeLink(Completion done) override { answer(QStringLiteral("resend"), std::move(done)); }
    void uploadPicture(const QImage& picture, Completion done) override
    {
        answer(QStringLiteral("upload %1x%2").arg(picture.width()).arg(picture.height()), std::move(done));
    }
    void requestPasswordChange(const QString& address, Completion done) override
    {
        answer("password " + address, std::move(done));
    }

private:
    void answer(const QString& request, Completion done)
    {
        sent << request;
        if (hold) {
            held.push_back(std::move(done));
            return;
        }
        RequestResult result{true, {}};
        if (!answers.empty()) {
            result = answers.front();
            answers.pop_front();
        }
        done(result);
    }
};

// The app-wide banner of a test program, set once; its text after the queued work has run.
inline widgets::ErrorMessageView& testBanner()
{
    static widgets::ErrorMessageView* banner = [] {
        auto* made = new widgets::ErrorMessageView();
        widgets::setSharedErrorMessageView(made);
        return made;
    }();
    return *banner;
}

inline QString bannerText()
{
    QCoreApplication::processEvents();
    return testBanner().textField()->text();
}

inline VelmoraUser user(const QString& email, const std::optional<QString>& fullname = QStringLiteral("Ada Lovelace"))
{
    VelmoraUser made;
    made.id = QStringLiteral("65f1a0000000000000000001");
    made.email = email;
    made.username = email;
    made.fullname = fullname;
    return made;
}

}  // namespace velmora::profile::testing
