/*
 * Dims one area of a window and keeps input from it without disabling any widget. The veil is a
 * sibling of the area, so while shown it copies the area's geometry whenever the area moves,
 * resizes, shows or hides. setShown() switches the animation and an application-wide event filter
 * together, and the filter uses covers() to decide which keys and clicks to swallow. covers() and
 * paintEvent() both ask usableExit() for the one exempt button, so the hole in the veil matches
 * what still works.
 */
#include "ui/teams/arealoader.h"

#include "widgets/materialprogress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace velmora {

namespace {
constexpr const char* exitProperty = "teamScreenExit";
constexpr int rainbowSize = 40;

bool isMouseInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
}  // namespace

AreaLoader::AreaLoader(QWidget* area) : QWidget(area->parentWidget()), m_area(area), m_rainbow(new widgets::Rainbow(this))
{
    setObjectName(QStringLiteral("teamsLoader"));
    setFocusPolicy(Qt::NoFocus);
    // Clicks go through the veil to the widget under it, where the filter decides, as for keys.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rainbow->setFixedSize(rainbowSize, rainbowSize);
    m_rainbow->setFocusPolicy(Qt::NoFocus);
    hide();
    m_area->installEventFilter(this);
}

AreaLoader::~AreaLoader() { setShown(false); }

void AreaLoader::markExit(QAbstractButton* exit) { exit->setProperty(exitProperty, true); }

void AreaLoader::setShown(bool shown)
{
    // Calls do not nest: one setShown(false) ends any number of setShown(true). A repeated call
    // changes nothing, so the application filter keeps its place among other filters.
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_rainbow->setAnimate(shown);
    if (shown)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    followArea();
}

// The screen on top is the last shown child of the area: the team screens lie over the content, raised.
QAbstractButton* AreaLoader::usableExit() const
{
    if (!m_area)
        return nullptr;
    const QObjectList& children = m_area->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* widget = qobject_cast<QWidget*>(*it);
        // isHidden() asks for the child's own state, so a screen counts as shown even while its
        // window is not on screen yet.
        if (!widget || widget->isWindow() || widget->isHidden())
            continue;
        for (QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
            if (button->property(exitProperty).toBool() && button->isVisible())
                return button;
        }
        // The topmost shown child decides alone. A marked button in a screen further down is not
        // offered, because that screen is itself covered.
        return nullptr;
    }
    return nullptr;
}

bool AreaLoader::covers(const QWidget* widget) const
{
    if (!m_shown || !m_area || !widget || (widget != m_area && !m_area->isAncestorOf(widget)))
        return false;
    const QAbstractButton* exit = usableExit();
    return !(exit && (widget == exit || exit->isAncestorOf(widget)));
}

QWidget* AreaLoader::nextUsable(QWidget* from, bool forward) const
{
    QWidget* candidate = from;
    for (int steps = 0; steps < 10000; ++steps) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == from)
            return nullptr;
        // A widget with a focus proxy is passed over: setFocus() would hand the keys to the proxy,
        // about which covers() was not asked.
        if (candidate->window() == from->window() && (candidate->focusPolicy() & Qt::TabFocus)
            && !candidate->focusProxy() && candidate->isVisible() && candidate->isEnabled() && !covers(candidate))
            return candidate;
    }
    return nullptr;
}

void AreaLoader::followArea()
{
    if (!m_area)
        return;
    setGeometry(m_area->geometry());
    m_rainbow->move((width() - rainbowSize) / 2, (height() - rainbowSize) / 2);
    setVisible(m_shown && !m_area->isHidden());
    if (isVisible()) {
        raise();
        update();
    }
}

bool AreaLoader::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_area) {
        if (m_shown && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide))
            followArea();
        return QWidget::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Other windows keep their input, even though the filter sees the events of the whole
    // application.
    if (!m_shown || !widget || !m_area || widget->window() != m_area->window())
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // Tab never reaches what the loader covers, wherever the keys are.
            const bool forward = key == Qt::Key_Tab && !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier);
            if (QWidget* next = nextUsable(widget, forward))
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // Swallowed even when no usable control was found; otherwise Qt would move the focus
            // along its own chain, into the covered area.
            return true;
        }
        // Escape is the window's (it closes it), not the covered control's.
        if (key == Qt::Key_Escape)
            return QWidget::eventFilter(watched, event);
    }
    // ShortcutOverride belongs here too: Qt sends it to the focus widget before running a
    // shortcut, and once accepted the key comes as a plain press, which is swallowed in turn.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride || isMouseInput(type))
        && covers(widget)) {
        // Returning true alone is not enough: Qt offers a key or mouse event that is left ignored
        // to the parent widget next.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AreaLoader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Area coordinates serve for the veil as well, because followArea() gives both the same origin
    // and size.
    QRegion veiled(rect());
    // The exit shows through the veil: it is what stays usable.
    if (QAbstractButton* exit = usableExit())
        veiled -= QRect(exit->mapTo(m_area, QPoint(0, 0)), exit->size());
    painter.setClipRegion(veiled);
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
}

}  // namespace velmora
