/*
 * Builds a flat, fixed-size square button from a named icon, with the tooltip doubling as its
 * accessible name.
 */
#include "widgets/private/iconbutton.h"

#include "widgets/hoverableimagebutton.h"
#include "widgets/widgetimages.h"

namespace velmora::widgets {

HoverableImageButton* makeIconButton(const QString& imageName, const QString& toolTip, int side, int iconSide,
                                  QWidget* parent)
{
    // With a parent the button is deleted along with it; without one the caller has to own it.
    auto* button = new HoverableImageButton(parent);
    button->setImage(namedIcon(imageName));
    button->setFlat(true);
    button->setFixedSize(side, side);
    button->setIconSize(QSize(iconSide, iconSide));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);  // the picture alone says nothing to a screen reader
    return button;
}

}  // namespace velmora::widgets
