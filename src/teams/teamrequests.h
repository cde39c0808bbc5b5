#pragma once
// Every REST call that changes a team or a membership, sent through the server access's raw requests and
// read with the team reply rule. Ids that go into a path must be plain server ids (letters, digits, "-",
// "_"): any other id sends nothing and answers "Something went wrong. Please try again.". Nothing is
// retried. Each call answers exactly once, on the main thread, after the call has returned, and only
// while `receiver` still exists.
#include "teams/teamreply.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace velmora {

class Executor;

namespace server {
class RestClient;
}

// What the settings screen saves, for a new team and an existing one alike.
struct TeamSettingsFields {
    QString name;
    QString bio;
    bool isPrivate = false;
    bool usersCanInvite = false;
    long long weekGoal = 1000;
    // The team's own target, sent back as it came when it could not be read and the user left it alone.
    QString keptTarget{};

    // {"name", "bio", "privacy": "private"|"public", "usersCanInvite", "goals": [{"timeframe": "Week",
    // "target": the goal as text}]}
    QVariantMap body() const;
};

enum class RequestAnswer { approve, decline };

class TeamRequests {
public:
    using Completion = std::function<void(const TeamReply& reply)>;

    // Both must outlive the object; `home` is where answers are delivered (the main queue).
    TeamRequests(const server::RestClient& client, Executor& home);

    // DELETE left-team/<USER_ID>/<team id>, whatever the user's role.
    void leaveTeam(const QString& teamId, const QObject* receiver, Completion done) const;
    // DELETE delete-team/<team id>.
    void deleteTeam(const QString& teamId, const QObject* receiver, Completion done) const;
    // POST teams-custom; an accepted answer names the new team in `dataId()`.
    void createTeam(const TeamSettingsFields& fields, const QObject* receiver, Completion done) const;
    // PUT update-team/<team id>.
    void updateTeam(const QString& teamId, const TeamSettingsFields& fields, const QObject* receiver,
                    Completion done) const;
    // POST invite-member {"teamID", "email"} ("teamID" left out when empty).
    void inviteMember(const QString& teamId, const QString& email, const QObject* receiver, Completion done) const;
    // POST request-access {"teamID"}: joins a public team, asks a private one; `type()` says which.
    void requestAccess(const QString& teamId, const QObject* receiver, Completion done) const;
    // POST request-for-admin/<member's user id>/<team id> with {}.
    void offerAdminRole(const QString& memberUserId, const QString& teamId, const QObject* receiver,
                        Completion done) const;
    // POST request-for-owner/<member's user id>/<team id> with {}.
    void offerOwnership(const QString& memberUserId, const QString& teamId, const QObject* receiver,
                        Completion done) const;
    // DELETE delete-member/<team id>/<membership id>.
    void removeMember(const QString& teamId, const QString& membershipId, const QObject* receiver,
                      Completion done) const;
    // POST request-access-app {"action", "id": the join request's id}.
    void answerJoinRequest(RequestAnswer answer, const QString& requestId, const QObject* receiver,
                           Completion done) const;
    // POST app-admin-request {"action", "teamID"}: the signed-in user answers an admin offer ("teamID" left
    // out when the offer names no team).
    void answerAdminOffer(RequestAnswer answer, const QString& teamId, const QObject* receiver,
                          Completion done) const;
    // POST app-owner-request {"action", "teamID"}: the signed-in user answers an ownership offer (likewise).
    void answerOwnerOffer(RequestAnswer answer, const QString& teamId, const QObject* receiver,
                          Completion done) const;

private:
    enum class Method { Post, Put, Delete };
    void send(Method method, const QString& path, const QStringList& ids, const QVariantMap& body,
              const QObject* receiver, Completion done) const;

    const server::RestClient& m_client;
    Executor& m_home;
};

}  // namespace velmora
