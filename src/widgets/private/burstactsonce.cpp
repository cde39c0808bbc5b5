/*
 * Drops the later presses of a quick burst once something has opened since it began, or when they
 * would land on another widget than the first did. The event filter sends keys to dropsKey() and
 * window-level mouse events to dropsClick(); both end in isRestOfBurst(), which keeps the single
 * burst that keys and clicks share. Returning true from the filter stops the event there.
 */
#include "widgets/private/burstactsonce.h"

#include "foundation/clock.h"
#include "widgets/presskeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace velmora::widgets {

namespace {

// The widget a press at `global` on `window` goes to: the open popup's when one is open, as Qt passes it.
QWidget* widgetUnder(const QWindow& window, QPointF global)
{
    QWidget* top = QApplication::activePopupWidget();
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (!top) {
        const auto shown = std::find_if(windows.begin(), windows.end(),
                                        [&window](const QWidget* candidate) { return candidate->windowHandle() == &window; });
        top = shown != windows.end() ? *shown : nullptr;
    }
    if (!top)
        return nullptr;
    QWidget* under = top->childAt(top->mapFromGlobal(global.toPoint()));
    return under ? under : top;
}

bool isToolTip(const QObject* watched)
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->windowType() == Qt::ToolTip;
}

bool isNear(QPointF a, QPointF b)
{
    // The distance is the sum of both axes: 3 across and 4 down make 7, which is too far when the
    // setting is 5.
    return (a - b).manhattanLength() <= std::max(1, QGuiApplication::styleHints()->mouseDoubleClickDistance());
}

}  // namespace

BurstActsOnce::BurstActsOnce(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

bool BurstActsOnce::eventFilter(QObject* watched, QEvent* event)
{
    // This stands before the spontaneous() test because a window or widget shown by the program
    // itself sends a Show event that is not spontaneous.
    if (event->type() == QEvent::Show && m_burst && !isToolTip(watched))
        m_burst->opened = true;
    // A key is offered as a shortcut first, where it goes: a dropdown's list takes Return there already.
    if (event->type() == QEvent::ShortcutOverride)
        return dropsKey(watched, *static_cast<QKeyEvent*>(event));
    if (!event->spontaneous())
        return false;
    // Clicks are judged at the window, before Qt picks the widget below the pointer, so a dropped
    // one reaches no widget.
    if (auto* window = qobject_cast<QWindow*>(watched))
        return dropsClick(*window, *event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (event->type() == QEvent::MouseButtonPress && m_burst && !m_burst->spot)
        m_burst.reset();  // the user points: what the keys did before is over
    if (event->type() != QEvent::KeyPress)
        return false;
    return dropsKey(watched, *static_cast<QKeyEvent*>(event));
}

bool BurstActsOnce::dropsKey(QObject* watched, QKeyEvent& key)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // An ignored key is passed on to the parents and comes through this filter again each time.
    // Only its first receiver is judged, otherwise a parent would look like a new target.
    if (!widget || !getsKeysFirst(*widget))
        return false;
    const bool offered = key.type() == QEvent::ShortcutOverride;
    // The press that follows its offer is judged once, at the offer.
    if (!offered && m_offered && m_offered->key == key.key() && m_offered->shownAt == key.timestamp())
        return std::exchange(m_offered, std::nullopt)->dropped;
    const bool drop = isRestOfKeyBurst(*widget, key);
    m_offered.reset();
    if (offered) {
        // The verdict is kept for the KeyPress that follows. Judged afresh, that press would come
        // right after its own offer and be taken for the second press of a burst.
        m_offered = OfferedKey{key.key(), key.timestamp(), drop};
        if (drop)
            key.accept();  // no shortcut acts on it either
    }
    return drop;
}

bool BurstActsOnce::dropsClick(QWindow& window, const QEvent& event)
{
    const auto type = event.type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    if (type == QEvent::MouseButtonPress) {
        const bool drop = isRestOfClickBurst(window, mouse);
        // Kept per button, so that a dropped left press does not swallow the release of the right
        // button.
        m_dropping.setFlag(mouse.button(), drop);
        return drop;
    }
    // A double click or release shares the fate of the button's last press, so a widget gets no
    // release for a press it never saw. The release then clears the flag.
    const bool dropping = m_dropping.testFlag(mouse.button());
    if (type == QEvent::MouseButtonRelease)
        m_dropping.setFlag(mouse.button(), false);
    return dropping;
}

bool BurstActsOnce::isRestOfKeyBurst(QWidget& receiver, const QKeyEvent& key)
{
    if (isModifierKey(key.key()) || key.isAutoRepeat())
        return false;  // a held key is for the handling of held keys
    // Space in an editable text is typing and ends the burst like a letter; Return there is still
    // judged as a press.
    if (!isButtonPress(key) || (key.key() == Qt::Key_Space && isEditableText(receiver))) {
        m_burst.reset();  // typing, Tab, an arrow: the user moves on
        return false;
    }
    return isRestOfBurst(&receiver, std::nullopt, key.timestamp());
}

bool BurstActsOnce::isRestOfClickBurst(QWindow& window, const QMouseEvent& press)
{
    const QPointF spot = press.globalPosition();
    return isRestOfBurst(widgetUnder(window, spot), spot, press.timestamp());
}

bool BurstActsOnce::isRestOfBurst(QWidget* target, std::optional<QPointF> spot, quint64 shownAt)
{
    const double now = m_clock.monotonicNow();
    const auto interval = samePressInterval();
    // A key never continues a burst of clicks, nor a click one of keys: both must have a spot or
    // both lack one.
    bool continues = m_burst && m_burst->spot.has_value() == spot.has_value()
                     && (!spot || isNear(*spot, *m_burst->spot));
    // Event times are preferred since they do not depend on how late the program handles the
    // input; the clock, in seconds, serves when either is 0. With an interval of 400, times 10000
    // and 10300 continue the burst, while 10400 begins a new one. An earlier time wraps to a huge
    // unsigned difference and begins a new one too.
    if (continues)
        continues = shownAt != 0 && m_burst->shownAt != 0 ? shownAt - m_burst->shownAt < quint64(interval)
                                                          : (now - m_burst->at) * 1000.0 < interval;
    if (!continues) {
        m_burst = Burst{target, spot, now, shownAt, false};
        return false;
    }
    // The time moves on with each press while the origin and the opened mark stay, so a steady run
    // remains one burst however long it lasts.
    m_burst->at = now;
    m_burst->shownAt = shownAt;
    // Quick presses on the same widget all pass as long as nothing opens.
    return m_burst->opened || m_burst->origin != target;
}

}  // namespace velmora::widgets
