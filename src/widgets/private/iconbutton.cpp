#include "widgets/private/iconbutton.h"

#include "widgets/hoverablensbutton.h"
#include "widgets/widgetimages.h"

namespace velmora::widgets {

HoverableNSButton* makeIconButton(const QString& imageName, const QString& toolTip, int side, int iconSide,
                                  QWidget* parent)
{
    auto* button = new HoverableNSButton(parent);
    button->setImage(namedIcon(imageName));
    button->setFlat(true);
    button->setFixedSize(side, side);
    button->setIconSize(QSize(iconSide, iconSide));
    button->setToolTip(toolTip);
    return button;
}

}  // namespace velmora::widgets
