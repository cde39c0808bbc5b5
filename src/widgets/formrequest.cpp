#include "widgets/formrequest.h"

#include "widgets/presskeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace velmora::widgets {

FormRequest::FormRequest(QObject* parent, std::initializer_list<QWidget*> senders)
    : QObject(parent), m_senders(senders.begin(), senders.end())
{
    // On the application: a Return on a focused button is acted on there, before the button's own filters.
    if (!m_senders.empty())
        qApp->installEventFilter(this);
}

bool FormRequest::start()
{
    if (m_running)
        return false;
    m_running = true;
    m_sentBy = std::exchange(m_lastReturn, 0);
    return true;
}

bool FormRequest::isSender(const QObject* watched) const
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && std::any_of(m_senders.begin(), m_senders.end(), [widget](const QPointer<QWidget>& sender) {
               return sender && (sender == widget || sender->isAncestorOf(widget));
           });
}

bool FormRequest::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isReturnPress(*static_cast<QKeyEvent*>(event)) || !isSender(watched))
        return false;
    if (m_running)
        return true;
    const quint64 at = static_cast<QKeyEvent*>(event)->timestamp();
    if (at != 0 && m_sentBy != 0 && at > m_sentBy && at - m_sentBy < quint64(samePressInterval())) {
        m_sentBy = at;  // each press of the burst holds it on for one more interval
        return true;
    }
    m_lastReturn = at;
    return false;
}

}  // namespace velmora::widgets
