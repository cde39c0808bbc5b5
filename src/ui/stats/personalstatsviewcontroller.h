#pragma once
// The personal statistics tab: one calendar week at a time with its title, stars, four summary lines
// compared with the week before, and the week's graphs; back and next page through the weeks.
#include "foundation/notificationcenter.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/stats/graphstatsweeklyinfo.h"
#include "ui/stats/weekdetails.h"

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace velmora {

class Clock;
class DBManager;
class GraphsContainerView;
namespace widgets {
class StarsEarnedView;
}

class PersonalStatsViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int backTag = 0;
    static constexpr int nextTag = 1;

    // `database` is asked for the manager on the first load: the screen is made before the program opens it.
    PersonalStatsViewController(std::function<DBManager&()> database, const Clock& clock, QWidget* parent = nullptr);

    // Loads the week in use again, or the current week on the first appearance and for another signed-in
    // user than the one the week was loaded for.
    void screenDidAppear() override;
    // The paging buttons' action.
    void weekDidChange(QAbstractButton* sender);
    void loadDetailsForWeek(const WeekDetails& week);

    const std::optional<WeekDetails>& weekInUse() const { return m_weekInUse; }
    const std::optional<GraphStatsWeeklyInfo>& weekInUseStats() const { return m_weekInUseStats; }

    GraphsContainerView* graphContrainerView = nullptr;
    QLabel* averageProdInfoTextField = nullptr;
    QLabel* pointsInfoTextField = nullptr;
    QLabel* activeTimeInfoField = nullptr;
    QLabel* longestTimeInfoField = nullptr;
    QLabel* weekTitleInfoField = nullptr;
    widgets::StarsEarnedView* startsEarnedView = nullptr;
    QAbstractButton* backButton = nullptr;
    QAbstractButton* nextButton = nullptr;

private:
    // The arrows' states; the keys stay on them, on the other arrow when the one that has them goes off.
    void enableArrows(bool back, bool next);
    void updateWeekSummary();
    void clearWeekSummary();
    std::array<QLabel*, 4> summaryFields() const;
    WeekDetails currentWeek() const;
    std::optional<QString> signedInUser() const;

    std::function<DBManager&()> m_database;
    const Clock& m_clock;
    std::optional<WeekDetails> m_weekInUse;
    std::optional<GraphStatsWeeklyInfo> m_weekInUseStats;
    // Whose rows the week in use shows (nobody: the rows recorded while signed out).
    std::optional<QString> m_weekInUseUser;
    ScopedObserver m_calculationObserver;
};

}  // namespace velmora
