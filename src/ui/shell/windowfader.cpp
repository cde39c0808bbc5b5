#include "ui/shell/windowfader.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace velmora::WindowFader {

namespace {
constexpr int fadeMilliseconds = 100;
const char* const animationName = "velmoraFade";
}  // namespace

void fadeWindow(QWidget* window, double from, double to)
{
    if (!window)
        return;
    if (auto* running = window->findChild<QPropertyAnimation*>(QLatin1String(animationName), Qt::FindDirectChildrenOnly)) {
        running->stop();
        running->setObjectName(QString());  // until it is deleted, the window's fade is the new one
        running->deleteLater();
    }
    window->setWindowOpacity(from);
    window->show();
    window->raise();
    // Only a window that appears takes the focus: one fading away mostly does so because the user went to
    // another window, which must keep it.
    if (to > 0.0)
        window->activateWindow();
    auto* animation = new QPropertyAnimation(window, "windowOpacity", window);
    animation->setObjectName(QLatin1String(animationName));
    animation->setDuration(fadeMilliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QPointer<QWidget> target(window);
    QObject::connect(animation, &QPropertyAnimation::finished, window, [target, to] {
        if (target && to <= 0.0)
            target->hide();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool isShown(const QWidget* window)
{
    if (!window || !window->isVisible())
        return false;
    const auto* running =
        window->findChild<QPropertyAnimation*>(QLatin1String(animationName), Qt::FindDirectChildrenOnly);
    if (running && running->state() == QAbstractAnimation::Running)
        return running->endValue().toDouble() > 0.0;
    return window->windowOpacity() > 0.0;
}

void fadeInWindow(QWidget* window) { fadeWindow(window, 0.0, 1.0); }
void fadeOutWindow(QWidget* window)
{
    if (window && window->isVisible())  // a hidden window is not flashed up only to fade away
        fadeWindow(window, 1.0, 0.0);
}

}  // namespace velmora::WindowFader
