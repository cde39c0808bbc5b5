#pragma once
// The one confirmation popup of the program, kept by the master window and shown by the team screens
// before a step that cannot be undone. It lies over the caller's area and takes every click there, and
// the area leaves the Tab chain, so nothing under it reacts while it shows. It opens with the keys on its
// cancel button: a further Return keeps what was asked about, the confirming button is one Tab away. The
// arrows move between the two answers and no further (no tab switch while it asks).
// Each showing brings its own texts and its own confirm and cancel steps: nothing of an earlier showing is
// left behind. Answered, it hands the keyboard focus back to where it was before it showed.
#include <QFrame>
#include <QPointer>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace velmora {

struct Confirmation {
    QString message;
    QString confirmTitle;
    QString cancelTitle;
    std::function<void()> confirmed;
    // Runs on the cancel button (and Escape); nothing more happens when it is empty.
    std::function<void()> cancelled = {};
    QString title = {};
    // A name from outside (a member's) for the place where `message` holds %1: shown on one line, shortened
    // with an ellipsis to the message's width, so that the question around it always shows; the whole
    // question is in the message's tooltip and its name for screen readers.
    QString name = {};
};

class ConfirmationPopup : public QFrame {
    Q_OBJECT
public:
    explicit ConfirmationPopup(QWidget* parent = nullptr);
    ~ConfirmationPopup() override;

    // Covers `area` (a widget inside the popup's parent; the whole parent when null) and shows. When `area`
    // hides, the popup goes with it as if cancelled.
    void present(Confirmation confirmation, QWidget* area = nullptr);
    // Hides without running either step.
    void dismiss();
    // Answers as the cancel button does (Escape).
    void cancel();
    bool isShowing() const { return isVisible(); }

    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The question as shown.
    QString message() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cover();
    void showMessage();
    void finish(bool confirmed);
    // While the popup shows, what it covers takes no keys: disabled, it leaves the Tab chain.
    void setCoveredEnabled(bool enabled);

    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
    QPointer<QWidget> m_area;
    QPointer<QWidget> m_focusBefore;
    std::vector<QPointer<QWidget>> m_disabled;
    Confirmation m_current;
};

}  // namespace velmora
