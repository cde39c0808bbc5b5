#pragma once
// The program's style: the platform's, except that a control holding the keyboard focus always shows the
// program's focus ring, however the focus came (Tab, a click, or the program moving it), and also on flat
// buttons and buttons with a style sheet, where the platform's style shows a faint mark or none.
// Controls that paint themselves draw the same ring (widgets/focusring.h).
#include <QProxyStyle>

namespace velmora::widgets {

class FocusMarkStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Makes FocusMarkStyle the application's style; called once, before the first window is made.
void installFocusMarks();

}  // namespace velmora::widgets
