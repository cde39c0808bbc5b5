#pragma once
// What the best-times graph draws, without widgets: a week grid (Monday to Friday columns, x = weekday minus
// the curve's offset, y = 24 minus the hour), one stroke per slot of the selected team's reply, and the
// now-dot taken at the last selection.
#include "foundation/enums.h"
#include "server/besttimesresponse.h"

#include <QDateTime>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace velmora {

struct BestTimesCurve {
    GraphType type;
    QString colorName;
    double xOffset;
    QString hoverTitle;
    std::optional<std::vector<BestTimes>> BTData::*list;  // none for the now-dot
};

struct BestTimesStroke {
    const BestTimesCurve* curve;
    BestTimes slot;
    double x;
    double startY;  // 24 minus the start hour: the stroke's upper end
    double endY;    // 24 minus the end hour
};

class BestTimesGraphModel {
public:
    static constexpr double xLength = 5;
    static constexpr double yLength = 23;

    // The team curves in drawing order, then the now-dot.
    static const std::array<BestTimesCurve, 3>& teamCurves();
    static const BestTimesCurve& timeNowCurve();

    // A new selection: the reply is dropped and the dot moves to `now`'s weekday and hour.
    void select(const QString& teamId, const QDateTime& now);
    // Takes a reply when it belongs to the team selected now; false (and nothing changes) otherwise.
    bool takeReply(const QString& teamId, const BestTimesResponse& reply);

    const std::optional<QString>& selectedTeamId() const { return m_teamId; }
    const std::optional<BestTimesResponse>& teamsBTData() const { return m_reply; }
    int hour() const { return m_hour; }
    int dayNum() const { return m_dayNum; }

    // Every slot on a weekday with a readable date, one stroke each.
    std::vector<BestTimesStroke> strokes() const;
    // The dot at (weekday - 0.5, 24 - hour) when that lies in the grid (not at weekends or before 1:00).
    std::optional<QPointF> timeNowPoint() const;

    // 9 -> "9:00", 9.5 -> "9:30", 9.25 -> "9:15".
    static QString clockText(double hour);
    // "9:00 - 11:00"
    static QString slotText(const BestTimes& slot);

private:
    std::optional<QString> m_teamId;
    std::optional<BestTimesResponse> m_reply;
    int m_hour = 0;
    int m_dayNum = 0;
};

}  // namespace velmora
