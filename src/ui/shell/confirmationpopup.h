#pragma once
#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

namespace velmora {

// The one confirmation popup of the program, laid over the master window's content: a title, a message
// and two buttons. The team screens show it; the master window keeps it.
class ConfirmationPopup : public QFrame {
    Q_OBJECT
public:
    explicit ConfirmationPopup(QWidget* parent = nullptr);

    // Shows the popup; `done` receives true for the confirm button, false for cancel.
    void ask(const QString& title, const QString& message, const QString& confirmText,
             std::function<void(bool)> done);

private:
    void finish(bool confirmed);

    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_confirm;
    std::function<void(bool)> m_done;
};

}  // namespace velmora
