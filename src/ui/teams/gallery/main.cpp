// velmora-teams-gallery --out DIR: the teams tab in its main states, on sample teams, rendered offscreen to
// PNG files in the master window, as the program shows it.
#include "account/sessionkeys.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "teams/fake/cannedteammembersbackend.h"
#include "teams/fake/cannedteamsbackend.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/screengallery.h"
#include "server/accesstokensource.h"
#include "server/networkthread.h"
#include "server/restclient.h"
#include "server/serverutilities.h"
#include "teams/teamrequests.h"
#include "ui/teams/teammanagement.h"
#include "ui/teams/teamscreens.h"
#include "ui/teams/teamsettingsscreen.h"
#include "ui/teams/teammembersscreen.h"
#include "ui/teams/teamsscreen.h"
#include "ui/teams/teamselector.h"
#include "widgets/errormessageview.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace velmora;

// Builds one window per picture and leaves them all standing; saveAll() at the end writes the
// files. The stages share one clock and, for the members screens, one backend, so their order
// matters: what one stage changes there, later ones see. Returns 2 without an output folder, 1
// when the temporary folder or the saving fails, and 0 otherwise.
int main(int argc, char** argv)
{
    const auto app = ScreenGallery::makeApplication(argc, argv);
    const auto out = ScreenGallery::outputFolder(*app, QStringLiteral("velmora-teams-gallery"),
                                                 QStringLiteral("Renders the teams tab in its main states to PNG files."));
    if (!out)
        return 2;
    ScreenGallery gallery(QStringLiteral("velmora-teams-gallery"), *out);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    // Time moves only through advance(), so the pictures do not depend on the day they are made,
    // and a wait ends exactly where the code steps the clock.
    ManualClock clock(double(QDateTime(QDate(2026, 3, 19), QTime(15, 0)).toSecsSinceEpoch()));
    // Settings live in a temporary folder that is removed at the end, so a user's own settings
    // neither show in the pictures nor get changed.
    UserDefaults defaults(folder.filePath(QStringLiteral("Velmora.conf")));
    defaults.setValue(sessionkeys::userId, QStringLiteral("u-1"));
    NotificationCenter notifications;
    NoTeamManagement management;
    // Each backend stays until the end of main(), because its screen is still in use after stage()
    // returns. Held by pointer, the backends keep their addresses when the vector grows.
    std::vector<std::unique_ptr<CannedTeamsBackend>> backends;

    // Borrowed pointers only, so a Stage can be copied freely and deletes nothing.
    struct Stage {
        MasterViewController* window;
        TeamsScreen* screen;
        CannedTeamsBackend* backend;
    };
    auto stage = [&](const QString& name, UserState state, std::function<void(CannedTeamsBackend&)> prepare) {
        backends.push_back(std::make_unique<CannedTeamsBackend>());
        CannedTeamsBackend* backend = backends.back().get();
        // The backend is filled before the screen exists, so that the screen's first request
        // already meets the data of this stage.
        prepare(*backend);
        MasterViewController* window = gallery.newWindow(name);
        // This setting is shared by the whole program and so is renewed for each window; otherwise
        // an error in this stage would show in the window of the one before.
        widgets::setSharedErrorMessageView(window->errorMessageView);
        // The callbacks outlive this lambda's call, so they copy `state` and `window` instead of
        // referring to its locals.
        auto* screen = new TeamsScreen(TeamsServices{*backend, defaults, clock, notifications,
                                                     [state] { return state; }, [window] { return window; },
                                                     management});
        gallery.setUserState(state);
        gallery.show(window, screen, TabIdentifier::TeamsTabID);
        ScreenGallery::settle();
        return Stage{window, screen, backend};
    };
    // Hands the statistics to the screen directly. They belong to one team, so a stage that
    // switches teams has to do so before calling this.
    auto withStats = [](Stage s, const QString& teamId) {
        s.screen->didReceiveTeamStats(CannedTeamsBackend::sampleStats(teamId));
        ScreenGallery::settle();
    };

    stage(QStringLiteral("teams-signed-out"), UserState::NoProfile, [](CannedTeamsBackend&) {});
    // std::in_place makes a list that is present but empty: the answer “no teams”, as opposed to
    // no answer at all.
    stage(QStringLiteral("teams-no-team"), UserState::Authorized,
          [](CannedTeamsBackend& b) { b.teams = GetTeamsQuery::Data(RecordList<UserTeam>{std::in_place}); });
    stage(QStringLiteral("teams-loading"), UserState::Authorized, [](CannedTeamsBackend& b) {
        b.fillWithSampleTeams();
        b.holdTeams = true;
    });
    withStats(stage(QStringLiteral("teams-public-team"), UserState::Authorized,
                    [](CannedTeamsBackend& b) { b.fillWithSampleTeams(); }),
              CannedTeamsBackend::alphaId);
    // Names longer than their rows: shortened only where the row ends; one with line breaks on one line.
    const QString longName = QStringLiteral("Maximilian Featherstonehaugh-Wolfeschlegelsteinhausen");
    const QString threeLines = QStringLiteral("Maximilian\nFeatherstonehaugh-Wolfeschlegelsteinhausen\nthe third");
    withStats(stage(QStringLiteral("teams-long-names"), UserState::Authorized,
                    [&threeLines](CannedTeamsBackend& b) {
                        b.fillWithSampleTeams();
                        QVariantList& ranked = b.rankedMembers[CannedTeamsBackend::alphaId];
                        // toMap() returns a copy, so the changed member has to be written back
                        // into the ranking below. This relies on the sample teams having been
                        // filled in first, with at least two ranked members.
                        QVariantMap second = ranked[1].toMap();
                        second[QStringLiteral("user")] =
                            QVariantMap{{QStringLiteral("id"), QStringLiteral("u-2")}, {QStringLiteral("fullname"), threeLines}};
                        ranked[1] = second;
                    }),
              CannedTeamsBackend::alphaId);
    // What another admin may have written: a description of forty lines, a name of one word of 200 letters;
    // the description scrolls inside a few lines, the name is shortened on its button.
    QStringList lines;
    for (int line = 1; line <= 40; ++line)
        lines << QStringLiteral("Line %1 of what the team is about, held Return included.").arg(line);
    const QString longDescription = lines.join(QLatin1Char('\n'));
    const QString longWord(200, QLatin1Char('W'));
    // Captures the long strings by reference, which holds because stage() calls it at once, while
    // they still exist.
    auto longTexts = [&](CannedTeamsBackend& b) {
        b.fillWithSampleTeams();
        RecordList<UserTeam> teams{std::in_place};
        UserTeam alpha = CannedTeamsBackend::sampleTeam(CannedTeamsBackend::alphaId, longWord, QStringLiteral("public"),
                                                        QStringLiteral("owner"), QStringLiteral("60"), true,
                                                        QStringLiteral("3000"));
        alpha.setBio(longDescription);
        UserTeam beta = CannedTeamsBackend::sampleTeam(CannedTeamsBackend::betaId, longName, QStringLiteral("private"),
                                                       QStringLiteral("admin"), QStringLiteral("3"), false,
                                                       QStringLiteral("5000"));
        beta.setBio(longWord);
        teams->push_back(alpha);
        teams->push_back(beta);
        // Replaces the sample teams but keeps their ids, so the other sample data, which is looked
        // up by team id, still applies.
        b.teams = GetTeamsQuery::Data(teams);
    };
    withStats(stage(QStringLiteral("teams-long-texts"), UserState::Authorized, longTexts), CannedTeamsBackend::alphaId);
    {
        Stage s = stage(QStringLiteral("teams-long-texts-private"), UserState::Authorized, longTexts);
        // Button 2 is Beta and button 1 is Alpha, as in the switching back and forth further down.
        s.screen->selector().clickTeamButton(2);
        withStats(s, CannedTeamsBackend::betaId);
    }
    {
        Stage s = stage(QStringLiteral("teams-private-team"), UserState::Authorized,
                        [](CannedTeamsBackend& b) { b.fillWithSampleTeams(); });
        s.screen->selector().clickTeamButton(2);
        withStats(s, CannedTeamsBackend::betaId);
    }
    {
        Stage s = stage(QStringLiteral("teams-error-banner"), UserState::Authorized, [](CannedTeamsBackend& b) {
            // The failure needs both: no teams to give, and the text of the error.
            b.teams.reset();
            b.teamsError = QStringLiteral("Could not connect to the server.");
        });
        ScreenGallery::settle();
        (void)s;
    }
    {
        Stage s = stage(QStringLiteral("teams-offline-banner"), UserState::Authorized,
                        [](CannedTeamsBackend& b) { b.fillWithSampleTeams(); });
        // Moves the clock on by 180 seconds in all. The windows built before share this clock, so
        // their time passes as well.
        for (int tick = 0; tick < 3; ++tick)
            clock.advance(60);
        ScreenGallery::settle();
    }
    // A server that hangs: the ranking and the statistics awaited, then their waits ended; Beta's numbers
    // from before shown while its new ones do not come.
    auto hanging = [](CannedTeamsBackend& b) {
        b.fillWithSampleTeams();
        b.holdRankedPages = true;
    };
    stage(QStringLiteral("teams-wait-ended"), UserState::Authorized, hanging);
    clock.advance(60);
    ScreenGallery::settle();
    {
        Stage s = stage(QStringLiteral("teams-out-of-date"), UserState::Authorized,
                        [](CannedTeamsBackend& b) { b.fillWithSampleTeams(); });
        s.screen->selector().clickTeamButton(2);
        // Beta gets its numbers once, here. Leaving for Alpha and coming back asks for them anew,
        // but no second set is handed over, so after the 60 seconds the first numbers are what is
        // left to show.
        withStats(s, CannedTeamsBackend::betaId);
        s.screen->selector().clickTeamButton(1);
        s.screen->selector().clickTeamButton(2);
        clock.advance(60);
        ScreenGallery::settle();
    }
    // The members screen over the owner's Alpha, without and with join requests.
    CannedTeamMembersBackend membersBackend;
    membersBackend.members[CannedTeamsBackend::alphaId] = CannedTeamMembersBackend::sampleMembers(12);
    // Ids count from one and the list from zero: index 2 goes with m03, and index 3 further down
    // with m04.
    membersBackend.members[CannedTeamsBackend::alphaId][2] =
        CannedTeamMembersBackend::sampleMember(QStringLiteral("m03"), threeLines, QStringLiteral("member"));
    // Each call builds a new window on the one membersBackend, so members and requests have to be
    // set before the call, and they stay for the later calls.
    auto membersStage = [&](const QString& name) {
        Stage s = stage(name, UserState::Authorized, [](CannedTeamsBackend& b) { b.fillWithSampleTeams(); });
        MasterViewController* window = s.window;
        auto* members = new TeamMembersScreen(
            TeamMembersServices{membersBackend, [] { return QStringLiteral("u-1"); },
                                [window] { return qobject_cast<ConfirmationPopup*>(window->teamAlertViewController); },
                                [window](bool shown) { window->showLoader(shown); },
                                [](const QString&, const QString&) {}, {}},
            s.screen->contentView);
        // No layout places the members screen, so it takes the content's size by hand. That works
        // because stage() has already shown and settled the window.
        members->setGeometry(s.screen->contentView->rect());
        members->show();
        members->open(CannedTeamsBackend::sampleTeam(CannedTeamsBackend::alphaId, QStringLiteral("Alpha"),
                                                     QStringLiteral("public"), QStringLiteral("owner"),
                                                     QStringLiteral("12"), true),
                      PendingRequestKind::join);
        ScreenGallery::settle(50);
        return members;
    };
    membersStage(QStringLiteral("teams-members"));
    // Set only after the picture without requests was built. The requests are not removed again,
    // so the members pictures that follow show them too.
    membersBackend.requests[QStringLiteral("request")] = {
        CannedTeamMembersBackend::sampleRequest(QStringLiteral("r1"), QStringLiteral("Eve Example"),
                                                CannedTeamsBackend::alphaId),
        CannedTeamMembersBackend::sampleRequest(QStringLiteral("r2"), QStringLiteral("Fay Sample"),
                                                CannedTeamsBackend::alphaId),
        CannedTeamMembersBackend::sampleRequest(QStringLiteral("r3"), threeLines, CannedTeamsBackend::alphaId)};
    membersStage(QStringLiteral("teams-members-requests"));
    {
        // The question about a member whose name is forty lines long: the name on one line, the question whole.
        QStringList fortyLines;
        for (int i = 1; i <= 40; ++i)
            fortyLines << QStringLiteral("Name line %1").arg(i);
        // Within this block the name hides the outer longName: here it means the forty-line one.
        const QString longName = fortyLines.join(QLatin1Char('\n'));
        auto& alphaMembers = membersBackend.members[CannedTeamsBackend::alphaId];
        // The backend is shared, so the member replaced here is put back at the end of the block,
        // before the keyboard picture is built.
        const TeamMember kept = alphaMembers[3];
        alphaMembers[3] = CannedTeamMembersBackend::sampleMember(QStringLiteral("m04"), longName, QStringLiteral("member"));
        TeamMembersScreen* members = membersStage(QStringLiteral("teams-members-remove-long-name"));
        const auto& shown = members->shownMembers();
        // Looks the member up by name, since the screen's rows need not be in the backend's order;
        // index 3 there may be another row here.
        for (std::size_t row = 0; row < shown.size(); ++row)
            if (shown[row].user() && shown[row].user()->fullname() == longName)
                members->removeClicked(int(row));
        ScreenGallery::settle(50);
        alphaMembers[3] = kept;
    }

    // The screens that change teams, over the owner's teams; nothing is sent from the gallery.
    server::NetworkThread network;
    server::SettableAccessTokenSource tokens;
    server::ServerUtilities utilities(network, defaults);
    server::RestClient rest(network, defaults, tokens, utilities);
    TeamRequests requests(rest, mainQueue());
    // The managers have to last until the pictures are saved, because the screens they opened stay
    // on show after changeStage() returns.
    std::vector<std::unique_ptr<TeamScreens>> managers;
    // Like stage(), but with teams to join and a TeamScreens on top. `act` runs at once and gets
    // references to locals, so it must not keep the Stage.
    auto changeStage = [&](const QString& name, std::function<void(TeamScreens&, Stage&)> act) {
        Stage s = stage(name, UserState::Authorized, [](CannedTeamsBackend& b) {
            b.fillWithSampleTeams();
            b.fillWithSampleTeamsToJoin();
        });
        MasterViewController* window = s.window;
        // The popup has to exist before `act` runs: leaving a team asks its question there,
        // through the callback given to TeamScreens.
        if (!window->teamAlertViewController)
            window->teamAlertViewController = new ConfirmationPopup(window);
        managers.push_back(std::make_unique<TeamScreens>(TeamScreensServices{
            requests, *s.backend, defaults, [] { return UserState::Authorized; },
            [window] { return window->confirmationPopup(); }}));
        act(*managers.back(), s);
        ScreenGallery::settle(50);
    };
    const auto alpha = CannedTeamsBackend::sampleTeam(CannedTeamsBackend::alphaId, QStringLiteral("Alpha"),
                                                      QStringLiteral("public"), QStringLiteral("owner"),
                                                      QStringLiteral("60"), true, QStringLiteral("3000"));
    changeStage(QStringLiteral("teams-find-and-join"), [](TeamScreens& screens, Stage& s) {
        screens.perform(TeamAction::findOrCreate, std::nullopt, *s.screen);
    });
    changeStage(QStringLiteral("teams-settings-create"), [](TeamScreens& screens, Stage& s) {
        screens.perform(TeamAction::findOrCreate, std::nullopt, *s.screen);
        screens.openSettingsToCreate();
    });
    // Brings the settings screen to the state after a team was created. Two pictures start from
    // it: one shows it as it is, the other opens the invitation over it.
    auto created = [](TeamScreens& screens, Stage& s) {
        screens.perform(TeamAction::findOrCreate, std::nullopt, *s.screen);
        screens.openSettingsToCreate();
        // The last open screen is the one just opened; the cast leaves it alone if it is not the
        // settings screen.
        if (auto* settings = qobject_cast<TeamSettingsScreen*>(screens.openScreens().back())) {
            settings->teamName->setText(QStringLiteral("Delta"));
            settings->groupPrivacy->setChecked(true);
            settings->goalDownButton->click();
            // Stands for the server's answer, as nothing is sent here. The invitation below uses
            // the same id.
            settings->showCreated(QStringLiteral("t-delta"));
        }
    };
    changeStage(QStringLiteral("teams-settings-created"), created);
    changeStage(QStringLiteral("teams-invite-after-creating"), [&created](TeamScreens& screens, Stage& s) {
        created(screens, s);
        screens.openInvite(QStringLiteral("t-delta"), true);
    });
    changeStage(QStringLiteral("teams-settings-edit"), [&alpha](TeamScreens& screens, Stage& s) {
        screens.perform(TeamAction::settings, alpha, *s.screen);
    });
    changeStage(QStringLiteral("teams-settings-edit-long-texts"), [&](TeamScreens& screens, Stage& s) {
        // Changes a copy, because the pictures after this one still need the short texts of
        // `alpha`.
        UserTeam written = alpha;
        written.setName(longWord);
        written.setBio(longDescription);
        screens.perform(TeamAction::settings, written, *s.screen);
    });
    changeStage(QStringLiteral("teams-invite"), [&alpha](TeamScreens& screens, Stage& s) {
        screens.perform(TeamAction::invite, alpha, *s.screen);
    });
    changeStage(QStringLiteral("teams-leave-popup"), [&alpha](TeamScreens& screens, Stage& s) {
        screens.perform(TeamAction::leave, alpha, *s.screen);
    });
    stage(QStringLiteral("teams-waiting"), UserState::Authorized, hanging);  // after the clock's last step
    {
        // Last, so that its window keeps the keyboard: the ring round the row button the keys are on.
        TeamMembersScreen* members = membersStage(QStringLiteral("teams-members-keyboard"));
        // A widget has the keyboard focus only in the active window, so the window is activated
        // before the list gets the focus.
        QApplication::setActiveWindow(members->window());
        members->membersTableView->setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // sendEvent() delivers before it returns, so each key acts on the position the one
            // before it left: three rows down first, then two steps to the right.
            QCoreApplication::sendEvent(members->membersTableView, &press);
        }
        ScreenGallery::settle(50);
    }
    return gallery.saveAll() ? 0 : 1;
}
