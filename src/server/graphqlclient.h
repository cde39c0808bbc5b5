#pragma once
// The GraphQL client: one POST per operation with {"query", "operationName", "variables"}, the access token
// as a Bearer header when there is one, answers read through the operation's selection, and a response
// cache read and written by the fetch policies while a user is signed in, with the answers to that user's
// sign-in only. Handlers run on the main thread, once a call (twice for a cached result and the server's).
// A call whose sign-in ends or changes before its answer ends at once for its caller as cancelled (source
// SignInEnded, no data, no error text); the answer, when it comes, is dropped unread and nothing is cached.
#include "server/graphqlcache.h"
#include "server/graphqlrecord.h"
#include "foundation/signinledger.h"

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

enum class ResultSource {
    Cache,
    Server,
    SignInEnded,  // cancelled: the sign-in the call was made for ended or changed before its answer
};

template <typename Data>
struct GraphQLResult {
    std::optional<Data> data;  // none on failure
    QString error;             // the failure's text
    ResultSource source = ResultSource::Server;
    bool succeeded() const { return data.has_value(); }
    // Nothing to show and nothing to apply: whatever waited on the call just stops waiting.
    bool cancelled() const { return source == ResultSource::SignInEnded; }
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
        // The signed-in user's token and sign-in, read anew for every request; told when the server refuses
        // that token (HTTP 401) or answers "Forbidden" to it, and asked before each request whether it is
        // refused (then nothing is sent). Nothing: nobody is signed in. Outlives the client.
        server::AccessTokenSource* tokens = nullptr;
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
    SignIn currentSignIn() const;
    std::optional<Json> cachedData(const GraphQLRequest& request) const;
    void send(const GraphQLRequest& request, const SignIn& signIn, bool writeToCache, DataHandler handler);

    Services m_services;
    QNetworkAccessManager* m_network;
};

// The body of one operation: {"query", "operationName", "variables"} in that order, compact.
QByteArray graphQLBody(const GraphQLRequest& request);
// An answer's data read through the selection; nothing with the reason when the answer is a failure:
// not JSON, nested too deeply, an `errors` list (its first message), or a shape the selection refuses.
std::optional<Json> readGraphQLAnswer(const QByteArray& body, const GraphQLSelection& dataSelection, QString* error);

}  // namespace velmora
