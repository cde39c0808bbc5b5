#pragma once
#include "widgets/baseview.h"
#include "widgets/useravatarview.h"

#include <QString>

#include <optional>

namespace velmora::widgets {

class ProfilePictureViewDelegate {
public:
    virtual ~ProfilePictureViewDelegate() = default;
    // The picked picture's path, or none after the picture was deleted; the delegate reads the picture from
    // the avatar view.
    virtual void profilePictureDidChange(const std::optional<QString>& path) = 0;
};

// The profile-picture step of the registration: an avatar view whose changes go to the delegate.
class ProfilePictureView : public BaseView, public UserAvatarViewDelegate {
    Q_OBJECT
public:
    explicit ProfilePictureView(QWidget* parent = nullptr);
    ~ProfilePictureView() override;

    UserAvatarView* userAvatarView() const { return m_userAvatarView; }
    // Not owned; must outlive the view or be cleared first.
    ProfilePictureViewDelegate* delegate = nullptr;

    void setupView() override;

    void userDidChangeProfilePicture(const std::optional<QString>& path) override;
    void userDidClickEditProfilePicture() override {}

private:
    UserAvatarView* m_userAvatarView;
};

}  // namespace velmora::widgets
