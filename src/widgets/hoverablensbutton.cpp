/*
 * Gives a push button a hover image, an alternate image for the checked state and a hand cursor.
 * Each change ends in showCurrentImage(), the one place that sets the icon. Hovering replaces
 * m_image, and leaving restores it from the copies made at the first show or by an explicit
 * rememberOriginalImages().
 */
#include "widgets/hoverablensbutton.h"

namespace velmora::widgets {

HoverableNSButton::HoverableNSButton(QWidget* parent)
    : HoverableNSButton(QString(), parent)
{
}

HoverableNSButton::HoverableNSButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    setCursor(Qt::PointingHandCursor);
    // Catches setChecked() from code as well as clicks, so the icon follows the checked state
    // either way.
    connect(this, &QAbstractButton::toggled, this, &HoverableNSButton::showCurrentImage);
}

void HoverableNSButton::setImage(const QIcon& image)
{
    m_image = image;
    showCurrentImage();
}

void HoverableNSButton::setAlternateImage(const QIcon& image)
{
    m_alternateImage = image;
    showCurrentImage();
}

void HoverableNSButton::rememberOriginalImages()
{
    // Also set by an explicit call before the first show, which keeps showEvent() from replacing
    // those copies.
    m_remembered = true;
    originalImage = m_image.isNull() ? std::nullopt : std::optional<QIcon>(m_image);
    originalAlternateImage = m_alternateImage.isNull() ? std::nullopt : std::optional<QIcon>(m_alternateImage);
}

void HoverableNSButton::setShowHandCursor(bool show)
{
    m_showHandCursor = show;
    if (show)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void HoverableNSButton::showEvent(QShowEvent* event)
{
    if (!m_remembered)
        rememberOriginalImages();
    QPushButton::showEvent(event);
}

void HoverableNSButton::enterEvent(QEnterEvent* event)
{
    if (m_hoverImage && !isChecked())
        setImage(*m_hoverImage);
    QPushButton::enterEvent(event);
}

void HoverableNSButton::leaveEvent(QEvent* event)
{
    // Assigned directly and not through setImage(), so that both images are back before the single
    // icon update below.
    if (originalImage)
        m_image = *originalImage;
    if (originalAlternateImage)
        m_alternateImage = *originalAlternateImage;
    showCurrentImage();
    QPushButton::leaveEvent(event);
}

void HoverableNSButton::showCurrentImage()
{
    setIcon(isChecked() && !m_alternateImage.isNull() ? m_alternateImage : m_image);
}

}  // namespace velmora::widgets
