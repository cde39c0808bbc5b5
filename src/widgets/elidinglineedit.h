#pragma once
#include <QLineEdit>

namespace velmora::widgets {

// A text field for names: while it is not being edited (it has no focus, or it is read-only), a text too
// long for it is shown from its start, cut at the end with an ellipsis, and the whole text is its tooltip.
class ElidingLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ElidingLineEdit(QWidget* parent = nullptr);

    // Whether the text shown is cut (only while the field is not being edited).
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect textArea() const;
    void updateToolTip();
};

}  // namespace velmora::widgets
