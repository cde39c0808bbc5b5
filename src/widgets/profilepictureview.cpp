/*
 * Centres an avatar view across its width and passes picture changes on to its own delegate, once
 * setupView has connected the two.
 */
#include "widgets/profilepictureview.h"

#include <QVBoxLayout>

namespace velmora::widgets {

ProfilePictureView::ProfilePictureView(QWidget* parent) : BaseView(parent), m_userAvatarView(new UserAvatarView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_userAvatarView, 0, Qt::AlignHCenter);
}

// The avatar view is a child and is deleted only after this body has run, so its pointer back is
// cleared first.
ProfilePictureView::~ProfilePictureView() { m_userAvatarView->delegate = nullptr; }

void ProfilePictureView::setupView()
{
    m_userAvatarView->delegate = this;
    m_userAvatarView->setupAvatarView();
}

void ProfilePictureView::userDidChangeProfilePicture(const std::optional<QString>& path)
{
    if (delegate)
        delegate->profilePictureDidChange(path);
}

}  // namespace velmora::widgets
