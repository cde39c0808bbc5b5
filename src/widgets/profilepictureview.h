#pragma once
#include "widgets/baseview.h"
#include "widgets/useravtarview.h"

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
class ProfilePictureView : public BaseView, public UserAvtarViewDelegate {
    Q_OBJECT
public:
    explicit ProfilePictureView(QWidget* parent = nullptr);
    ~ProfilePictureView() override;

    UserAvtarView* userAvtarView() const { return m_userAvtarView; }
    // Not owned; must outlive the view or be cleared first.
    ProfilePictureViewDelegate* delegate = nullptr;

    void setupView() override;

    void userDidChangeProfilePicture(const std::optional<QString>& path) override;
    void userDidClickEditProfilePicture() override {}

private:
    UserAvtarView* m_userAvtarView;
};

}  // namespace velmora::widgets
