#pragma once
// The data of one sign-up or one social sign-in, passed between the screens, the providers and the account
// service. The e-mail address is sent both as e-mail and as user name.
#include <QImage>
#include <QString>

#include <optional>

namespace velmora {

struct UserInfo {
    std::optional<QString> userName;
    std::optional<QString> password;
    std::optional<QString> token;  // a social account's OAuth access token; never sent to the product server
    std::optional<QString> fullName;
    bool sendNewsletter = false;
    std::optional<QString> profileImageURL;  // the picked file's path; set together with the picture
    std::optional<QImage> profileImage;
};

}  // namespace velmora
