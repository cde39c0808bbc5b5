#pragma once
#include <QString>

#include <optional>

namespace velmora {

// One day of the weekly statistics.
struct GraphStatsDayInfo {
    std::optional<int> points;        // points and bonus points of the day's points row
    std::optional<int> activeTime;    // active minutes
    std::optional<int> productivity;  // 0 to 100
    QString date;                     // "yyyy-MM-dd"
    bool isEmpty = false;             // a day without a points row, drawn as zero
};

}  // namespace velmora
