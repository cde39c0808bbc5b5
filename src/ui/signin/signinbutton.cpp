#include "ui/signin/signinbutton.h"

#include "foundation/constants.h"

#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

namespace velmora {

namespace {
const QColor readyColor(0x3D, 0xB8, 0x6A);
const QColor notReadyColor(0xE6, 0xE8, 0xEB);
}  // namespace

QLabel* makeScreenTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    return title;
}

SignInButton::SignInButton(QWidget* parent)
    : widgets::FlatButton(QString(), parent), m_basePointSize(font().pointSizeF())
{
    setMinimumHeight(40);
    setAutoDefault(false);
    setButtonColor(notReadyColor);
    showContinue();
}

void SignInButton::setLine(const QString& text, const QColor& color)
{
    // A long message gets a smaller font rather than being cut off.
    QFont font = this->font();
    if (m_basePointSize > 0)
        font.setPointSizeF(m_basePointSize);
    const auto tooWide = [&] { return QFontMetrics(font).horizontalAdvance(text) > width() - 16; };
    while (m_basePointSize > 0 && width() > 0 && font.pointSizeF() > 7 && tooWide())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    setFont(font);
    setText(text);
    setAccessibleName(text);
    setTitleColor(color);
}

void SignInButton::resizeEvent(QResizeEvent* event)
{
    widgets::FlatButton::resizeEvent(event);
    setLine(text(), titleColor());
}

void SignInButton::showContinue()
{
    m_error = false;
    setLine(QStringLiteral("Continue"), m_ready ? QColor(Qt::white) : QColor(Qt::darkGray));
}

void SignInButton::showError(const QString& message)
{
    m_error = true;
    setReady(false);
    setLine(message, lowValueBarColor());
}

void SignInButton::showDone(const QString& message)
{
    m_error = false;
    setReady(true);
    setLine(message, Qt::white);
}

void SignInButton::setReady(bool ready)
{
    m_ready = ready;
    setButtonColor(ready ? readyColor : notReadyColor);
    if (ready)
        setTitleColor(Qt::white);
    else if (!m_error)
        setTitleColor(Qt::darkGray);
}

}  // namespace velmora
