#pragma once
// The strip of the selected team's top five members: their pictures, and "+ N" for the members beyond them;
// when they cannot be loaded, the note that says so in their place, nothing of an earlier answer beside it,
// until the team is selected again (the team list shown again when the user comes back to the tab selects it
// anew).
#include "server/teamoperations.h"
#include "teams/topmembers.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;

namespace velmora {

class MemberThumbnails;
class TeamsBackend;

namespace widgets {
class ImageView;
class LoadFailedNote;
}

class TopMembersView : public QWidget {
    Q_OBJECT
public:
    // Everything given must outlive the view.
    TopMembersView(TeamsBackend& backend, MemberThumbnails& thumbnails, QWidget* parent = nullptr);
    ~TopMembersView() override;

    // Hides the strip and fetches the team's top members; answers for a team selected before are dropped.
    void select(const UserTeam& team);

    std::array<widgets::ImageView*, kTopMembersCount> memberPics{};
    QLabel* plusMemberLabel = nullptr;
    widgets::LoadFailedNote* loadFailedText = nullptr;

private:
    void hideTopMembers();
    void showTopMembers(const TopMembersStrip& strip);

    TeamsBackend& m_backend;
    MemberThumbnails& m_thumbnails;
    std::optional<UserTeam> m_team;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace velmora
