#include "widgets/focusmarkstyle.h"

#include "widgets/focusring.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace velmora::widgets {

namespace {

bool hasFocus(const QStyleOption* option) { return option && (option->state & QStyle::State_HasFocus); }

// The screens give their panels' colour to the palette of everything on them.
void ringRound(QPainter* painter, const QStyleOption& option)
{
    paintFocusRingInside(*painter, QRectF(option.rect), 4, option.palette.color(QPalette::Window));
}

// The same option without the focus: the platform's style then draws no mark of its own.
template <class Option>
Option unfocused(const Option& option)
{
    Option copy = option;
    copy.state &= ~(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
    return copy;
}

}  // namespace

void FocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (element == PE_FrameFocusRect) {
        if (hasFocus(option) || (widget && widget->hasFocus()))
            ringRound(painter, *option);
        return;
    }
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_FrameLineEdit && frame && hasFocus(option)) {
        const QStyleOptionFrame plain = unfocused(*frame);
        QProxyStyle::drawPrimitive(element, &plain, painter, widget);
        ringRound(painter, *option);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // The platform's style marks a flat button with nothing, and a check box round its title only: every
    // button and box gets the ring round all of it.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const bool ringed = element == CE_PushButton || element == CE_CheckBox || element == CE_RadioButton;
    if (!ringed || !button || !hasFocus(option)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QStyleOptionButton plain = unfocused(*button);
    QProxyStyle::drawControl(element, &plain, painter, widget);
    ringRound(painter, *option);
}

void installFocusMarks() { QApplication::setStyle(new FocusMarkStyle); }

}  // namespace velmora::widgets
