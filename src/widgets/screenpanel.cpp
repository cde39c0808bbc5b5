#include "widgets/screenpanel.h"

#include "widgets/controlhelpers.h"

#include <QPalette>

#include <algorithm>

namespace velmora::widgets {

QColor ScreenPanel::backgroundColor() { return QColor(0x2B, 0x34, 0x40); }

QColor ScreenPanel::textColor() { return QColor(Qt::white); }

void ScreenPanel::applyPanelLook(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, backgroundColor());
    palette.setColor(QPalette::WindowText, textColor());
    // Buttons are drawn on the panel too (flat ones show only their title): a shade of the panel with the
    // panel's text, so a title reads whether the button is flat or not.
    palette.setColor(QPalette::Button, backgroundColor().lighter(135));
    palette.setColor(QPalette::ButtonText, textColor());
    // Disabled labels and buttons stay readable on the dark colour.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA0, 0xA8, 0xB4));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xA0, 0xA8, 0xB4));
    widget->setPalette(palette);
    useReadablePlaceholders(widget);
    widget->setAutoFillBackground(true);
}

ScreenPanel::ScreenPanel(QWidget* parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("screenPanel"));
    applyPanelLook(this);
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

}  // namespace velmora::widgets

namespace velmora::widgets {

void ScreenPanel::setSizeLimit(QSize size)
{
    size = size.expandedTo(QSize(0, 0));
    if (size == m_sizeLimit)
        return;
    m_sizeLimit = size;
    updateGeometry();
}

QSize ScreenPanel::limited(QSize size) const { return size.boundedTo(m_sizeLimit); }

QSize ScreenPanel::sizeHint() const
{
    return limited(currentWidget() ? currentWidget()->sizeHint() : QStackedWidget::sizeHint());
}

QSize ScreenPanel::minimumSizeHint() const
{
    return limited(currentWidget() ? currentWidget()->minimumSizeHint() : QStackedWidget::minimumSizeHint());
}


}  // namespace velmora::widgets
