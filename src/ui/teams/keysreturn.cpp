#include "ui/teams/keysreturn.h"

#include "widgets/controlhelpers.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

#include <utility>

namespace velmora {

namespace {
bool shows(const QWidget* control) { return control && control->isVisible() && control->isEnabled(); }
}  // namespace

KeysReturn::KeysReturn(std::function<QWidget*()> firstControl, QObject* parent)
    : QObject(parent), m_firstControl(std::move(firstControl))
{
}

KeysReturn::Opener KeysReturn::Opener::of(QWidget* control)
{
    if (!control)
        return {};
    return {control, QString::fromLatin1(control->metaObject()->className()), control->objectName(),
            control->accessibleName()};
}

void KeysReturn::giveTo(const Opener& opener, QWidget* area)
{
    stop();
    m_area = area;
    m_opener = opener;
    m_keeping = true;
    qApp->installEventFilter(this);
    m_focusChanges = connect(qApp, &QApplication::focusChanged, this,
                             [this](QWidget*, QWidget* now) { focusChanged(now); });
    place();
}

void KeysReturn::stop()
{
    if (!m_keeping)
        return;
    m_keeping = false;
    qApp->removeEventFilter(this);
    disconnect(m_focusChanges);
    m_opener = {};
    m_placed = nullptr;
}

QWidget* KeysReturn::target() const
{
    if (shows(m_opener.control))
        return m_opener.control;
    if (QWidget* again = openerMadeAnew())
        return again;
    QWidget* first = m_firstControl ? m_firstControl() : nullptr;
    return shows(first) ? first : nullptr;
}

// The team list makes its team buttons anew: the new one of the same class and names.
QWidget* KeysReturn::openerMadeAnew() const
{
    if (!m_area || (m_opener.objectName.isEmpty() && m_opener.name.isEmpty()))
        return nullptr;
    for (QWidget* control : m_area->findChildren<QWidget*>()) {
        if (control != m_opener.control && shows(control) && control->objectName() == m_opener.objectName
            && control->accessibleName() == m_opener.name
            && QLatin1String(control->metaObject()->className()) == m_opener.className)
            return control;
    }
    return nullptr;
}

void KeysReturn::place()
{
    if (!m_keeping)
        return;
    // The user went to another tab, or the window went: the keys stay where they are now.
    if (!m_area || !m_area->isVisible()) {
        stop();
        return;
    }
    QWidget* control = target();
    if (!control)
        return;
    const QScopedValueRollback placing(m_placing, true);
    widgets::focusIfShown(control);
    // A screen passes the keys on to its first field.
    m_placed = control->window()->focusWidget();
}

void KeysReturn::placeSoon()
{
    // Once the team list that hid the control is shown in full.
    if (std::exchange(m_placeSoon, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placeSoon = false;
            place();
        },
        Qt::QueuedConnection);
}

void KeysReturn::focusChanged(QWidget* now)
{
    // The user acts by a key or a button, and that ended the keeping first: this move is the program's.
    if (m_keeping && !m_placing && now != m_placed)
        placeSoon();
}

bool KeysReturn::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        stop();
        break;
    case QEvent::Show:
        // The team buttons made anew, or the requests button shown again once the statistics say there are
        // requests.
        if (m_keeping && m_area && watched->isWidgetType() && m_area->isAncestorOf(static_cast<QWidget*>(watched)))
            placeSoon();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora
