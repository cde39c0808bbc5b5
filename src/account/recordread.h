#pragma once
// The outcome of reading a server record from JSON: the whole record, or the first failure and nothing.
#include <QString>

#include <optional>

namespace velmora {

template <class Record>
struct RecordRead {
    std::optional<Record> record;
    // Where and why the read failed, e.g. "role.description: missing"; empty on success.
    QString error;

    explicit operator bool() const { return record.has_value(); }
};

}  // namespace velmora
