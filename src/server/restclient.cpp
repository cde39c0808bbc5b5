#include "server/restclient.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "server/accesstokensource.h"
#include "server/answeroutline.h"
#include "server/connectionfailure.h"
#include "server/jsonbody.h"
#include "server/networkthread.h"
#include "server/pendingcall.h"
#include "server/private/transfer.h"
#include "server/requestertimezone.h"
#include "server/serverutilities.h"

#include <QRegularExpression>
#include <QUuid>

namespace velmora::server {

namespace {

bool isEmptyAuthorization(const QByteArray& name, const QByteArray& value)
{
    if (name.compare("Authorization", Qt::CaseInsensitive) != 0)
        return false;
    const QByteArray trimmed = value.trimmed();
    return trimmed.isEmpty() || trimmed.compare("Bearer", Qt::CaseInsensitive) == 0;
}

// "add": a value after a comma when the header is there already.
void addHeader(QNetworkRequest& request, const QByteArray& name, const QByteArray& value)
{
    if (request.hasRawHeader(name))
        request.setRawHeader(name, request.rawHeader(name) + ',' + value);
    else
        request.setRawHeader(name, value);
}

QString bodyForLog(const QByteArray& body)
{
    return redact::redactedText(QString::fromUtf8(body));
}

QString sanitizedFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out.append(c == QLatin1Char('"') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
                       ? QLatin1Char('_')
                       : c);
    return out;
}

// The token a request carries: the stored one, or the caller's "Authorization: Bearer <token>".
QString bearerTokenOf(const JsonRequestPlan& plan)
{
    if (plan.bearerToken && !plan.bearerToken->isEmpty())
        return *plan.bearerToken;
    for (const auto& [name, value] : plan.callerHeaders) {
        const QByteArray trimmed = value.trimmed();
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0 && trimmed.size() > 7
            && trimmed.left(7).compare("Bearer ", Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(trimmed.mid(7).trimmed());
    }
    return {};
}

std::function<void(std::function<void()>)> onNetworkThread(NetworkThread& network)
{
    return [network = &network](std::function<void()> work) { network->async(std::move(work)); };
}

// A request's token, and whether the request is a change the user asked for. Whenever a request meets the
// server's refusal of its token (at the call, when it waited to go out, in its answer), it meets it here: a
// change the user asked for was not made, told before the refusal itself, whichever request ended the sign-in
// first. What the program sends on its own says nothing of the kind.
class RequestToken {
public:
    RequestToken(AccessTokenSource& tokens, QString token, Origin origin)
        : m_tokens(&tokens), m_token(std::move(token)), m_action(origin == Origin::userAction)
    {
    }
    const QString& token() const { return m_token; }
    AccessTokenSource& tokens() const { return *m_tokens; }
    // The server has refused the token already: the request is not sent.
    bool refusedAlready() const { return met(!m_token.isEmpty() && m_tokens->isRefused(m_token)); }
    // The server refused the token in its answer (HTTP 401).
    bool refusedBy(const detail::TransferResult& result) const
    {
        return met(result.status == 401 && !m_token.isEmpty());
    }

private:
    bool met(bool refused) const
    {
        if (refused && m_action)
            m_tokens->actionRefused(m_token);
        return refused;
    }

    AccessTokenSource* m_tokens;
    QString m_token;
    bool m_action;
};

// The last step before a request goes out, however long it waited for it. A call that ended meanwhile (its
// sign-in changed or ended) is not sent; its end is on its way to the caller.
template <class Completion>
bool mayStillSend(const PendingCall<Completion>& call, const RequestToken& token)
{
    if (call.maySend(token.tokens()))
        return true;
    token.refusedAlready();
    return false;
}

// The first step of every answer. Dropped when the call has ended already, or its sign-in has (then it ends
// cancelled here, if it still waited); a refusal of the token ends the sign-in it belongs to.
enum class AnswerStep { dropped, refusal, answer };
template <class Completion>
AnswerStep takeAnswer(PendingCall<Completion>& call, const RequestToken& token, const detail::TransferResult& result,
                      const std::function<void(Completion&)>& cancelled)
{
    const bool refused = token.refusedBy(result);
    if (!call.takeAnswer())
        return AnswerStep::dropped;
    if (!call.isCurrent(token.tokens())) {
        cancelled(call.completion());
        return AnswerStep::dropped;
    }
    if (!refused)
        return AnswerStep::answer;
    token.tokens().tokenRefused(token.token(), result.body);
    return AnswerStep::refusal;
}

// Letters, digits, "-" and "_" only: what the server's ids are made of.
bool isSafeId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return pattern.match(id).hasMatch();
}

}  // namespace

Checked<QUrl> serverUrl(const ServerSettings& settings, const QString& path, const QStringList& ids)
{
    auto base = settings.baseUrl();
    if (!base)
        return base;
    QStringList segments;
    for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    for (const QString& id : ids) {
        if (!isSafeId(id))
            return Checked<QUrl>::failure(QStringLiteral("The request was not sent: an id in its path is not usable."));
        segments.append(QString::fromLatin1(QUrl::toPercentEncoding(id)));
    }
    QUrl url = *base;
    url.setPath(QLatin1Char('/') + segments.join(QLatin1Char('/')), QUrl::StrictMode);
    return Checked<QUrl>::ok(url);
}

QNetworkRequest buildJsonRequest(const JsonRequestPlan& plan, const std::optional<QString>& forwardedFor,
                                 const QString& timeZone, int timeoutMs)
{
    QNetworkRequest request(plan.url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : plan.callerHeaders) {
        if (!isEmptyAuthorization(name, value))
            addHeader(request, name, value);
    }
    if (forwardedFor && !forwardedFor->isEmpty())
        addHeader(request, "X-Forwarded-For", forwardedFor->toUtf8());
    if (plan.bearerToken && !plan.bearerToken->isEmpty())
        request.setRawHeader("Authorization", "Bearer " + plan.bearerToken->toUtf8());
    if (plan.setTimeZone)
        request.setRawHeader("RequesterTimeZone", timeZone.toUtf8());
    request.setRawHeader("Content-Type", "Application/json");
    return request;
}

QByteArray newMultipartBoundary()
{
    return "Boundary-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
}

QByteArray buildMultipartBody(const QByteArray& boundary, const QByteArray& dataJson,
                              const std::optional<MultipartFile>& file)
{
    QByteArray body;
    body.reserve(dataJson.size() + (file ? file->bytes.size() : 0) + 512);
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"data\"\r\n";
    body += "\r\n";
    body += dataJson + "\r\n";
    if (file) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"files.profileimage\"; filename=\"" +
                sanitizedFileName(file->fileName).toUtf8() + "\"\r\n";
        body += "Content-Type: image/jpg\r\n";
        body += "\r\n";
        body += file->bytes + "\r\n";
    }
    body += "--" + boundary + "--";
    return body;
}

RestClient::RestClient(NetworkThread& network, const UserDefaults& defaults, AccessTokenSource& tokens,
                       const ServerUtilities& utilities, RestClientOptions options)
    : m_network(network), m_defaults(defaults), m_tokens(tokens), m_utilities(utilities), m_options(std::move(options))
{
}

QString RestClient::timeZone() const { return m_options.timeZone ? m_options.timeZone() : requesterTimeZone(); }

void RestClient::fail(RestError error, RestCompletion completion) const
{
    // A settings sentence names the setting: the log keeps it, the caller (and so the user) gets a plain one.
    if (error.kind == RestError::Kind::Settings)
        error.description = serverNotSetUpFor(error.description);
    else
        LOG_ERROR(error.description);
    m_network.async([error = std::move(error), completion = std::move(completion)] { completion(std::nullopt, error); });
}

void RestClient::executeHTTPCall(const Checked<QUrl>& url, Origin origin, const QString& httpMethodName,
                                 const HeaderList& headers, const std::optional<QVariantMap>& parameter,
                                 RestCompletion completion) const
{
    const QByteArray method = httpMethodName.toUpper().toLatin1();
    std::optional<QVariantMap> body = method == "GET" ? std::nullopt : parameter;
    sendJson(url, origin, method, std::move(body), headers, std::nullopt, true, Kind::StatusChecked,
             std::move(completion));
}

void RestClient::executeHTTPCall(const Checked<QUrl>& url, Origin origin, bool isPost, const HeaderList& headers,
                                 const std::optional<QVariantMap>& parameter, RestCompletion completion,
                                 Delivery delivery) const
{
    if (url)
        LOG_DEBUG((isPost ? QStringLiteral("Post URL: ") : QStringLiteral("Get URL: ")) + url->toString());
    sendJson(url, origin, isPost ? "POST" : "GET", isPost ? parameter : std::nullopt, headers, std::nullopt, true,
             Kind::StatusChecked, std::move(completion), delivery);
}

void RestClient::executeSyncHTTPCall(const Checked<QUrl>& url, Origin origin, bool isPost, const HeaderList& headers,
                                     const std::optional<QVariantMap>& parameter, RestCompletion completion) const
{
    if (url)
        LOG_DEBUG((isPost ? QStringLiteral("Post URL: ") : QStringLiteral("Get URL: ")) + url->toString());
    sendJson(url, origin, isPost ? "POST" : "GET", isPost ? parameter : std::nullopt, headers, std::nullopt, true,
             Kind::StatusCheckedSync, std::move(completion));
}

void RestClient::postRequestTo(const Checked<QUrl>& url, Origin origin, const QVariantMap& parameter,
                               RestCompletion completion, Delivery delivery, StoredToken storedToken) const
{
    if (url)
        LOG_DEBUG(QStringLiteral("Post URL: ") + url->toString());
    sendJson(url, origin, "POST", parameter, {}, storedToken, true, Kind::Raw, std::move(completion), delivery);
}

void RestClient::updateRequestTo(const Checked<QUrl>& url, Origin origin, const QVariantMap& parameter,
                                 RestCompletion completion) const
{
    if (url)
        LOG_DEBUG(QStringLiteral("Update URL: ") + url->toString());
    sendJson(url, origin, "PUT", parameter.isEmpty() ? std::nullopt : std::optional<QVariantMap>(parameter), {},
             StoredToken::Required, true, Kind::Raw, std::move(completion));
}

void RestClient::deleteRequestTo(const Checked<QUrl>& url, Origin origin, RestCompletion completion) const
{
    if (url)
        LOG_DEBUG(QStringLiteral("DELETE URL: ") + url->toString());
    sendJson(url, origin, "DELETE", std::nullopt, {}, StoredToken::Required, false, Kind::Raw, std::move(completion));
}

void RestClient::sendJson(const Checked<QUrl>& url, Origin origin, const QByteArray& method, std::optional<QVariantMap> body,
                          HeaderList headers, std::optional<StoredToken> storedToken, bool setTimeZone, Kind kind,
                          RestCompletion completion, Delivery delivery) const
{
    if (!url)
        return fail(RestError{RestError::Kind::Settings, 0, url.error}, std::move(completion));
    // Checked in its encoded form: an encoded segment (a space, say) is part of a usable address.
    const auto usable = checkServiceUrl(url->toString(QUrl::FullyEncoded), QStringLiteral("SERVER_BASE_URL"), false);
    if (!usable)
        return fail(RestError{RestError::Kind::Settings, 0, usable.error}, std::move(completion));

    JsonRequestPlan plan{*url, method, std::nullopt, std::move(headers), std::nullopt, setTimeZone};
    if (body) {
        plan.body = jsonToData(*body);
        if (!plan.body)
            return fail(RestError{RestError::Kind::Request, 0,
                                  QStringLiteral("The request was not sent: its body cannot be written as JSON.")},
                        std::move(completion));
    }
    const SignIn current = m_tokens.currentSignIn();
    if (storedToken && *storedToken != StoredToken::Never && !current.token.isEmpty()) {
        if (*storedToken == StoredToken::Required || !m_tokens.isRefused(current.token))
            plan.bearerToken = current.token;
    }
    const RequestToken token(m_tokens, bearerTokenOf(plan), origin);
    if (token.refusedAlready()) {
        LOG_INFO("The request was not sent: the server has refused the sign-in's token.");
        return m_network.async([completion = std::move(completion)] {
            completion(std::nullopt, RestError{RestError::Kind::Status, 401, kSignInEnded});
        });
    }
    const bool local = m_utilities.isLocalServer();
    const int timeoutMs = m_options.timeoutMs;
    // The request may go out after this client is gone (a public address look-up comes first): it holds
    // nothing of the client's but the network thread and the token source, which outlive every request.
    const auto zone = [zoneSetting = m_options.timeZone] { return zoneSetting ? zoneSetting() : requesterTimeZone(); };
    NetworkThread* network = &m_network;
    const std::function<void(RestCompletion&)> cancelled = [](RestCompletion& done) {
        done(std::nullopt, RestError::cancelled());
    };
    const auto call = PendingCall<RestCompletion>::start(std::move(completion), signInOf(token.token(), current),
                                                         m_tokens, onNetworkThread(m_network), cancelled);

    auto send = [network, token, call, cancelled, plan = std::move(plan), zone, timeoutMs, kind,
                 delivery](std::optional<QString> forwardedFor) mutable {
        if (!mayStillSend(*call, token))
            return;
        detail::TransferRequest transfer{buildJsonRequest(plan, forwardedFor, zone(), timeoutMs), plan.method,
                                         plan.body};
        transfer.sendOnce = delivery == Delivery::Once;
        detail::startTransfer(
            network->accessManager(), std::move(transfer), [kind, token, call, cancelled](detail::TransferResult result) {
                if (kind == Kind::StatusCheckedSync)
                    LOG_DEBUG("Finished sync http call..");
                const AnswerStep step = takeAnswer(*call, token, result, cancelled);
                if (step == AnswerStep::dropped)
                    return;
                auto& completion = call->completion();
                if (result.failure) {
                    if (kind != Kind::Raw)
                        LOG_ERROR(QStringLiteral("Server call failed - ") + result.failure->description);
                    completion(std::nullopt, result.failure);
                    return;
                }
                if (kind != Kind::Raw && result.status != 200) {
                    const bool logBody = kind == Kind::StatusChecked && !result.body.isEmpty();
                    LOG_ERROR(QStringLiteral("executeHTTPCall: statusCode should be 200, but is ") +
                              (logBody ? bodyForLog(result.body) : QString::number(*result.status)));
                    completion(std::nullopt, step == AnswerStep::refusal ? RestError{RestError::Kind::Status, 401, kSignInEnded}
                                                     : RestError::status(*result.status));
                    return;
                }
                completion(std::move(result.body), std::nullopt);
            });
    };
    if (local)
        m_utilities.getPublicIPAddress(std::move(send));  // answers on the network thread
    else
        m_network.async([send = std::move(send)]() mutable { send(std::nullopt); });
}

void RestClient::executeMultiplartDataRequest(const Checked<QUrl>& url, Origin origin, const QVariantMap& data,
                                              const std::optional<MultipartFile>& file, const HeaderList& headers,
                                              MultipartCompletion completion, Delivery delivery) const
{
    if (m_options.reachable && !m_options.reachable()) {
        LOG_ERROR("internet is not available");
        completion(false, {}, kOfflineMessage);
        return;
    }
    auto failSoon = [this, &completion](const QString& settingSentence) {
        m_network.async([sentence = serverNotSetUpFor(settingSentence), completion = std::move(completion)] {
            completion(false, {}, sentence);
        });
    };
    if (!url)
        return failSoon(url.error);
    if (const auto usable = checkServiceUrl(url->toString(), QStringLiteral("SERVER_BASE_URL"), false); !usable)
        return failSoon(usable.error);

    const SignIn current = m_tokens.currentSignIn();
    const RequestToken token(
        m_tokens, bearerTokenOf(JsonRequestPlan{*url, "POST", std::nullopt, headers, std::nullopt, false}), origin);
    if (token.refusedAlready()) {
        LOG_INFO("The request was not sent: the server has refused the sign-in's token.");
        return m_network.async([completion = std::move(completion)] { completion(false, {}, kSignInEnded); });
    }
    const std::function<void(MultipartCompletion&)> cancelled = [](MultipartCompletion& done) {
        done(false, {}, QString());
    };
    const auto call = PendingCall<MultipartCompletion>::start(std::move(completion), signInOf(token.token(), current),
                                                              m_tokens, onNetworkThread(m_network), cancelled);
    const QByteArray boundary = newMultipartBoundary();
    LOG_DEBUG(QStringLiteral("Post URL: ") + url->toString());
    QNetworkRequest request(*url);
    request.setTransferTimeout(m_options.timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    const QByteArray dataJson = jsonToData(data).value_or(QByteArray());
    QByteArray body = buildMultipartBody(boundary, dataJson, file);
    for (const auto& [name, value] : headers) {
        if (!isEmptyAuthorization(name, value))
            addHeader(request, name, value);
    }

    // As with the JSON requests: nothing of this client is used once the request waits for the network thread.
    NetworkThread* network = &m_network;
    m_network.async([network, token, call, cancelled, request, body = std::move(body), delivery]() mutable {
        if (!mayStillSend(*call, token))
            return;
        detail::TransferRequest transfer{request, "POST", std::move(body)};
        transfer.sendOnce = delivery == Delivery::Once;
        detail::startTransfer(
            network->accessManager(), std::move(transfer), [token, call, cancelled](detail::TransferResult result) {
                if (takeAnswer(*call, token, result, cancelled) == AnswerStep::dropped)
                    return;
                auto& completion = call->completion();
                if (result.status && *result.status != 200 && !result.body.isEmpty())
                    LOG_INFO(QStringLiteral("Multipart request got invalid response code as %1 and data is: %2")
                                 .arg(*result.status)
                                 .arg(bodyForLog(result.body)));
                if (result.failure) {
                    LOG_ERROR(QStringLiteral("Multipart request got failed...") + result.failure->description);
                    if (result.failure->kind == RestError::Kind::Unconfirmed)
                        completion(false, {}, result.failure->description);
                    else
                        completion(false, {},
                                   QStringLiteral("Error Domain=QNetworkReply Code=%1 \"%2\"")
                                       .arg(result.failure->code)
                                       .arg(result.failure->description));
                    return;
                }
                LOG_INFO(QStringLiteral("Output is: ") + answerOutline(result.body));
                LOG_INFO("Multipart request processing done...");
                completion(true, std::move(result.body), {});
            });
    });
}

}  // namespace velmora::server
