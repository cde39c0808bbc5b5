#pragma once
#include <QString>

class QWidget;

namespace velmora::widgets {

class HoverableImageButton;

// A flat, square button showing one of our named images: the small edit, save, add and delete buttons.
HoverableImageButton* makeIconButton(const QString& imageName, const QString& toolTip, int side, int iconSide,
                                  QWidget* parent = nullptr);

}  // namespace velmora::widgets
