#include "widgets/private/clickskeepkeysoncontrols.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace velmora::widgets {

ClicksKeepKeysOnControls::ClicksKeepKeysOnControls(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool byClick = std::exchange(m_clickMovesKeys, false);
        // Only what takes the keys on a click alone, outside the Tab chain: a control that holds others (a
        // list with its editor) takes them as any control does.
        const bool holder = now && now->focusPolicy() == Qt::ClickFocus;
        m_takenFrom = byClick && holder && old && now->isAncestorOf(old) ? old : nullptr;
    });
}

bool ClicksKeepKeysOnControls::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        m_clickMovesKeys = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    // Qt gives the keys on a click, and again on the double-click a quick second click makes, before it hands
    // either on: by then the change is complete.
    const bool click = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (!click || !m_takenFrom)
        return false;
    QWidget* control = std::exchange(m_takenFrom, nullptr);
    if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::MouseFocusReason);
    return false;
}

}  // namespace velmora::widgets
