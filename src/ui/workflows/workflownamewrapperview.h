#pragma once
// The frame around a card's name row: a white border and the delete-workflow button while the pointer is
// over it, the button also while the name or the button has the keyboard (never a delete button on the card
// that starts a new workflow).
#include <QFrame>

class QLineEdit;
class QToolButton;

namespace velmora {

class WorkflowNameWrapperView : public QFrame {
    Q_OBJECT
public:
    explicit WorkflowNameWrapperView(QWidget* parent = nullptr);

    QToolButton* deleteWorkflowButton() const { return m_deleteWorkflowButton; }
    bool isItAddNewWorkflowView = false;
    QLineEdit* nameTextField = nullptr;

    bool isHighlighted() const { return m_highlighted; }
    // The name field: the delete button shows while it has the keyboard.
    void watchFocusOf(QWidget* field);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHighlighted(bool highlighted);

    QToolButton* m_deleteWorkflowButton;
    bool m_highlighted = false;
};

}  // namespace velmora
