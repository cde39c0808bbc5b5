/*
 * Makes the function that opens a members screen: each call builds a new screen wired to the team
 * screens' user, popup and loader, connects its dismissal and then opens it on the team.
 */
#include "ui/teams/teammembersfactory.h"

#include "ui/teams/teammembersscreen.h"
#include "widgets/dialogs.h"

namespace velmora {

MembersScreenFactory teamMembersScreenFactory(TeamMembersBackend& backend, MemberPictureLoader pictures)
{
    // The backend is captured by reference, while the picture loader is copied into each screen.
    return [&backend, pictures = std::move(pictures)](TeamScreens& screens, const Team& team,
                                                      PendingRequestKind kind) -> QWidget* {
        auto* screen = new TeamMembersScreen(TeamMembersServices{
            backend, [&screens] { return screens.userId(); }, [&screens] { return screens.popup(); },
            [&screens](bool shown) { screens.showLoader(shown); },
            [](const QString& title, const QString& text) { widgets::showInfoAlert(title, text); }, pictures});
        QObject::connect(screen, &TeamMembersScreen::dismissRequested, &screens,
                         [&screens, screen] { screens.close(screen); });
        screen->open(team, kind);
        return screen;
    };
}

}  // namespace velmora
