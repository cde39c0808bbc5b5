/*
 * Keeps the paging state of one ranked list. select() starts it, nextRequest() hands out a page
 * and marks it in flight, and pageArrived() or pageFailed() ends that wait. The selection and
 * sequence numbers copied into a request decide whether its answer still counts. Each accepted row
 * carries its page index, from which the next page is derived.
 */
#include "teams/rankedmemberpages.h"

#include "foundation/log.h"
#include "server/serverfigures.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

QVariantMap RankedMemberPages::Request::parameters() const
{
    return {{"startFromMember", startFromMember},
            {"pageIndex", pageIndex},
            {"pageSize", pageSize},
            {"teamId", teamId},
            {"memberId", memberId}};
}

QByteArray RankedMemberPages::Request::body() const
{
    return QJsonDocument(QJsonObject::fromVariantMap(parameters())).toJson(QJsonDocument::Compact);
}

void RankedMemberPages::select(const QString& teamId, const QString& memberId, const QString& memberCount)
{
    // Makes requests of the earlier selection stale, even when the same team is selected again.
    ++m_selection;
    m_teamId = teamId;
    m_memberId = memberId;
    m_memberCount = figures::readText(figures::Kind::count, memberCount).whole();
    m_shortPageArrived = false;
    m_firstPageAwaited = true;
    m_inFlight.reset();
    m_rows.clear();
}

bool RankedMemberPages::allLoaded() const
{
    // A known count of 0 is loaded at once, so nothing is asked; with 120, full pages of 50 and 50
    // and then 20 rows end the list.
    return m_memberCount ? m_rows.size() >= *m_memberCount : m_shortPageArrived;
}

std::optional<RankedMemberPages::Request> RankedMemberPages::nextRequest()
{
    if (m_inFlight || m_teamId.isEmpty() || m_memberId.isEmpty())
        return std::nullopt;
    if (allLoaded()) {
        LOG_DEBUG("All members loaded, no more members to load...");
        return std::nullopt;
    }
    int pageIndex = 0;
    if (!m_rows.isEmpty()) {
        bool ok = false;
        pageIndex = m_rows.last().toMap().value("pageIndex").toInt(&ok) + 1;
        if (!ok)
            return std::nullopt;
    }
    // The sequence is not reset by select() or a failure, so a page asked again gets a new number
    // and a late answer to the first try no longer matches.
    m_inFlight = ++m_sequence;
    return Request{m_selection, m_sequence, m_teamId, m_memberId, pageIndex, m_firstPageAwaited};
}

RankedMemberPages::Arrival RankedMemberPages::pageArrived(const Request& request, const QVariant& answer)
{
    // An empty m_inFlight equals no sequence, so a second answer to the same request is dropped
    // too.
    if (request.selection != m_selection || request.sequence != m_inFlight)
        return Arrival::dropped;
    const QVariantMap page = answer.toMap();
    const QVariant team = page.value("teamId");
    const QVariant members = page.value("members");
    if (answer.typeId() != QMetaType::QVariantMap || team.typeId() != QMetaType::QString ||
        members.typeId() != QMetaType::QVariantList) {
        release(request);
        return Arrival::invalid;
    }
    if (team.toString() != m_teamId) {
        release(request);
        return Arrival::dropped;
    }
    m_inFlight.reset();
    // Cleared only by an accepted page: after a failed first page the next try still starts from
    // the member.
    m_firstPageAwaited = false;
    // Counts the members as sent, before the loop skips entries that are no objects, so a full
    // page with an unusable entry is not taken for the last one.
    m_shortPageArrived = members.toList().size() < pageSize;
    for (const QVariant& member : members.toList()) {
        if (member.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap row = member.toMap();
        row.insert("pageIndex", request.pageIndex);
        m_rows.append(row);
    }
    return Arrival::appended;
}

void RankedMemberPages::pageFailed(const Request& request) { release(request); }

void RankedMemberPages::release(const Request& request)
{
    if (request.selection == m_selection && request.sequence == m_inFlight)
        m_inFlight.reset();
}

}  // namespace velmora
