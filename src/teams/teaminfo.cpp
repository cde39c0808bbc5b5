/*
 * Keeps the team memberships as one JSON object in a text setting, with the team as key and the
 * member as value. load() separates two cases: no entry means no memberships, while an unreadable
 * entry gives no result at all. save() writes the form that load() accepts.
 */
#include "teams/teaminfo.h"

#include "account/sessionkeys.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

std::optional<TeamMemberships> TeamInfo::load(const UserDefaults& defaults)
{
    if (!defaults.contains(sessionkeys::teamInfo))
        return TeamMemberships{};
    const QVariant stored = defaults.value(sessionkeys::teamInfo);
    // A value of another type is not converted; it becomes a null document and fails the object
    // test below.
    const QJsonDocument document = stored.typeId() == QMetaType::QString
                                       ? QJsonDocument::fromJson(stored.toString().toUtf8())
                                       : QJsonDocument();
    if (!document.isObject()) {
        LOG_WARNING("The stored team memberships are not readable; team points wait for the next team list");
        return std::nullopt;
    }
    TeamMemberships memberships;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One wrong value rejects the whole entry, so a caller never works with part of the
        // memberships.
        if (!it.value().isString()) {
            LOG_WARNING("The stored team memberships hold a value that is not text; team points wait for the next "
                        "team list");
            return std::nullopt;
        }
        memberships.emplace(it.key(), it.value().toString());
    }
    return memberships;
}

void TeamInfo::save(UserDefaults& defaults, const TeamMemberships& memberships)
{
    QJsonObject object;
    for (const auto& [team, member] : memberships)
        object.insert(team, member);
    // An empty map is stored as {}, which load() reads as no memberships, the same result as after
    // remove().
    defaults.setValue(sessionkeys::teamInfo, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void TeamInfo::remove(UserDefaults& defaults) { defaults.remove(sessionkeys::teamInfo); }

}  // namespace velmora
