#pragma once
// The GraphQL client: one POST per operation with {"query", "operationName", "variables"}, the access token
// as a Bearer header when there is one, answers read through the operation's selection, and a response
// cache read and written by the fetch policies while a user is signed in, with the answers to that user's
// sign-in only. Handlers run on the main thread. An answer to a request sent with a sign-in's token that comes
// after that sign-in has ended or changed (the refusals' generation has moved on) is dropped: the handler is
// not called, nothing is cached.
#include "server/graphqlcache.h"
#include "server/graphqlrecord.h"

namespace velmora::server {
class AccessTokenSource;
}

#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace velmora {

enum class CachePolicy {
    CacheElseServer,  // the cached result once, else the server's answer once
    CacheAndServer,   // the cached result at once when there is one, then the server's answer
    ServerOnly,       // the server's answer; the cache is neither read nor written
};

enum class ResultSource { Cache, Server };

template <typename Data>
struct GraphQLResult {
    std::optional<Data> data;  // none on failure
    QString error;             // the failure's text
    ResultSource source = ResultSource::Server;
    bool succeeded() const { return data.has_value(); }
};

// An operation as it goes on the wire and into the cache.
struct GraphQLRequest {
    std::string_view document;
    std::string_view operationName;
    Json variables;
    QString cacheKey;
    std::string_view rootField;
    const GraphQLSelection* dataSelection = nullptr;
};

class GraphQLClient : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maximumAnswerSize = 8 * 1024 * 1024;

    struct Services {
        // The endpoint, or nothing with the reason; asked at every fetch.
        std::function<std::optional<QUrl>(QString* error)> endpoint;
        // The access token, read anew for every request; empty when nobody is signed in.
        std::function<QString()> accessToken;
        // Told when the server refuses that token (HTTP 401) or answers "Forbidden" to it, and asked before
        // each request whether it is refused (then nothing is sent). Optional; outlives the client.
        const server::AccessTokenSource* refusals = nullptr;
        std::unique_ptr<GraphQLCache> cache;
    };

    explicit GraphQLClient(Services services, QObject* parent = nullptr);
    // GRAPHQL_URL, else the server's base address followed by "/graphql", from the program's settings.
    static std::optional<QUrl> settingsEndpoint(QString* error);
    ~GraphQLClient() override;

    template <typename Query>
    void fetch(const Query& query, CachePolicy policy,
               std::function<void(const GraphQLResult<typename Query::Data>&)> handler)
    {
        using Data = typename Query::Data;
        fetchData(requestFor(query), policy,
                  [handler = std::move(handler)](std::optional<Json> data, const QString& error, ResultSource source) {
                      GraphQLResult<Data> result;
                      if (data)
                          result.data.emplace(std::move(*data));
                      result.error = error;
                      result.source = source;
                      handler(result);
                  });
    }

    template <typename Query>
    static GraphQLRequest requestFor(const Query& query)
    {
        const auto& selection = Query::Data::selection();
        return {Query::operationDefinition, Query::operationName, query.variables(), query.cacheKey(),
                selection.fields.front().name, &selection};
    }

    using DataHandler = std::function<void(std::optional<Json> data, const QString& error, ResultSource source)>;
    // The untyped fetch: `data` is the answer's data object read through the request's selection.
    void fetchData(const GraphQLRequest& request, CachePolicy policy, DataHandler handler);
    void clearCache();
    GraphQLCache& cache() { return *m_services.cache; }

private:
    QString currentToken() const;
    std::uint64_t signInGeneration() const;
    bool answerIsLate(const QString& token, std::uint64_t generation, const QString& operationName) const;
    std::optional<Json> cachedData(const GraphQLRequest& request) const;
    void send(const GraphQLRequest& request, bool writeToCache, DataHandler handler);

    Services m_services;
    QNetworkAccessManager* m_network;
};

// The body of one operation: {"query", "operationName", "variables"} in that order, compact.
QByteArray graphQLBody(const GraphQLRequest& request);
// An answer's data read through the selection; nothing with the reason when the answer is a failure:
// not JSON, nested too deeply, an `errors` list (its first message), or a shape the selection refuses.
std::optional<Json> readGraphQLAnswer(const QByteArray& body, const GraphQLSelection& dataSelection, QString* error);

}  // namespace velmora
