#pragma once
// The main button of the sign-in and registration screens and the screen's one message line beneath it. The
// button always reads "Continue" (dark grey, or white on green when the step is ready); a message goes to the
// line below it, in the low colour, never into the button's label.
#include "widgets/flatbutton.h"
#include "widgets/messagelabel.h"

class QLabel;

namespace velmora {


// The large bold title at the top of the sign-in and registration screens.
QLabel* makeScreenTitle(const QString& text, QWidget* parent);

class SignInButton : public widgets::FlatButton {
    Q_OBJECT
public:
    // The message line gets the same parent; the screen places it under the button.
    explicit SignInButton(QWidget* parent = nullptr);

    // The screen's message: the banner's rule, at most three lines, whole in its tooltip and the log.
    widgets::MessageLabel* messageLine() const { return m_messageLine; }
    // What the screen says now: the message, or "Continue" when there is none.
    QString line() const;

    void showContinue();
    void showError(const QString& message);
    // A confirmation; the button turns green.
    void showDone(const QString& message);
    void setReady(bool ready);
    bool isReady() const { return m_ready; }
    bool showsError() const { return m_error; }

private:
    void showMessage(const QString& message, const QColor& color);
    widgets::MessageLabel* m_messageLine;
    bool m_ready = false;
    bool m_error = false;
};

}  // namespace velmora
