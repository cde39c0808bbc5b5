#include "ui/stats/besttimesgraphmodel.h"

#include "foundation/velmorautils.h"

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
            // A slot out of the week's days or the day's hours is not drawn; the others are.
            const auto withinDay = [](double hour) { return hour >= 0 && hour <= 24; };
            if (!date.isValid() || date.dayOfWeek() > 5 || !withinDay(slot.startHour) || !withinDay(slot.endHour))
                continue;
            strokes.push_back({&curve, slot, date.dayOfWeek() - curve.xOffset, 24 - slot.startHour, 24 - slot.endHour});
        }
    }
    return strokes;
}

std::optional<QPointF> BestTimesGraphModel::timeNowPoint() const
{
    const QPointF point(m_dayNum - timeNowCurve().xOffset, 24 - m_hour);
    if (point.x() < 0 || point.x() > xLength || point.y() < 0 || point.y() > yLength)
        return std::nullopt;
    return point;
}

QString BestTimesGraphModel::clockText(double hour)
{
    const int minutes = int(std::lround(hour * 60));
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString BestTimesGraphModel::slotText(const BestTimes& slot)
{
    return clockText(slot.startHour) + QStringLiteral(" - ") + clockText(slot.endHour);
}

}  // namespace velmora
