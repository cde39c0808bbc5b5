/*
 * Turns the selected team's reply into strokes and the hour of the selection into a dot, both in
 * grid coordinates. A selection has to come first: it drops the old reply and fixes the dot's
 * place, and a reply is then taken for that team alone. Strokes are worked out afresh from the
 * stored reply at each call and point into the static curve tables, so those pointers stay good.
 */
#include "ui/stats/besttimesgraphmodel.h"

#include "foundation/velmorautils.h"

#include <algorithm>
#include <cmath>

namespace velmora {

const std::array<BestTimesCurve, 3>& BestTimesGraphModel::teamCurves()
{
    static const std::array<BestTimesCurve, 3> curves{{
        {GraphType::TeamIndividualWorkLineGraph, QStringLiteral("low.value.bar.color"), 0.5,
         QStringLiteral("Team - Individual work"), &BTData::individual},
        {GraphType::TeamMeetingLineGraph, QStringLiteral("medium.value.bar.color"), 0.35,
         QStringLiteral("Team - Meeting"), &BTData::meeting},
        {GraphType::TeamBeAvailableLineGraph, QStringLiteral("high.value.bar.color"), 0.2,
         QStringLiteral("Team - be available"), &BTData::available},
    }};
    return curves;
}

const BestTimesCurve& BestTimesGraphModel::timeNowCurve()
{
    // The title ends in a space because the view appends the date. With no list to read, this
    // curve must stay out of teamCurves(), whose lists strokes() dereferences.
    static const BestTimesCurve curve{GraphType::TimeNowLineGraph, QStringLiteral("custom-link-color"), 0.5,
                                      QStringLiteral("Time now is "), nullptr};
    return curve;
}

void BestTimesGraphModel::select(const QString& teamId, const QDateTime& now)
{
    m_teamId = teamId;
    m_reply.reset();
    m_hour = now.time().hour();
    m_dayNum = VelmoraUtils::getWeekdayNumber(now);
}

bool BestTimesGraphModel::takeReply(const QString& teamId, const BestTimesResponse& reply)
{
    if (!m_teamId || *m_teamId != teamId)
        return false;
    m_reply = reply;
    return true;
}

std::vector<BestTimesStroke> BestTimesGraphModel::strokes() const
{
    std::vector<BestTimesStroke> strokes;
    if (!m_reply || !m_reply->data)
        return strokes;
    for (const BestTimesCurve& curve : teamCurves()) {
        const auto& list = (*m_reply->data).*(curve.list);
        if (!list)
            continue;
        for (const BestTimes& slot : *list) {
            const QDate date = slot.date ? QDate::fromString(*slot.date, QStringLiteral("yyyy-MM-dd")) : QDate();
            if (!date.isValid() || date.dayOfWeek() > 5)
                continue;
            // Hours past the day's ends (1e308 from a faulty answer among them) are drawn and told at the ends.
            BestTimes shown = slot;
            shown.startHour = std::clamp(slot.startHour, 0.0, 24.0);
            shown.endHour = std::clamp(slot.endHour, 0.0, 24.0);
            // An individual-work slot on Monday from 9 to 11 gets x = 1 - 0.5 = 0.5 and runs from
            // y = 15 down to y = 13.
            strokes.push_back({&curve, shown, date.dayOfWeek() - curve.xOffset, 24 - shown.startHour, 24 - shown.endHour});
        }
    }
    return strokes;
}

std::optional<QPointF> BestTimesGraphModel::timeNowPoint() const
{
    // Before the first selection the weekday is 0, so x is -0.5 and there is no dot; the hour
    // after midnight gives y = 24, past the grid's 23.
    const QPointF point(m_dayNum - timeNowCurve().xOffset, 24 - m_hour);
    if (point.x() < 0 || point.x() > xLength || point.y() < 0 || point.y() > yLength)
        return std::nullopt;
    return point;
}

QString BestTimesGraphModel::clockText(double hour)
{
    // Rounding to whole minutes before splitting keeps 10.999 from reading 10:60: 659.94 becomes
    // 660, hence 11:00.
    const int minutes = int(std::lround(hour * 60));
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString BestTimesGraphModel::slotText(const BestTimes& slot)
{
    return clockText(slot.startHour) + QStringLiteral(" - ") + clockText(slot.endHour);
}

}  // namespace velmora
