/*
 * Shows a short explanation under the button that asked for it, as a popup that a click outside
 * closes. showPopover() sets the text, fits the label and then places the frame, because centring
 * needs the final size. Buttons added to it answer through the completion handler, and marked info
 * buttons can take over from one another in a single click.
 */
#include "ui/shell/infopopover.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {
constexpr int maximumTextWidth = 260;
const char* const explainsProperty = "explainedByInfoPopover";
}  // namespace

InfoPopover& InfoPopover::shared()
{
    // Never deleted, so no widget destructor runs at exit after the QApplication has gone.
    static auto* popover = new InfoPopover;  // lives for the process
    return *popover;
}

// The mark is a dynamic property, which mousePressEvent() reads to tell info buttons from other
// buttons.
void InfoPopover::markAsInfoButton(QAbstractButton* button) { button->setProperty(explainsProperty, true); }

InfoPopover::InfoPopover(QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , infoTextField(new QLabel(this))
{
    setObjectName(QStringLiteral("InfoPopover"));
    // The dark appearance: light text on a dark rounded panel.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#InfoPopover { background: #1E2430; border: 1px solid #4A5568; border-radius: 6px; }"
                                 "#InfoPopover QLabel { color: white; }"));
    // A click outside closes the popover and goes no further; a click on another info button opens that one.
    setAttribute(Qt::WA_NoMouseReplay);
    infoTextField->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(infoTextField);
}

void InfoPopover::fitTextField()
{
    const int natural = infoTextField->fontMetrics().horizontalAdvance(infoTextField->text());
    // Text 100 pixels wide gets a label of 102; text of 400 is held at 260 and wraps. The height
    // is then asked for at that width.
    const int width = std::clamp(natural + 2, 1, maximumTextWidth);
    infoTextField->setFixedWidth(width);
    infoTextField->setFixedHeight(infoTextField->heightForWidth(width));
}

void InfoPopover::showPopover(const QString& text, QWidget* sender, std::function<void(bool)> completion)
{
    infoTextField->setText(text);
    fitTextField();
    m_completionHandler = std::move(completion);
    // A request while the popover shows only closes it; the next one opens it.
    if (isVisible()) {
        close();
        return;
    }
    m_anchor = sender;
    adjustSize();
    if (sender) {
        // Centred under the button it explains, inside the screen.
        const QPoint below = sender->mapToGlobal(QPoint(sender->width() / 2, sender->height()));
        QRect frame(QPoint(below.x() - width() / 2, below.y() + 2), size());
        if (QScreen* screen = QGuiApplication::screenAt(below)) {
            const QRect available = screen->availableGeometry();
            // The right edge is left plus width minus 1, hence the + 1. On a screen from 0 to
            // 1919, a frame 280 wide wanted at 1800 moves to 1640. The max() keeps the upper bound
            // from falling below the lower one, which std::clamp does not allow, so a frame wider
            // than the screen starts at its left edge.
            frame.moveLeft(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() + 1 - frame.width())));
        }
        move(frame.topLeft());
    }
    show();
}

void InfoPopover::mousePressEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        QFrame::mousePressEvent(event);
        return;
    }
    const QPoint at = event->globalPosition().toPoint();
    // Closed before the other button is clicked: a showPopover() from that click would otherwise
    // find the popover visible and just close it.
    close();
    auto* other = qobject_cast<QAbstractButton*>(QApplication::widgetAt(at));
    // The popover's own button is left out, so pressing it again closes the popover without
    // reopening it.
    if (other && other != m_anchor && other->property(explainsProperty).toBool())
        other->click();
}

void InfoPopover::addButton(const QString& text, int tag)
{
    auto* button = new QPushButton(text, this);
    layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, tag] { popoverButtonClicked(tag); });
}

void InfoPopover::popoverButtonClicked(int tag)
{
    close();
    // Tag 0 answers false, any other tag true. A click outside does not come this way, so the
    // handler hears nothing of it.
    if (m_completionHandler)
        m_completionHandler(tag != 0);
}

void InfoPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // A popover made without a parent, as the shared one is, has no window to activate again.
    if (QWidget* active = parentWidget() ? parentWidget()->window() : nullptr)
        active->activateWindow();
}

}  // namespace velmora
