// velmora-teams-gallery --out DIR: the teams tab in its main states, on sample teams, rendered offscreen to
// PNG files in the master window, as the program shows it.
#include "account/sessionkeys.h"
#include "foundation/constants.h"
#include "foundation/manualclock.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "teams/cannedteammembersbackend.h"
#include "teams/cannedteamsbackend.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/screengallery.h"
#include "ui/teams/teammanagement.h"
#include "ui/teams/teammembersscreen.h"
#include "ui/teams/teamsviewcontroller.h"
#include "widgets/errormessageview.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace velmora;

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
    ManualClock clock(double(QDateTime(QDate(2026, 3, 19), QTime(15, 0)).toSecsSinceEpoch()));
    UserDefaults defaults(folder.filePath(QStringLiteral("Velmora.conf")));
    defaults.setValue(sessionkeys::userId, QStringLiteral("u-1"));
    NotificationCenter notifications;
    NoTeamManagement management;
    std::vector<std::unique_ptr<CannedTeamsBackend>> backends;

    struct Stage {
        MasterViewController* window;
        TeamsViewController* screen;
        CannedTeamsBackend* backend;
    };
    auto stage = [&](const QString& name, UserState state, std::function<void(CannedTeamsBackend&)> prepare) {
        backends.push_back(std::make_unique<CannedTeamsBackend>());
        CannedTeamsBackend* backend = backends.back().get();
        prepare(*backend);
        MasterViewController* window = gallery.newWindow(name);
        widgets::setSharedErrorMessageView(window->errorMessageView);
        auto* screen = new TeamsViewController(TeamsServices{*backend, defaults, clock, notifications,
                                                             [state] { return state; }, [window] { return window; },
                                                             management});
        gallery.setUserState(state);
        gallery.show(window, screen, TabIdentifier::TeamsTabID);
        ScreenGallery::settle();
        return Stage{window, screen, backend};
    };
    auto withStats = [](Stage s, const QString& teamId) {
        s.screen->didReceiveTeamStats(CannedTeamsBackend::sampleStats(teamId));
        ScreenGallery::settle();
    };

    stage(QStringLiteral("teams-signed-out"), UserState::NoProfile, [](CannedTeamsBackend&) {});
    stage(QStringLiteral("teams-no-team"), UserState::Authorized,
          [](CannedTeamsBackend& b) { b.teams = GetTeamsQuery::Data(RecordList<GetTeamsQuery::Data::Team>{std::in_place}); });
    stage(QStringLiteral("teams-loading"), UserState::Authorized, [](CannedTeamsBackend& b) {
        b.fillWithSampleTeams();
        b.holdTeams = true;
    });
    withStats(stage(QStringLiteral("teams-public-team"), UserState::Authorized,
                    [](CannedTeamsBackend& b) { b.fillWithSampleTeams(); }),
              CannedTeamsBackend::alphaId);
    {
        Stage s = stage(QStringLiteral("teams-private-team"), UserState::Authorized,
                        [](CannedTeamsBackend& b) { b.fillWithSampleTeams(); });
        s.screen->clickTeamButton(2);
        withStats(s, CannedTeamsBackend::betaId);
    }
    {
        Stage s = stage(QStringLiteral("teams-error-banner"), UserState::Authorized, [](CannedTeamsBackend& b) {
            b.teams.reset();
            b.teamsError = QStringLiteral("Could not connect to the server.");
        });
        ScreenGallery::settle();
        (void)s;
    }
    {
        Stage s = stage(QStringLiteral("teams-offline-banner"), UserState::Authorized,
                        [](CannedTeamsBackend& b) { b.fillWithSampleTeams(); });
        for (int tick = 0; tick < 3; ++tick)
            clock.advance(60);
        ScreenGallery::settle();
    }
    // The members screen over the owner's Alpha, without and with join requests.
    CannedTeamMembersBackend membersBackend;
    membersBackend.members[CannedTeamsBackend::alphaId] = CannedTeamMembersBackend::sampleMembers(12);
    auto membersStage = [&](const QString& name) {
        Stage s = stage(name, UserState::Authorized, [](CannedTeamsBackend& b) { b.fillWithSampleTeams(); });
        MasterViewController* window = s.window;
        auto* members = new TeamMembersScreen(
            TeamMembersServices{membersBackend, [] { return QStringLiteral("u-1"); },
                                [window] { return qobject_cast<ConfirmationPopup*>(window->teamAlertViewController); },
                                [window](bool shown) { window->showLoader(shown); },
                                [](const QString&, const QString&) {}, {}},
            s.screen->contentView);
        members->setGeometry(s.screen->contentView->rect());
        members->setAutoFillBackground(true);
        members->show();
        members->open(CannedTeamsBackend::sampleTeam(CannedTeamsBackend::alphaId, QStringLiteral("Alpha"),
                                                     QStringLiteral("public"), QStringLiteral("owner"),
                                                     QStringLiteral("12"), true),
                      PendingRequestKind::join);
        ScreenGallery::settle(50);
    };
    membersStage(QStringLiteral("teams-members"));
    membersBackend.requests[QStringLiteral("request")] = {
        CannedTeamMembersBackend::sampleRequest(QStringLiteral("r1"), QStringLiteral("Eve Example"),
                                                CannedTeamsBackend::alphaId),
        CannedTeamMembersBackend::sampleRequest(QStringLiteral("r2"), QStringLiteral("Fay Sample"),
                                                CannedTeamsBackend::alphaId)};
    membersStage(QStringLiteral("teams-members-requests"));
    return gallery.saveAll() ? 0 : 1;
}
