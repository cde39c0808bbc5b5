#pragma once
#include <QLineEdit>

namespace velmora::widgets {

// A text field whose whole text is selected when the user clicks into it.
class SelectAllTextOnMouseDownTextField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace velmora::widgets
