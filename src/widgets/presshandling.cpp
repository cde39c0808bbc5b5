#include "widgets/presshandling.h"

#include "foundation/clock.h"
#include "widgets/private/burstactsonce.h"
#include "widgets/private/clickskeepkeysoncontrols.h"
#include "widgets/private/heldkeysactonce.h"
#include "widgets/private/heldshortcutsactonce.h"
#include "widgets/private/menusclosewhenchosen.h"
#include "widgets/private/missedrepeats.h"
#include "widgets/private/questionskeepkeys.h"
#include "widgets/private/returnpressesbuttons.h"

#include <QApplication>

namespace velmora::widgets {

void installPressHandling(Clock& clock)
{
    // Qt asks the filter installed last first: a missed repeat is made a repeat before anything judges it, and
    // what a held key or a burst drops presses no button.
    auto* missed = new MissedRepeats(qApp);
    QObject* const lastAskedFirst[] = {new ClicksKeepKeysOnControls(qApp), new ReturnPressesButtons(qApp),
                                       new HeldKeysActOnce(qApp),          new BurstActsOnce(clock, qApp),
                                       new HeldShortcutsActOnce(*missed, qApp), missed};
    for (QObject* filter : lastAskedFirst)
        qApp->installEventFilter(filter);
    new QuestionsKeepKeys(qApp);
    qApp->installEventFilter(new MenusCloseWhenChosen(qApp));
}

void installPressHandling() { installPressHandling(systemClock()); }

}  // namespace velmora::widgets
