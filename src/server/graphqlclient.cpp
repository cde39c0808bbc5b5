#include "server/graphqlclient.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "foundation/threadhandover.h"
#include "server/accesstokensource.h"
#include "server/connectionfailure.h"
#include "server/pendingcall.h"
#include "server/redirectrule.h"
#include "server/serversettings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace velmora {

namespace {

constexpr int maximumAnswerDepth = 64;
constexpr int transferTimeoutMs = 60'000;

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

const QString tooLarge = QStringLiteral("The server's answer is too large.");
// The server's whole answer to a token it does not take (and to no token at all).
const QString forbidden = QStringLiteral("Forbidden");

}  // namespace

QByteArray graphQLBody(const GraphQLRequest& request)
{
    Json body = Json::object();
    body["query"] = std::string(request.document);
    body["operationName"] = std::string(request.operationName);
    body["variables"] = request.variables;
    return QByteArray::fromStdString(body.dump());
}

std::optional<Json> readGraphQLAnswer(const QByteArray& body, const GraphQLSelection& dataSelection, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<Json> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (body.size() > GraphQLClient::maximumAnswerSize)
        return fail(tooLarge);
    bool tooDeep = false;
    const Json::parser_callback_t depthGuard = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > maximumAnswerDepth)
            tooDeep = true;
        return !tooDeep;
    };
    Json answer = Json::parse(body.constBegin(), body.constEnd(), depthGuard, false);
    if (tooDeep)
        return fail(QStringLiteral("The server's answer is nested too deeply."));
    if (answer.is_discarded() || !answer.is_object())
        return fail(QStringLiteral("The server's answer is not a GraphQL answer."));
    const auto errors = answer.find("errors");
    if (errors != answer.end() && !errors->is_null()) {
        QString message = QStringLiteral("The server answered with an error.");
        if (errors->is_array() && !errors->empty() && errors->front().is_object()) {
            const auto first = errors->front().find("message");
            if (first != errors->front().end() && first->is_string() && !first->get_ref<const std::string&>().empty())
                message = QString::fromStdString(first->get<std::string>());
        }
        return fail(message);
    }
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object())
        return fail(QStringLiteral("The server's answer holds no data."));
    return readSelection(std::move(*data), dataSelection, error);
}

GraphQLClient::GraphQLClient(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_network(new QNetworkAccessManager(this))
{
    server::followRedirectsWithinOrigin(*m_network);
    if (!m_services.cache)
        m_services.cache = GraphQLCache::inMemory();
}

GraphQLClient::~GraphQLClient() = default;

std::optional<QUrl> GraphQLClient::settingsEndpoint(QString* error)
{
    const auto url = server::ServerSettings().graphQLUrl();
    if (!url && error)
        *error = url.error;
    return url.value;
}

void GraphQLClient::clearCache() { m_services.cache->clear(); }

std::optional<Json> GraphQLClient::cachedData(const GraphQLRequest& request) const
{
    auto record = m_services.cache->record(request.cacheKey);
    if (!record)
        return std::nullopt;
    Json data = Json::object();
    data[std::string(request.rootField)] = std::move(*record);
    // A record kept for another selection of the same field is not this result.
    return readSelection(std::move(data), *request.dataSelection, nullptr);
}

SignIn GraphQLClient::currentSignIn() const
{
    return m_services.tokens ? m_services.tokens->currentSignIn() : SignIn{};
}

void GraphQLClient::fetchData(const GraphQLRequest& request, CachePolicy policy, DataHandler handler)
{
    // The cache holds the signed-in user's answers only: without a sign-in it is neither read nor written.
    const SignIn signIn = currentSignIn();
    const bool cacheUsed = policy != CachePolicy::ServerOnly && !signIn.token.isEmpty();
    if (cacheUsed) {
        if (auto cached = cachedData(request)) {
            const bool alsoAskServer = policy == CachePolicy::CacheAndServer;
            auto shared = std::make_shared<DataHandler>(std::move(handler));
            QTimer::singleShot(0, this, [this, shared, signIn, alsoAskServer, data = std::move(*cached)]() mutable {
                if (m_services.tokens->isCurrent(signIn))
                    (*shared)(std::move(data), QString(), ResultSource::Cache);
                else if (!alsoAskServer)  // else the server's part ends the call
                    (*shared)(std::nullopt, QString(), ResultSource::SignInEnded);
            });
            if (alsoAskServer)
                send(request, signIn, true, [shared](std::optional<Json> data, const QString& error, ResultSource source) {
                    (*shared)(std::move(data), error, source);
                });
            return;
        }
    }
    send(request, signIn, cacheUsed, std::move(handler));
}

void GraphQLClient::send(const GraphQLRequest& request, const SignIn& signIn, bool writeToCache,
                         DataHandler handler)
{
    auto failLater = [this, &handler](const QString& error) {
        QTimer::singleShot(0, this, [handler = std::move(handler), error] { handler(std::nullopt, error, ResultSource::Server); });
    };
    QString endpointError;
    const auto endpoint = m_services.endpoint ? m_services.endpoint(&endpointError) : std::nullopt;
    if (!endpoint) {
        LOG_ERROR(QStringLiteral("GraphQL ") + text(request.operationName) + QStringLiteral(" not sent: ") + endpointError);
        failLater(server::serverNotSetUpMessage());
        return;
    }
    QNetworkRequest httpRequest(*endpoint);
    httpRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    httpRequest.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    httpRequest.setTransferTimeout(transferTimeoutMs);
    server::AccessTokenSource* tokens = m_services.tokens;
    if (signIn.token.isEmpty()) {
        // Every query is the signed-in user's: without a sign-in (one that just ended, say) the server could
        // only refuse it, in words of its own.
        LOG_INFO(QStringLiteral("GraphQL ") + text(request.operationName) + QStringLiteral(" not sent: nobody is signed in."));
        failLater(server::kSignInEnded);
        return;
    }
    if (tokens->isRefused(signIn.token)) {
        LOG_INFO(QStringLiteral("GraphQL ") + text(request.operationName)
                 + QStringLiteral(" not sent: the server has refused the sign-in's token."));
        failLater(server::kSignInEnded);
        return;
    }
    httpRequest.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + signIn.token.toUtf8());
    LOG_DEBUG("token provided....");
    const auto call = server::PendingCall<DataHandler>::start(
        std::move(handler), signIn, *tokens,
        [this](std::function<void()> work) { QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection); },
        [](DataHandler& done) { done(std::nullopt, QString(), ResultSource::SignInEnded); });
    QNetworkReply* reply = m_network->post(httpRequest, graphQLBody(request));
    connect(reply, &QNetworkReply::downloadProgress, reply, slotForAnyThread([reply](qint64 received, qint64) {
        if (received > maximumAnswerSize) {
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    }));
    connect(reply, &QNetworkReply::finished, this,
            slotForAnyThread([this, reply, writeToCache, token = signIn.token, tokens, call, key = request.cacheKey,
                              rootField = std::string(request.rootField), selection = request.dataSelection,
                              name = text(request.operationName)] {
                reply->deleteLater();
                if (!call->takeAnswer())
                    return;
                auto& handler = call->completion();
                if (!call->isCurrent(*tokens)) {
                    handler(std::nullopt, QString(), ResultSource::SignInEnded);
                    return;
                }
                const QByteArray body = reply->bytesAvailable() <= maximumAnswerSize ? reply->readAll() : QByteArray();
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                QString error;
                std::optional<Json> data;
                if (reply->property("tooLarge").toBool())
                    error = tooLarge;
                else if (server::redirectWasRefused(*reply))
                    error = server::kRedirectRefusedMessage;
                else if (status == 0) {
                    LOG_ERROR(QStringLiteral("GraphQL ") + name + QStringLiteral(" got no answer: ")
                              + redact::redactedText(reply->errorString()));
                    error = server::kCouldNotConnect;
                }
                else if (status == 401) {
                    tokens->tokenRefused(token, body);
                    error = server::kSignInEnded;
                } else if (status < 200 || status > 299)
                    error = QStringLiteral("Invalid response status code %1 received.").arg(status);
                else {
                    data = readGraphQLAnswer(body, *selection, &error);
                    // "Forbidden" is also what a blocked user's token gets: the token source finds out which.
                    // The screens say it in a sentence of ours.
                    if (!data && error == forbidden) {
                        tokens->tokenQuestioned(token);
                        error = server::kNotAllowed;
                    }
                }
                if (!data) {
                    // Every failure text, the server's own words included, reaches the log and the screens
                    // through the redactor: a server may echo the request's Authorization header.
                    error = redact::redactedText(error);
                    LOG_ERROR(QStringLiteral("GraphQL ") + name + QStringLiteral(" failed: ") + error);
                    handler(std::nullopt, error, ResultSource::Server);
                    return;
                }
                if (writeToCache) {
                    const auto root = data->find(rootField);
                    m_services.cache->store(key, root == data->end() ? Json(nullptr) : *root);
                }
                handler(std::move(data), QString(), ResultSource::Server);
            }));
}

}  // namespace velmora
