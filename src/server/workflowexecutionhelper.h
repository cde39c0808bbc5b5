#pragma once
// The workflow-executions upload ("SaveWorkflowExecutionInfoEvent"): one user's five newest
// executions in progress or done, each with its unsent tasks, kept under the server's message limit; and
// the server's answer, which stores the server ids and marks what was confirmed unchanged.
#include "server/channelmessage.h"
#include "server/uploadsize.h"

#include <QString>

namespace velmora {

class DBManager;
class UploadLedger;

class WorkflowExecutionHelper {
public:
    static constexpr int uploadBatchSize = 5;

    explicit WorkflowExecutionHelper(DBManager& database, std::size_t maxMessageBytes = maxUploadMessageBytes);

    // `userId`'s execution objects, newest first; records what it offers in the ledger.
    Json getWorkflowExecutionsToUpload(const QString& userId, UploadLedger& ledger);
    // Applies the "data" array of "SaveWorkflowExecutionInfoResponseEvent", one transaction per execution.
    void processWorkflowExeutionsResponseEvent(const Json& response, UploadLedger& ledger);

private:
    DBManager& m_database;
    std::size_t m_maxMessageBytes;
};

}  // namespace velmora
