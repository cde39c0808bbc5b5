#pragma once
// What the live statistics popover reads and changes: the latest scores, the open workflow execution and
// its applications, today's points and active time, and the manual task completion. The program's source
// sits on the tracker, the calculator and the database; tests give their own.
#include "foundation/enums.h"
#include "tracking/productivitydata.h"

#include <QString>

#include <optional>
#include <vector>

namespace velmora {

// An application as the screen draws it.
struct WorkflowAppLook {
    QString icon;  // icon theme name or image file; empty when unknown
    QString name;
    QString id;
};

struct ActiveWorkflow {
    QString workflowName;
    double startTime = 0;
    std::optional<double> endTime;
    double inactiveTime = 0;
    WorkflowAppLook activeApp;
    std::vector<WorkflowAppLook> otherApps;  // the workflow's other applications, in order
};

struct TodaysPoints {
    qint64 numPoints = 0;
    qint64 bonusPoints = 0;
};

class LiveStatsSource {
public:
    virtual ~LiveStatsSource() = default;
    virtual StatsMap latestStats() = 0;
    virtual std::optional<ActiveWorkflow> activeWorkflow() = 0;
    // Whether the user has defined a workflow of their own.
    virtual bool hasUserWorkflow() = 0;
    virtual TodaysPoints todaysPoints() = 0;
    virtual double todaysActiveMinutes() = 0;
    // When the scores shown were calculated; nothing before the first calculation.
    virtual std::optional<double> lastCalculationTime() { return std::nullopt; }
    // Adds the bonus to today's points and every cached team, then has the calculator reset Focus.
    virtual void completeTask(int bonusPoints) = 0;
    virtual UserState userState() = 0;
    virtual double now() = 0;
};

}  // namespace velmora
