#pragma once
// What the workflows screen and its cards work with: the records' database, the one workflow list, the
// settings, the clock that dates new workflows, and the dialogs (replaceable, as they are modal).
#include "platform/appidentity.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace velmora {

class Clock;
class DBManager;
class UserDefaults;
class WorkflowHelper;

namespace platform {
class InstalledApplications;
}

struct WorkflowDialogs {
    // The applications chosen in the picker; none when it was cancelled.
    std::function<std::optional<std::vector<platform::AppIdentity>>(QWidget* parent)> chooseApplications;
    // A warning alert run modally.
    std::function<void(const QString& messageText, const QString& informativeText, QWidget* parent)> showAlert;
    // A question answered with yes (true) or no.
    std::function<bool(const QString& messageText, const QString& informativeText, QWidget* parent)> confirm;

    // The program's own picker over the installed applications and its standard alerts.
    static WorkflowDialogs standard(const platform::InstalledApplications& apps);
};

// The database and the workflow list are looked up when first needed: the screen is made with the master
// window, before the tracking (and with it the list) starts.
struct WorkflowServices {
    std::function<DBManager&()> database;
    std::function<WorkflowHelper*()> workflows;  // none until the tracking has started
    UserDefaults& defaults;
    const Clock& clock;
    WorkflowDialogs dialogs;
};

}  // namespace velmora
