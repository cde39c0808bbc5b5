#pragma once
// The workflows of the current user: the one cached list, which workflow an application belongs to, the
// default workflow of an application that belongs to none, the start of a workflow execution, and the
// adoption of rows recorded before the first sign-in on this computer.
#include "platform/appidentity.h"
#include "tracking/workflowinfo.h"

#include <memory>
#include <utility>

namespace velmora {

class Clock;
class Executor;
class TaskInfo;
class UserDefaults;
class WFExecutionInfo;

class WorkflowHelper {
public:
    static inline const QString HaveAnyUserLoggedInKey = QStringLiteral("HAVE_ANY_USER_LOGGED_IN");
    static inline const QString DefaultWorkflowPrefix = QStringLiteral("dwf_");

    // The cached list and every operation that changes it belong to the main thread (`mainQueue`), which
    // never waits for the database: the records of the list hand their saves, renames and deletions to the
    // database queue, where they stay while another program holds the file; the id of a new row reaches
    // its record on the main thread once the row exists.
    WorkflowHelper(DBManager& database, UserDefaults& defaults, const Clock& clock, Executor& mainQueue);

    // The cached list, loaded first when it has not been read yet.
    const std::vector<WorkflowPtr>& getWorkflows();
    void reloadWorkflows();
    void addWorkflow(const WorkflowPtr& workflow);
    // Saves `app` as an application of `workflow`, whose own row may not exist yet, and lists it there.
    void addWorkflowApp(const WorkflowPtr& workflow, const WorkflowAppPtr& app);
    void removeWorkflow(const WorkflowPtr& workflow);

    // The first workflow of `workflows` with an application of that id, and that application.
    static std::pair<WorkflowPtr, WorkflowAppPtr> findWorkflow(const std::vector<WorkflowPtr>& workflows,
                                                               const QString& bundleID);
    // The workflow of an application: "User" workflows before "System" ones.
    std::pair<WorkflowPtr, WorkflowAppPtr> findWorkflow(const QString& bundleID);

    // Creates the default workflow of the task's application when `workflow` is empty, then stores a new
    // execution that starts now and the task with that execution's id.
    std::pair<WorkflowPtr, std::shared_ptr<WFExecutionInfo>> startWorkflowExecution(
        WorkflowPtr workflow, TaskInfo& task, const std::optional<platform::AppIdentity>& app);

    // For an execution and its task opened while the database could not be written, once it can: finds
    // the workflow of the task's application in the list as it stands (or creates its default workflow)
    // and stores the execution and then the task, each as of its start. The workflow they belong to.
    WorkflowPtr storeOpenedExecution(WFExecutionInfo& execution, TaskInfo& task,
                                     const std::optional<platform::AppIdentity>& app);

    // At the first sign-in on this computer, gives every row without a user to the signed-in user, in one
    // transaction handed to the database queue, where it stays while another program holds the file. The
    // done flag is set, and the list reloaded, on the main thread once it has landed; a failed adoption is
    // tried again at the next sign-in or start.
    void performDataMigrationUponFirstLogin();

private:
    void rowsAdopted();
    void writeInBackground(const WorkflowPtr& workflow);
    void writeInBackground(const WorkflowAppPtr& app, const WorkflowPtr& workflow);
    WorkflowPtr createDefaultWorkflow(const TaskInfo& task, const std::optional<platform::AppIdentity>& app);
    std::vector<WorkflowPtr> workflowsOfType(const QString& type);

    DBManager& m_database;
    UserDefaults& m_defaults;
    const Clock& m_clock;
    Executor& m_mainQueue;
    std::vector<WorkflowPtr> m_workflows;
    bool m_loaded = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace velmora
