#pragma once
// The GraphQL client's response cache: each answer kept whole under its root field with the arguments
// filled in, in an SQLite file of the product folder, or in memory when that file cannot be used.
#include "server/graphqlrecord.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace velmora {

class Connection;

class GraphQLCache {
public:
    static inline const QString fileName = QStringLiteral("graphql-cache.sqlite");

    // Opens (or creates, mode 0600) the cache file in `folder`. A file that is not a database is replaced by a
    // fresh one with one warning; when the folder cannot be written the cache lives in memory for the run.
    static std::unique_ptr<GraphQLCache> open(const QString& folder);
    static std::unique_ptr<GraphQLCache> inMemory();
    ~GraphQLCache();
    GraphQLCache(const GraphQLCache&) = delete;
    GraphQLCache& operator=(const GraphQLCache&) = delete;

    bool isInMemory() const { return m_inMemory; }
    std::optional<Json> record(const QString& key) const;
    void store(const QString& key, const Json& record);
    // Removes every record; a read after it never sees one of them.
    void clear();

private:
    GraphQLCache(std::unique_ptr<Connection> connection, bool inMemory);
    static std::unique_ptr<GraphQLCache> prepared(std::unique_ptr<Connection> connection, bool inMemory);

    std::unique_ptr<Connection> m_connection;  // none: in memory
    bool m_inMemory;
    std::map<QString, std::string> m_memory;
};

}  // namespace velmora
