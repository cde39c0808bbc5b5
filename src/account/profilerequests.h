#pragma once
// The profile's requests to the product server, as the profile tab and its settings menu see them.
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace velmora::profile {

// The outcome of a request, for the user: success and the text to show (may be empty).
struct RequestResult {
    bool success = false;
    QString message;
    // The sign-in the request was made for ended before its answer: nothing to show, nothing to apply.
    bool cancelled = false;
};

// Every completion runs on the main thread, exactly once (a request refused before it is sent included, and a
// request whose sign-in ended first, as cancelled).
class ProfileRequests {
public:
    using Completion = std::function<void(RequestResult)>;
    virtual ~ProfileRequests() = default;
    virtual bool reachable() const = 0;
    // PUT users/<id> with the values.
    virtual void updateUserDetails(const QVariantMap& values, Completion done) = 0;
    // POST auth/check-email; success means the address is free.
    virtual void checkEmailIsFree(const QString& address, Completion done) = 0;
    // POST users/change-email.
    virtual void changeEmail(const QString& address, Completion done) = 0;
    // POST users/resend-email-change-verification-link.
    virtual void resendEmailChangeLink(Completion done) = 0;
    // The picture as PNG, multipart.
    virtual void uploadPicture(const QImage& picture, Completion done) = 0;
    // POST auth/forgot-password with the address and the device token when one is kept.
    virtual void requestPasswordChange(const QString& address, Completion done) = 0;
};

}  // namespace velmora::profile
