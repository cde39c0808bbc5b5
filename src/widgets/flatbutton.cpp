#include "widgets/flatbutton.h"

#include "widgets/focusring.h"
#include "widgets/readablecolour.h"

#include <QPainter>

#include <algorithm>

namespace velmora::widgets {

FlatButton::FlatButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void FlatButton::setButtonColor(const QColor& color)
{
    m_buttonColor = color;
    update();
}

void FlatButton::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    update();
}

void FlatButton::setCornerRadius(double radius)
{
    m_cornerRadius = std::max(0.0, radius);
    update();
}

QSize FlatButton::sizeHint() const
{
    const QSize title = fontMetrics().size(Qt::TextSingleLine, text());
    return QSize(title.width() + 24, std::max(title.height() + 12, 28));
}

void FlatButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Title and fill keep their colours' meaning, in shades that let the title read: the title's shade
    // first, the fill's where no shade of the title is enough.
    const QColor title = readableShade(m_titleColor, m_buttonColor);
    QColor fill = readableShade(m_buttonColor, title);
    if (!isEnabled())
        fill.setAlphaF(0.5);
    else if (isDown())
        fill = fill.darker(115);
    else if (underMouse())
        fill = fill.lighter(108);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.setPen(title);
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus())
        paintFocusRingInside(painter, QRectF(rect()), m_cornerRadius, fill);
}

}  // namespace velmora::widgets
