#pragma once
// The statistics tab under the status item: the three live scores as bars with a percentage and a trend
// arrow, the time in the current workflow with its applications, today's points, the task-completion
// panel, and do-not-disturb while the signed-in user's Focus is High (when asked for).
#include "foundation/clock.h"
#include "foundation/notificationcenter.h"
#include "ui/shell/statsscreen.h"
#include "ui/stats/livestatssource.h"

#include <QRect>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;

namespace velmora {

class MasterViewController;
class UserDefaults;
namespace widgets {
class StaticProgressBar;
class TaskIconImageView;
}  // namespace widgets

class ProductivityStatsController : public StatsScreen {
    Q_OBJECT
public:
    static inline const QString liveProductivityKey = QStringLiteral("LIVE_PRODUCTIVITY");
    static inline const QString autoEnableDndKey = QStringLiteral("AUTO_ENABLE_DND_IN_FLOW");
    static inline const QString dontShowCompleteTaskAlertKey = QStringLiteral("DONT_SHOW_COMPLETE_TASK_ALERT");
    static inline const QString completionsKey = QStringLiteral("NUMBER_OF_TIMES_WORKFLOW_COMPLETED");
    static constexpr int bonusPointsForCompletion = 10;

    struct Services {
        std::unique_ptr<LiveStatsSource> source;
        UserDefaults& defaults;
        Clock& clock;
        std::function<MasterViewController*()> master = [] { return nullptr; };
        std::function<void(StatsLevel)> showStatusLevel = [](StatsLevel) {};
        std::function<void(QWidget* sender)> sendDebugLog = [](QWidget*) {};
        // Turns the desktop's do-not-disturb without waiting; `turned` (may be empty) says later whether it was.
        std::function<void(bool on, std::function<void(bool turned)> turned)> setDoNotDisturb =
            [](bool, std::function<void(bool)>) {};
    };

    explicit ProductivityStatsController(Services services, QWidget* parent = nullptr);
    ~ProductivityStatsController() override;

    // The shell's hooks.
    void refreshTimeSpentOnWorkflow() override;
    void restoreMainContentView() override;
    // A switch still under way may still turn it on: it counts as on.
    bool dndEnabledManually() const override { return m_dnd == DndSwitch::On || m_dnd == DndSwitch::TurningOn; }
    void setDNDEnabledManually(bool enabled) override { m_dnd = enabled ? DndSwitch::On : DndSwitch::Off; }
    void screenDidAppear() override;
    bool allowsArrowKeyTabSwitch() const override { return m_visibleView == contentView; }

    void refreshStats();
    void updateActivityStats(const std::optional<ProductivityData>& data);
    void updateFocusStats(const std::optional<ProductivityData>& data);
    void updateProductivityStats(const std::optional<ProductivityData>& data);
    void updateTimeSpentOnWorkflow();
    void updateWorkflowAppIcons();
    void updateTodaysPoints();
    // The scores' and figures' tooltips: when they were calculated.
    void showCalculationTime();
    void completeTaskButtonClickedOnMainView();
    void markCompleteAndAddBonusPoints();
    void stayOnCurrentTaskButtonClicked();
    void showWorkFlowViewAction();
    static QString infoText(int tag);

    // The arrow image names shown ("arrow-up" or "arrow-down").
    QString activityArrowImage() const { return m_activityArrow; }
    QString focusArrowImage() const { return m_focusArrow; }
    int refreshCount() const { return m_refreshes; }

    widgets::StaticProgressBar* activityPorgressBar = nullptr;
    widgets::StaticProgressBar* focusPorgressBar = nullptr;
    widgets::StaticProgressBar* productivityPorgressBar = nullptr;
    QLabel* activityValueTextField = nullptr;
    QLabel* focusValueTextField = nullptr;
    QLabel* productivityValueTextField = nullptr;
    QLabel* activityArrowImageView = nullptr;
    QLabel* focusArrowImageView = nullptr;
    QLabel* productivityArrowImageView = nullptr;
    QLabel* bonusPointsTextField = nullptr;
    QLabel* efficientWorkInfoTextField = nullptr;
    QLabel* timeSpentOnWorkflowTextField = nullptr;
    QWidget* completeTaskAlertView = nullptr;
    QAbstractButton* completeTaskButton = nullptr;
    QLabel* activeAppImageView = nullptr;
    std::vector<widgets::TaskIconImageView*> wfAppIconImageViews;
    QWidget* contentView = nullptr;
    QAbstractButton* workFlowButton = nullptr;
    QWidget* redDot = nullptr;

private:
    void scheduleRefresh();
    void removeChildContent();
    void restoreWorkflowButton();
    void setArrow(QLabel* view, QString& name, bool up);
    void showMascot(bool shown);
    QString completionsCountKey() const;

    Services m_services;
    QWidget* m_visibleView = nullptr;
    QRect m_originalFrame;
    // The switch this screen turned on: a refused one is not on, and is not asked again in the same High period.
    enum class DndSwitch { Off, TurningOn, On, Refused };
    DndSwitch m_dnd = DndSwitch::Off;
    QString m_activityArrow;
    QString m_focusArrow;
    int m_refreshes = 0;
    ScopedObserver m_statsObserver;
    std::vector<TimerPtr> m_pending;
};

}  // namespace velmora
