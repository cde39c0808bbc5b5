#include "widgets/private/menusclosewhenchosen.h"

#include <QEvent>
#include <QMenu>

namespace velmora::widgets {

MenusCloseWhenChosen::MenusCloseWhenChosen(QObject* parent) : QObject(parent) {}

bool MenusCloseWhenChosen::eventFilter(QObject* watched, QEvent* event)
{
    // Every menu is polished once, before it first shows.
    auto* menu = event->type() == QEvent::Polish ? qobject_cast<QMenu*>(watched) : nullptr;
    if (!menu)
        return false;
    // The menu hears of its item before the item's own handler runs, so the menu is gone before that acts,
    // as after a click; a click has closed it already.
    connect(menu, &QMenu::triggered, menu, [menu] {
        for (QMenu* open = menu; open; open = qobject_cast<QMenu*>(open->parentWidget()))
            if (open->isVisible())
                open->hide();
    });
    return false;
}

}  // namespace velmora::widgets
