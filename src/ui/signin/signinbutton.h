#pragma once
// The main button of the sign-in and registration screens. Its title is the screen's one message line:
// "Continue" in dark grey, or a message in the low colour; green with white text when the step is ready.
#include "widgets/flatbutton.h"

class QLabel;

namespace velmora {

// The large bold title at the top of the sign-in and registration screens.
QLabel* makeScreenTitle(const QString& text, QWidget* parent);

class SignInButton : public widgets::FlatButton {
    Q_OBJECT
public:
    explicit SignInButton(QWidget* parent = nullptr);

    void showContinue();
    void showError(const QString& message);
    // A confirmation in white on the green button.
    void showDone(const QString& message);
    void setReady(bool ready);
    bool isReady() const { return m_ready; }
    bool showsError() const { return m_error; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setLine(const QString& text, const QColor& color);
    double m_basePointSize;
    bool m_ready = false;
    bool m_error = false;
};

}  // namespace velmora
