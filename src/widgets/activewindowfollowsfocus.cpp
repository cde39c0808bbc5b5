#include "widgets/activewindowfollowsfocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace velmora::widgets {

namespace {

class ActiveWindowFollowsFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            agreeWithTheFocusWindow(static_cast<QWidget*>(watched));
        return false;
    }

private:
    // Shown again while Qt still holds its window as the one with the keyboard: that activation brings no
    // change Qt would pass on to the widgets, so they are told here. Should the desktop give the keyboard
    // elsewhere, Qt's next change of focus window reaches the widgets as usual.
    static void agreeWithTheFocusWindow(QWidget* widget)
    {
        if (!widget->isWindow() || !widget->windowHandle())
            return;
        if (QGuiApplication::focusWindow() == widget->windowHandle() && QApplication::activeWindow() != widget)
            QApplication::setActiveWindow(widget);
    }
};

}  // namespace

void installActiveWindowFollowsFocus()
{
    static QPointer<ActiveWindowFollowsFocus> installed;
    if (installed)
        return;
    installed = new ActiveWindowFollowsFocus(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace velmora::widgets
