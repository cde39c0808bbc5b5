/*
 * Keeps the Continue button and the message line beneath it in step. showContinue(), showError()
 * and showDone() all pass their text through showMessage(), while setReady() changes only the
 * ready flag and the button's colours. Readiness is kept apart from the message, so clearing the
 * line does not alter whether the step is ready.
 */
#include "ui/signin/signinbutton.h"

#include "foundation/constants.h"
#include "widgets/readablecolour.h"
#include "widgets/screenpanel.h"

#include <QLabel>

namespace velmora {

namespace {
const QColor readyColor(0x3D, 0xB8, 0x6A);
const QColor notReadyColor(0xE6, 0xE8, 0xEB);
const QString continueTitle = QStringLiteral("Continue");
}  // namespace

QLabel* makeScreenTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    QFont font = title->font();
    // Relative to the font the label already has: 10 pt becomes 16 pt.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    return title;
}

SignInButton::SignInButton(QWidget* parent)
    : widgets::FlatButton(continueTitle, parent), m_messageLine(new widgets::MessageLabel(QStringLiteral("Sign-in screen"), parent))
{
    setMinimumHeight(40);
    setAutoDefault(false);
    setAccessibleName(continueTitle);
    setButtonColor(notReadyColor);
    m_messageLine->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Room for one line even while empty, so that a message does not move what is below it.
    m_messageLine->setMinimumHeight(m_messageLine->fontMetrics().height());
    showContinue();
}

QString SignInButton::line() const
{
    // An error with empty text gives an empty string; an empty line reads as "Continue" only when
    // no error is set.
    return m_messageLine->text().isEmpty() && !m_error ? continueTitle : m_messageLine->text();
}

void SignInButton::showMessage(const QString& message, const QColor& color)
{
    // The line stands on the screen's dark panel: a red or grey that cannot be read there is shaded lighter.
    QPalette colours = m_messageLine->palette();
    colours.setColor(QPalette::WindowText, widgets::readableShade(color, widgets::ScreenPanel::backgroundColor()));
    m_messageLine->setPalette(colours);
    m_messageLine->say(message);
    setAccessibleDescription(message);
}

void SignInButton::showContinue()
{
    m_error = false;
    showMessage(QString(), Qt::darkGray);
    // m_ready stays as it was, so a caller that starts a step afresh calls setReady(false) as
    // well.
    setTitleColor(m_ready ? QColor(Qt::white) : QColor(Qt::darkGray));
}

void SignInButton::showError(const QString& message)
{
    m_error = true;
    // An error also withdraws readiness: isReady() stays false until setReady(true) or showDone().
    setReady(false);
    showMessage(message, lowValueBarColor());
}

void SignInButton::showDone(const QString& message)
{
    m_error = false;
    setReady(true);
    showMessage(message, Qt::darkGray);
}

void SignInButton::setReady(bool ready)
{
    m_ready = ready;
    setButtonColor(ready ? readyColor : notReadyColor);
    setTitleColor(ready ? QColor(Qt::white) : QColor(Qt::darkGray));
}

}  // namespace velmora
