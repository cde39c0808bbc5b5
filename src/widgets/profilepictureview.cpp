#include "widgets/profilepictureview.h"

#include <QVBoxLayout>

namespace velmora::widgets {

ProfilePictureView::ProfilePictureView(QWidget* parent) : BaseView(parent), m_userAvtarView(new UserAvtarView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_userAvtarView, 0, Qt::AlignHCenter);
}

ProfilePictureView::~ProfilePictureView() { m_userAvtarView->delegate = nullptr; }

void ProfilePictureView::setupView()
{
    m_userAvtarView->delegate = this;
    m_userAvtarView->setupAvatarView();
}

void ProfilePictureView::userDidChangeProfilePicture(const std::optional<QString>& path)
{
    if (delegate)
        delegate->profilePictureDidChange(path);
}

}  // namespace velmora::widgets
