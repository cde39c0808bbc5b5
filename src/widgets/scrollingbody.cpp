#include "widgets/scrollingbody.h"

#include "widgets/controlhelpers.h"

#include <QEvent>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora::widgets {

namespace {

// The screen's content. Where its lines wrap, a scroll area would make it as tall as it would like to be at
// the width it gets, and scroll where the screen had room enough: it is as tall as it needs to be instead.
class Body : public QWidget {
public:
    int heightForWidth(int) const override { return minimumSizeHint().height(); }
};

// Asks for the whole body, as the screen did before it scrolled: where the window has the room, it is sized
// and looks as before (a plain scroll area asks for a size bounded by its font, and for almost nothing as its
// minimum). A short screen gives it less than its minimum, and the body scrolls; the width keeps room for the
// scroll bar, so that nothing is cut at the side then.
class BodyScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override { return framed(widget() ? widget()->sizeHint() : QSize(0, 0)); }

    QSize minimumSizeHint() const override
    {
        const QSize body = widget() ? widget()->minimumSizeHint() : QSize(0, 0);
        return framed(body + QSize(verticalScrollBar()->sizeHint().width(), 0));
    }

protected:
    // What the body asks for changes with what it shows: the screen's layout hears of it (a plain scroll area
    // keeps it to itself, and the screen would go on asking for the body's size of before).
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QSize framed(QSize size) const { return size + QSize(2 * frameWidth(), 2 * frameWidth()); }
};

}  // namespace

QScrollArea* scrollBodyWhenShort(QWidget* screen)
{
    // Moving the widgets one by one into the body rebuilds their Tab chain in the order they move: the
    // screen's own order is taken first and given back after.
    QList<QWidget*> tabOrder;
    for (QWidget* next = screen->nextInFocusChain(); next && next != screen; next = next->nextInFocusChain())
        if (screen->isAncestorOf(next))
            tabOrder.append(next);

    auto* body = new Body;
    body->setObjectName(screen->objectName() + QStringLiteral("Body"));
    if (screen->layout())
        body->setLayout(screen->layout());  // takes the layout's widgets along

    auto* area = new BodyScrollArea(screen);
    area->setObjectName(screen->objectName() + QStringLiteral("Scroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(body);
    // The screen paints its background; the area and the body show it through.
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    passFocusToContents(area);
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);

    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return area;
}

}  // namespace velmora::widgets
