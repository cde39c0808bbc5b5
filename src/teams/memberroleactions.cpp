/*
 * Decides, before anything is sent, whether a viewer may take a role action on a member, and
 * returns either a refusal to show or the texts of a question to confirm. The viewer's right is
 * checked before the member's current role, so someone without the right is told that first. Roles
 * are compared as the server's raw type texts, and a missing or unknown one counts as a plain
 * member.
 */
#include "teams/memberroleactions.h"

namespace velmora {

namespace {
QString typeOf(const TeamMember& member)
{
    const auto type = member.type();
    return type ? type->rawValue() : QString();
}

QString fullNameOf(const TeamMember& member)
{
    const auto user = member.user();
    return user ? user->fullname().value_or(QString()) : QString();
}

MemberActionCheck refused(const QString& message, MessageType type)
{
    MemberActionCheck check;
    check.refusal = MemberActionCheck::Refusal{message, type};
    return check;
}

// The question still holds its %1: the name travels beside it and is not filled in here. The empty
// refusal marks the check as passed.
MemberActionCheck asks(QString question, QString name, QString confirmTitle, QString cancelTitle)
{
    return MemberActionCheck{std::nullopt, std::move(question), std::move(name), std::move(confirmTitle),
                             std::move(cancelTitle)};
}
}  // namespace

ViewerRole viewerRole(const UserTeam& team)
{
    // The role comes from the first entry alone. Any gap on the way to its type gives the role
    // with the fewest rights.
    const auto members = team.members();
    if (!members || members->empty() || !members->front() || !members->front()->type())
        return ViewerRole::member;
    const QString type = members->front()->type()->rawValue();
    if (type == QLatin1String("owner"))
        return ViewerRole::owner;
    if (type == QLatin1String("admin"))
        return ViewerRole::admin;
    return ViewerRole::member;
}

MemberActionCheck checkMemberAction(MemberAction action, ViewerRole viewer, const TeamMember& member)
{
    const QString type = typeOf(member);
    const QString name = fullNameOf(member);
    switch (action) {
    case MemberAction::offerAdmin:
        if (!managesTeam(viewer))
            return refused(QStringLiteral("Failed. Only admin can assign the admin role to other members"),
                           MessageType::Warning);
        // An owner counts as having the admin role already.
        if (type == QLatin1String("admin") || type == QLatin1String("owner"))
            return refused(QStringLiteral("Member already have the admin role."), MessageType::Warning);
        return asks(QStringLiteral("Are you sure giving out admin role to %1 from the team?"), name,
                    QStringLiteral("Promote to Admin"), QStringLiteral("Cancel"));
    case MemberAction::offerOwnership:
        if (viewer != ViewerRole::owner)
            return refused(QStringLiteral("Failed. Only owner can assign the ownership to other members"),
                           MessageType::Warning);
        if (type == QLatin1String("owner"))
            return refused(QStringLiteral("Member already have the owner role."), MessageType::Warning);
        return asks(QStringLiteral("Are you sure you want to give %1 ownership of this team? You will no longer be owner."),
                    name, QStringLiteral("Promote to Owner"), QStringLiteral("Cancel"));
    case MemberAction::remove:
        if (!managesTeam(viewer))
            return refused(QStringLiteral("Failed. Only admin can delete the team member."), MessageType::Error);
        // Applies to every viewer: even an owner is refused when the member is an admin.
        if (type == QLatin1String("admin"))
            return refused(QStringLiteral("Failed to delete because member is an admin of the team."),
                           MessageType::Error);
        return asks(QStringLiteral("Are you sure you want to remove %1 from the team?"), name,
                    QStringLiteral("Delete member"), QStringLiteral("Keep member"));
    }
    // Reached only by a value outside the three actions; the default check carries no refusal and
    // no question.
    return {};
}

bool adminBadgeOn(const TeamMember& member)
{
    const QString type = typeOf(member);
    // A pending admin offer also lights the badge, and a missing flag counts as no offer.
    // checkMemberAction() ignores pending offers, so a plain member with the badge on can still be
    // offered the role.
    return type == QLatin1String("admin") || type == QLatin1String("owner") ||
           member.isAdminPendingRequest().value_or(false);
}

}  // namespace velmora
