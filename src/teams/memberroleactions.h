#pragma once
// Who may do what on a members row: offering the admin role, offering the ownership and removing a member.
// The viewer's role is the team's own membership type of the signed-in user; a refused action names why,
// an allowed one carries the question that is asked before anything is sent.
#include "foundation/enums.h"
#include "server/teamoperations.h"
#include "teams/teammemberpages.h"

#include <QString>

#include <optional>

namespace velmora {

enum class ViewerRole { member, admin, owner };
enum class MemberAction { offerAdmin, offerOwnership, remove };

// The signed-in user's role in the team, from the team's own (first) membership entry.
ViewerRole viewerRole(const UserTeam& team);
inline bool managesTeam(ViewerRole role) { return role != ViewerRole::member; }

struct MemberActionCheck {
    struct Refusal {
        QString message;
        MessageType type;
    };
    std::optional<Refusal> refusal;
    // For an allowed action: the popup's texts. The question holds %1 where the member's name goes, so
    // that the popup can show a name of any length on one line; wholeQuestion() reads it with the name.
    QString question;
    QString name;
    QString confirmTitle;
    QString cancelTitle;

    QString wholeQuestion() const { return question.arg(name); }
};

MemberActionCheck checkMemberAction(MemberAction action, ViewerRole viewer, const TeamMember& member);

// What the admin badge of a row shows: on for admins and owners, else while an admin offer is pending.
bool adminBadgeOn(const TeamMember& member);

}  // namespace velmora
