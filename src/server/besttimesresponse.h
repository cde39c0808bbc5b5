#pragma once
// The server's best times for a team or the signed-in user: slots that suit individual work, meetings and
// being available.
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace velmora {

struct BestTimes {
    std::optional<QString> date;  // "yyyy-MM-dd"
    double startHour = 0;
    double endHour = 0;
    std::optional<qint64> earnPoints;  // not sent or unknown: none
};

struct BTData {
    std::optional<std::vector<BestTimes>> individual;
    std::optional<std::vector<BestTimes>> meeting;
    std::optional<std::vector<BestTimes>> available;
};

struct BestTimesResponse {
    std::optional<QString> message;
    bool success = false;
    std::optional<BTData> data;
    std::optional<QString> type;

    // Nothing when the body is not such a reply: not JSON, `success` missing, or another member of the wrong
    // kind. A slot without its hours as numbers or with a date that is no text is dropped; points that are no
    // figure (server/serverfigures.h) read as absent.
    static std::optional<BestTimesResponse> decode(const QByteArray& body);
    QByteArray encode() const;
};

}  // namespace velmora
