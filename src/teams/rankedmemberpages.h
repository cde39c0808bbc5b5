#pragma once
// The ranked members of a public team, fetched in pages of 50 as the list scrolls: which page to ask for
// next, at most one page in flight, no request once the rows reach the team's member count (or, while that
// count is unknown, once a page comes back short), and answers that belong to an earlier selection, another
// team or a request given up on dropped. A failed (or timed-out) page releases its index so the next scroll
// asks again. Main thread only.
#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace velmora {

class RankedMemberPages {
public:
    static constexpr int pageSize = 50;

    struct Request {
        quint64 selection = 0;
        quint64 sequence = 0;  // which request of the selection: only the one in flight is taken
        QString teamId;
        QString memberId;
        int pageIndex = 0;
        bool startFromMember = false;
        // {startFromMember, pageIndex, pageSize, teamId, memberId}
        QByteArray body() const;
        QVariantMap parameters() const;
    };

    enum class Arrival { appended, dropped, invalid };

    // A fresh list for the team; `memberCount` is the team's member count as the team list gives it (text).
    void select(const QString& teamId, const QString& memberId, const QString& memberCount);
    // The next page to ask for; nothing while one is in flight, without a usable selection, or once loaded.
    std::optional<Request> nextRequest();
    // A page's answer: a JSON object with a text `teamId` and a `members` array. Invalid answers release
    // the index; answers of an earlier selection, another team or a request no longer in flight are dropped.
    Arrival pageArrived(const Request& request, const QVariant& answer);
    // A page that failed or was given up on: its index is asked again, and a late answer to it is dropped.
    void pageFailed(const Request& request);
    // Whether a page has been asked and is not yet answered.
    bool isLoading() const { return m_inFlight.has_value(); }
    // Whether this request is the page being awaited (not answered, failed or replaced since).
    bool isAwaited(const Request& request) const { return isCurrent(request) && request.sequence == m_inFlight; }

    bool allLoaded() const;
    const QString& teamId() const { return m_teamId; }
    // Whether the request belongs to the current selection.
    bool isCurrent(const Request& request) const { return request.selection == m_selection; }
    const QVariantList& rows() const { return m_rows; }

private:
    void release(const Request& request);

    quint64 m_selection = 0;
    QString m_teamId;
    QString m_memberId;
    std::optional<qint64> m_memberCount;  // unknown when the team's count is no count
    bool m_shortPageArrived = false;
    bool m_firstPageAwaited = false;
    quint64 m_sequence = 0;
    std::optional<quint64> m_inFlight;
    QVariantList m_rows;
};

}  // namespace velmora
