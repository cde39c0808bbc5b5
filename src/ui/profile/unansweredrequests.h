#pragma once
// Requests that go nowhere and are never answered: the screen stays as the request left it. For the gallery
// and the benchmarks, which show and measure the screen without a server.
#include "ui/profile/profileports.h"

namespace velmora::profile {

class UnansweredRequests final : public ProfileRequests {
public:
    bool reachable() const override { return true; }
    void updateUserDetails(const QVariantMap&, Completion) override {}
    void checkEmailIsFree(const QString&, Completion) override {}
    void changeEmail(const QString&, Completion) override {}
    void resendEmailChangeLink(Completion) override {}
    void uploadPicture(const QImage&, Completion) override {}
    void requestPasswordChange(const QString&, Completion) override {}
};

}  // namespace velmora::profile
