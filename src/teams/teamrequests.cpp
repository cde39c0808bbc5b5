/*
 * Sends team changes as REST calls and hands each result back as a TeamReply. The public methods
 * only choose the HTTP method, the path, the ids in it and the body; send builds the address and
 * passes the request to the RestClient, or fails without sending. Both ways end in deliver, which
 * puts the completion on the home executor.
 */
#include "teams/teamrequests.h"

#include "account/sessionkeys.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "server/restclient.h"
#include "server/serversettings.h"

#include <QPointer>

namespace velmora {

namespace {

// These words go to the server as "action", for join requests and offers alike.
QString actionText(RequestAnswer answer)
{
    return answer == RequestAnswer::approve ? QStringLiteral("approve") : QStringLiteral("decline");
}

// {"action", "teamID"}; an offer that names no team leaves "teamID" out.
QVariantMap offerAnswerBody(RequestAnswer answer, const QString& teamId)
{
    QVariantMap body{{QStringLiteral("action"), actionText(answer)}};
    // Without this test the body would carry "teamID" with an empty text instead of no such key.
    if (!teamId.isEmpty())
        body.insert(QStringLiteral("teamID"), teamId);
    return body;
}

// Hands the reply to the home queue; dropped there when the receiver is gone.
void deliver(Executor& home, QPointer<const QObject> receiver, TeamRequests::Completion done, TeamReply reply)
{
    // The receiver is tested inside the queued task, so one destroyed while the task waits is
    // noticed. It must be destroyed on the home executor's thread, or it could vanish between the
    // test and the call. A receiver that is null from the start means `done` never runs.
    home.async([receiver = std::move(receiver), done = std::move(done), reply = std::move(reply)] {
        if (receiver)
            done(reply);
    });
}

}  // namespace

QVariantMap TeamSettingsFields::body() const
{
    // A non-empty keptTarget wins over weekGoal. With keptTarget empty and weekGoal 1000, the
    // target goes out as the text "1000", not as a number.
    const QVariantMap goal{{QStringLiteral("timeframe"), QStringLiteral("Week")},
                           {QStringLiteral("target"),
                            keptTarget.isEmpty() ? QString::number(weekGoal) : keptTarget}};
    // The one goal is wrapped in a list, matching the list from which weekGoalOf reads the first
    // entry.
    return {{QStringLiteral("name"), name},
            {QStringLiteral("bio"), bio},
            {QStringLiteral("privacy"), isPrivate ? QStringLiteral("private") : QStringLiteral("public")},
            {QStringLiteral("usersCanInvite"), usersCanInvite},
            {QStringLiteral("goals"), QVariantList{goal}}};
}

TeamRequests::TeamRequests(const server::RestClient& client, Executor& home) : m_client(client), m_home(home) {}

void TeamRequests::leaveTeam(const QString& teamId, const QObject* receiver, Completion done) const
{
    // The user id is read when the call is made, not when this object is built, so it follows a
    // change of the stored user.
    const QString user = m_client.defaults().string(sessionkeys::userId);
    send(Method::Delete, QStringLiteral("left-team"), {user, teamId}, {}, receiver, std::move(done));
}

void TeamRequests::deleteTeam(const QString& teamId, const QObject* receiver, Completion done) const
{
    send(Method::Delete, QStringLiteral("delete-team"), {teamId}, {}, receiver, std::move(done));
}

void TeamRequests::createTeam(const TeamSettingsFields& fields, const QObject* receiver, Completion done) const
{
    send(Method::Post, QStringLiteral("teams-custom"), {}, fields.body(), receiver, std::move(done));
}

void TeamRequests::updateTeam(const QString& teamId, const TeamSettingsFields& fields, const QObject* receiver,
                              Completion done) const
{
    // Sends the same full body as createTeam. The caller must therefore fill in unchanged fields
    // too: a weekGoal left at its default would go out as a new target of 1000.
    send(Method::Put, QStringLiteral("update-team"), {teamId}, fields.body(), receiver, std::move(done));
}

void TeamRequests::inviteMember(const QString& teamId, const QString& email, const QObject* receiver,
                                Completion done) const
{
    QVariantMap body{{QStringLiteral("email"), email}};
    if (!teamId.isEmpty())
        body.insert(QStringLiteral("teamID"), teamId);
    send(Method::Post, QStringLiteral("invite-member"), {}, body, receiver, std::move(done));
}

void TeamRequests::requestAccess(const QString& teamId, const QObject* receiver, Completion done) const
{
    send(Method::Post, QStringLiteral("request-access"), {}, {{QStringLiteral("teamID"), teamId}}, receiver,
         std::move(done));
}

void TeamRequests::offerAdminRole(const QString& memberUserId, const QString& teamId, const QObject* receiver,
                                  Completion done) const
{
    // The first id is the member's user id, not the membership id. Both ids are plain strings, so
    // a swap would still compile.
    send(Method::Post, QStringLiteral("request-for-admin"), {memberUserId, teamId}, {}, receiver, std::move(done));
}

void TeamRequests::offerOwnership(const QString& memberUserId, const QString& teamId, const QObject* receiver,
                                  Completion done) const
{
    send(Method::Post, QStringLiteral("request-for-owner"), {memberUserId, teamId}, {}, receiver, std::move(done));
}

void TeamRequests::removeMember(const QString& teamId, const QString& membershipId, const QObject* receiver,
                                Completion done) const
{
    // Here the team comes first and the second id is the membership's, unlike in the two offers
    // above.
    send(Method::Delete, QStringLiteral("delete-member"), {teamId, membershipId}, {}, receiver, std::move(done));
}

void TeamRequests::answerJoinRequest(RequestAnswer answer, const QString& requestId, const QObject* receiver,
                                     Completion done) const
{
    // The request's own id is enough to find it, so no team id is sent.
    send(Method::Post, QStringLiteral("request-access-app"), {},
         {{QStringLiteral("action"), actionText(answer)}, {QStringLiteral("id"), requestId}}, receiver, std::move(done));
}

void TeamRequests::answerAdminOffer(RequestAnswer answer, const QString& teamId, const QObject* receiver,
                                    Completion done) const
{
    send(Method::Post, QStringLiteral("app-admin-request"), {}, offerAnswerBody(answer, teamId), receiver,
         std::move(done));
}

void TeamRequests::answerOwnerOffer(RequestAnswer answer, const QString& teamId, const QObject* receiver,
                                    Completion done) const
{
    // The body has the same form as for an admin offer; the path alone tells the server which
    // offer is answered.
    send(Method::Post, QStringLiteral("app-owner-request"), {}, offerAnswerBody(answer, teamId), receiver,
         std::move(done));
}

void TeamRequests::send(Method method, const QString& path, const QStringList& ids, const QVariantMap& body,
                        const QObject* receiver, Completion done) const
{
    const server::ServerSettings settings(m_client.defaults());
    // Tested before the address is built, so that a server that is not set up gets its own text
    // instead of the general kNotSent.
    if (const auto base = settings.baseUrl(); !base)
        return deliver(m_home, receiver, std::move(done), TeamReply::failed(server::serverNotSetUpFor(base.error)));
    const auto url = server::serverUrl(settings, path, ids);
    // Also fails for an id that may not stand in a path. The log gets the path and the reason, the
    // user only the fixed text.
    if (!url) {
        LOG_ERROR(QStringLiteral("Team request not sent to ") + path + QStringLiteral(": ") + url.error);
        return deliver(m_home, receiver, std::move(done), TeamReply::failed(teamtext::kNotSent));
    }
    // The QPointer is made now because the receiver may go while the request is under way. The
    // executor is held by a bare pointer and must live until the last answer. Nothing here refers
    // to this TeamRequests, so the answer can be delivered without it. Being mutable, the lambda
    // moves `receiver` and `done` out when it runs, so it can serve only one answer.
    auto completion = [home = &m_home, receiver = QPointer<const QObject>(receiver), done = std::move(done)](
                          std::optional<QByteArray> answerBody, std::optional<server::RestError> error) mutable {
        deliver(*home, std::move(receiver), std::move(done), readTeamReply(answerBody, error));
    };
    // Each one is a change the user asked for.
    constexpr auto origin = server::Origin::userAction;
    switch (method) {
    case Method::Post:  // every one creates or answers something: never sent twice
        return m_client.postRequestTo(url, origin, body, std::move(completion), server::Delivery::Once);
    case Method::Put:
        return m_client.updateRequestTo(url, origin, body, std::move(completion));
    // `body` is not passed on here, so a delete call has to put all it needs into the path ids.
    case Method::Delete:
        return m_client.deleteRequestTo(url, origin, std::move(completion));
    }
}

}  // namespace velmora
