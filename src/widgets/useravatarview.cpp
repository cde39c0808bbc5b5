/*
 * Lets the user pick, replace or remove a picture and reports it to the delegate. Adding and
 * editing share one path: the chooser returns files, the first is read and cropped, and only then
 * do the image, the stored path and the delegate change. The add button hides once a picture is
 * chosen and returns on deletion, while the pointer entering or leaving governs the other two.
 * setupAvatarView hides those two at first and sets the border; the constructor does not call it.
 */
#include "widgets/useravatarview.h"

#include "foundation/log.h"
#include "widgets/controlhelpers.h"
#include "widgets/dialogs.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/imagehelpers.h"
#include "widgets/imageview.h"
#include "widgets/private/iconbutton.h"
#include "widgets/widgetimages.h"

#include <QCheckBox>
#include <QImageReader>

#include <algorithm>

namespace velmora::widgets {

UserAvatarView::UserAvatarView(QWidget* parent)
    : QWidget(parent)
    , m_profileImageView(new ImageView(this))
    , m_deleteButton(makeIconButton(QStringLiteral("delete-icon"), tr("Remove picture"), 28, 24, this))
    , m_editButton(makeIconButton(QStringLiteral("edit-icon"), tr("Change picture"), 28, 24, this))
    , m_addButton(makeIconButton(QStringLiteral("add-picture"), tr("Add picture"), 28, 24, this))
    , m_sendfOffersButton(new QCheckBox(tr("Send me offers"), this))
    , m_pictureChooser([this] { return selectProfilePicture(this); })
{
    m_profileImageView->setImage(namedImage(QStringLiteral("white-circle"), QSize(128, 128)));
    connect(m_addButton, &QAbstractButton::clicked, this, &UserAvatarView::userDidClickAddButton);
    connect(m_editButton, &QAbstractButton::clicked, this, &UserAvatarView::userDidClickEditButton);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &UserAvatarView::userDidClickDeleteButton);
    connect(m_sendfOffersButton, &QAbstractButton::clicked, this, &UserAvatarView::userDidClickSendOffersButton);
    setMinimumSize(120, 150);
}

void UserAvatarView::setupAvatarView()
{
    m_deleteButton->hide();
    m_editButton->hide();
    setTitleColor(m_sendfOffersButton, Qt::white, false);
    m_profileImageView->setCircular(true, 1.0, Qt::white);
}

void UserAvatarView::userDidClickAddButton()
{
    // An empty chooser function would throw when called; it counts as a cancelled choice instead.
    const auto chosen = m_pictureChooser ? m_pictureChooser() : std::nullopt;
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = chosen->first();
    QImageReader reader(path);
    // Turns the picture by the orientation stored in the file, so photos taken sideways come out
    // upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        // An unreadable file changes nothing: the earlier picture and path stay.
        LOG_ERROR(QStringLiteral("UserAvatarView: cannot read the picture %1: %2....").arg(path, reader.errorString()));
        return;
    }
    m_profileImageView->setImage(croppedToSquare(picture));
    m_addButton->hide();
    // Stored before the call, so the delegate already finds the new path in the view.
    profilePicturePath = path;
    if (delegate)
        delegate->userDidChangeProfilePicture(path);
}

void UserAvatarView::userDidClickEditButton()
{
    if (delegate)
        delegate->userDidClickEditProfilePicture();
    // A cancelled choice leaves the earlier picture in place, though the delegate has already
    // heard of the click.
    userDidClickAddButton();
}

void UserAvatarView::userDidClickDeleteButton()
{
    m_profileImageView->setImage(namedImage(QStringLiteral("white-circle"), QSize(128, 128)));
    m_addButton->show();
    profilePicturePath.reset();
    // Hidden here, as otherwise it would stay until the pointer leaves or enters again.
    m_deleteButton->hide();
    if (delegate)
        delegate->userDidChangeProfilePicture(std::nullopt);
}

void UserAvatarView::userDidClickSendOffersButton()
{
    // setChecked does not emit clicked, so ticking the box in code leaves this flag as it was.
    shouldSendOffers = m_sendfOffersButton->isChecked();
}

void UserAvatarView::enterEvent(QEnterEvent* event)
{
    m_editButton->setVisible(editButtonTag != -1);
    m_deleteButton->setVisible(profilePicturePath && !profilePicturePath->isEmpty());
    QWidget::enterEvent(event);
}

void UserAvatarView::leaveEvent(QEvent* event)
{
    m_editButton->hide();
    m_deleteButton->hide();
    QWidget::leaveEvent(event);
}

void UserAvatarView::resizeEvent(QResizeEvent* event)
{
    const int checkHeight = m_sendfOffersButton->sizeHint().height();
    // With a check box 20 high, 200 by 150 leaves min(200, 124) = 124 for the picture, at x = 38;
    // a view too low gives 0 rather than a negative side.
    const int side = std::max(0, std::min(width(), height() - checkHeight - 6));
    const QRect picture((width() - side) / 2, 0, side, side);
    m_profileImageView->setGeometry(picture);
    const QSize button = m_addButton->size();
    m_addButton->move(picture.center() - QPoint(button.width() / 2, button.height() / 2));
    m_editButton->move(picture.right() - button.width(), picture.bottom() - button.height());
    m_deleteButton->move(picture.right() - button.width(), picture.top());
    m_sendfOffersButton->setGeometry(0, picture.bottom() + 6, width(), checkHeight);
    QWidget::resizeEvent(event);
}

}  // namespace velmora::widgets
