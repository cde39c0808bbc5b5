/*
 * Swaps a push button's icon between normal, alternate and hover images. Setters, toggling and
 * pointer events change the stored images or the checked state, and showCurrentImage() then picks
 * the icon. The hover image overwrites m_image itself, so leaveEvent() depends on the copies that
 * rememberOriginalImages() took earlier.
 */
#include "widgets/hoverableimagebutton.h"

namespace velmora::widgets {

HoverableImageButton::HoverableImageButton(QWidget* parent)
    : HoverableImageButton(QString(), parent)
{
}

HoverableImageButton::HoverableImageButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::toggled, this, &HoverableImageButton::showCurrentImage);
}

void HoverableImageButton::setImage(const QIcon& image)
{
    m_image = image;
    showCurrentImage();
}

void HoverableImageButton::setAlternateImage(const QIcon& image)
{
    m_alternateImage = image;
    showCurrentImage();
}

void HoverableImageButton::rememberOriginalImages()
{
    m_remembered = true;
    // A null image is stored as no value, so leaveEvent() then keeps whatever image is current
    // instead of blanking it.
    originalImage = m_image.isNull() ? std::nullopt : std::optional<QIcon>(m_image);
    originalAlternateImage = m_alternateImage.isNull() ? std::nullopt : std::optional<QIcon>(m_alternateImage);
}

void HoverableImageButton::setShowHandCursor(bool show)
{
    m_showHandCursor = show;
    if (show)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void HoverableImageButton::showEvent(QShowEvent* event)
{
    // Only the first show takes the copies; on later shows m_image might hold the hover image.
    if (!m_remembered)
        rememberOriginalImages();
    QPushButton::showEvent(event);
}

void HoverableImageButton::enterEvent(QEnterEvent* event)
{
    // Checked buttons skip the hover image, so m_image stays as it was.
    if (m_hoverImage && !isChecked())
        setImage(*m_hoverImage);
    QPushButton::enterEvent(event);
}

void HoverableImageButton::leaveEvent(QEvent* event)
{
    if (originalImage)
        m_image = *originalImage;
    if (originalAlternateImage)
        m_alternateImage = *originalAlternateImage;
    showCurrentImage();
    QPushButton::leaveEvent(event);
}

void HoverableImageButton::showCurrentImage()
{
    // Without an alternate image, a checked button keeps the normal one.
    setIcon(isChecked() && !m_alternateImage.isNull() ? m_alternateImage : m_image);
}

}  // namespace velmora::widgets
