#pragma once
// A teams screen on a given backend with a manual clock, its own settings file and notification centre,
// a settable user state, and the program's message banner.
#include "account/sessionkeys.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "teams/teamsbackend.h"
#include "ui/teams/teammanagement.h"
#include "support/spinuntil.h"
#include "ui/teams/teamranking.h"
#include "ui/teams/teamsscreen.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"
#include "ui/teams/teamselector.h"
#include "ui/teams/teamstatspanel.h"
#include "ui/teams/topmembersview.h"
#include "widgets/errormessageview.h"

#include <QLabel>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace velmora::testing {

using testsupport::spinUntil;

// Runs the main thread for a while, and then until what was handed to its queue has run, and what that
// handed on in turn: on a loaded machine little may run within the time alone.
inline void settle(int milliseconds = 50)
{
    spinUntil([] { return false; }, std::chrono::milliseconds(milliseconds));
    for (int round = 0; round < 3; ++round) {
        bool reached = false;
        mainQueue().async([&reached] { reached = true; });
        spinUntil([&reached] { return reached; });
    }
}

struct TeamsScreenHarness {
    QTemporaryDir folder;
    ManualClock clock{double(QDateTime(QDate(2026, 3, 19), QTime(15, 0)).toSecsSinceEpoch())};
    UserDefaults defaults{folder.filePath(QStringLiteral("Velmora.conf"))};
    NotificationCenter notifications;
    widgets::ErrorMessageView banner{clock};
    UserState state = UserState::Authorized;
    NoTeamManagement noManagement;
    // The team screens the teams screen opens; none can be opened unless a test sets its own.
    TeamManagement* management = &noManagement;
    std::unique_ptr<TeamsScreen> screen;

    explicit TeamsScreenHarness(const QString& userId)
    {
        defaults.setValue(sessionkeys::userId, userId);
        widgets::setSharedErrorMessageView(&banner);
    }
    ~TeamsScreenHarness()
    {
        screen.reset();
        widgets::setSharedErrorMessageView(nullptr);
    }
    TeamsScreen& make(TeamsBackend& backend)
    {
        screen = std::make_unique<TeamsScreen>(
            TeamsServices{backend, defaults, clock, notifications, [this] { return state; }, [] { return nullptr; },
                          *management});
        screen->show();
        return *screen;
    }
    QString bannerText() const { return banner.textField()->text(); }
    // The titles of the team buttons, "+ Add" first.
    QStringList buttonTitles() const
    {
        QStringList titles;
        for (auto* view : screen->selector().teamButtons())
            titles.append(view->buttonToAdd()->text().remove(QChar(0x2068)).remove(QChar(0x2069)));  // as read
        return titles;
    }
    // The visible text of a named label of the screen.
    QString text(const char* name) const
    {
        auto* label = screen->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<missing>");
    }
};

}  // namespace velmora::testing
