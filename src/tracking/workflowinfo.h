#pragma once
// A workflow: a named set of applications the user works in together; a row of `workflows_info` with
// its applications in memory.
#include "tracking/workflowappinfo.h"

#include <vector>

namespace velmora {

class WorkflowInfo : public WorkflowRecord {
public:
    static inline const QString UserType = QStringLiteral("User");
    static inline const QString SystemType = QStringLiteral("System");

    explicit WorkflowInfo(DBManager& database);

    std::optional<QString> workflowName;
    std::optional<double> createdDate;
    std::optional<QString> workflowType;  // "User" or "System"
    std::vector<WorkflowAppPtr> workflowApps;  // in memory only

    // Nothing (so no save, rename or delete) for a workflow without a type.
    std::optional<RecordDictionary> getDictionaryOfData() const override;

    // The current user's workflows with their applications, in ascending id order; empty on failure.
    static std::vector<std::shared_ptr<WorkflowInfo>> getAllWorkflows(DBManager& database);
    // The same, or nothing when the list could not be read.
    static std::optional<std::vector<std::shared_ptr<WorkflowInfo>>> readAllWorkflows(DBManager& database);
};

using WorkflowPtr = std::shared_ptr<WorkflowInfo>;

}  // namespace velmora
