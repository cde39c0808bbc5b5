#include "widgets/private/questionskeepkeys.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace velmora::widgets {

namespace {

bool descendsFrom(const QWindow* window, const QWindow* ancestor)
{
    for (; window; window = window->transientParent())
        if (window == ancestor)
            return true;
    return false;
}

// The waiting window that blocks `window`, as Qt blocks it: an application-modal one blocks every other
// window, a window-modal one the windows it was opened over.
QWindow* blockerOf(const QWindow& window)
{
    const QWidget* waiting = QApplication::activeModalWidget();
    QWindow* blocker = waiting ? waiting->windowHandle() : nullptr;
    if (!blocker || descendsFrom(&window, blocker))
        return nullptr;  // the waiting window itself, or a menu or window of its own
    if (blocker->modality() == Qt::ApplicationModal || descendsFrom(blocker->transientParent(), &window))
        return blocker;
    return nullptr;
}

}  // namespace

QuestionsKeepKeys::QuestionsKeepKeys(QObject* parent) : QObject(parent)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* now) {
        if (QWindow* blocker = now ? blockerOf(*now) : nullptr)
            blocker->requestActivate();
    });
}

}  // namespace velmora::widgets
