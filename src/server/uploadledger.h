#pragma once
// What the uploads sent, row by row, with each row's change count at the time. A confirmation marks a
// row only when it was sent and its count is still the one sent. Owned by the data synchroniser and used
// only on its queue.
#include <QtGlobal>

#include <map>
#include <optional>

namespace velmora {

enum class UploadTable { Points, Executions, Tasks, TeamPoints };

class UploadLedger {
public:
    void recordSent(UploadTable table, qint64 id, qint64 changeCount) { m_sent[table][id] = changeCount; }
    std::optional<qint64> sentChangeCount(UploadTable table, qint64 id) const
    {
        const auto rows = m_sent.find(table);
        if (rows == m_sent.end())
            return std::nullopt;
        const auto row = rows->second.find(id);
        return row == rows->second.end() ? std::nullopt : std::optional<qint64>(row->second);
    }
    void forget(UploadTable table, qint64 id) { m_sent[table].erase(id); }
    std::size_t size(UploadTable table) const
    {
        const auto rows = m_sent.find(table);
        return rows == m_sent.end() ? 0 : rows->second.size();
    }

private:
    std::map<UploadTable, std::map<qint64, qint64>> m_sent;
};

}  // namespace velmora
