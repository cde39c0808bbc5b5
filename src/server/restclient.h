#pragma once
// Every REST request to the product server is framed and sent here. Three kinds of completion:
//  - raw: a transport failure gives (nothing, error); any HTTP answer gives (its body, nothing);
//  - status-checked: as raw, but an answer other than exactly 200 gives (nothing, "Invalid response status
//    code N received.") and drops the body;
//  - multipart: (true, body) for any HTTP answer, (false, failure text) otherwise.
// Calls return at once; the request runs on the network thread and every call completes exactly once, there
// (only the multipart request's offline answer comes before the call returns). A call whose address or body
// cannot be used sends nothing and fails with one sentence. A request sent with the signed-in user's token
// belongs to that sign-in: when the sign-in ends or changes before its answer (the token source's generation
// moves on), the call ends at once as cancelled (RestError::Kind::Cancelled; a multipart call fails with an
// empty text), and the answer, when it comes, is dropped unread. A call that has ended so is never sent, however
// long it waited before sending (the public address look-up of a local server, the network thread).
#include "server/offlinemessage.h"
#include "server/requestorigin.h"
#include "server/resterror.h"
#include "server/serversettings.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace velmora {
class UserDefaults;
}

namespace velmora::server {

class AccessTokenSource;
class NetworkThread;
class ServerUtilities;

// Header name and value, in the order given.
using HeaderList = QList<QPair<QByteArray, QByteArray>>;

using RestCompletion = std::function<void(std::optional<QByteArray> body, std::optional<RestError> error)>;

struct MultipartFile {
    QString fileName;
    QByteArray bytes;
};
// success: `body` holds the answer; otherwise `failure` says why.
using MultipartCompletion = std::function<void(bool success, QByteArray body, QString failure)>;

// Whether the HTTP layer may send a request again when its connection closes before the answer (Qt does
// so for every method). A request that creates or changes something on the server (an account, a team, an
// invitation, a purchase) goes `Once`: it is sent at most once, and when it went out and no answer came
// back the call fails with RestError::Kind::Unconfirmed (a multipart call with that error's sentence).
enum class Delivery { MayRepeat, Once };

// Whether a request of the raw kinds carries the stored token.
enum class StoredToken {
    Required,    // the signed-in user's request: with a token the server refused, nothing is sent
    IfSignedIn,  // the token while its sign-in holds; after the server refused it the request goes without
    Never,       // a request that signs in or registers: whoever was signed in before has no part in it
};

struct RestClientOptions {
    int timeoutMs = 60'000;
    // The "RequesterTimeZone" value; the system's zone at the current instant by default.
    std::function<QString()> timeZone;
    // The reachability flag the multipart request checks; always reachable when not set.
    std::function<bool()> reachable;
};

// The product server's address for a path: the base address, "/", the literal path (slashes at its ends
// dropped) and each id as one percent-encoded segment. An id that is empty or holds anything but letters,
// digits, "-" and "_" refuses the address.
Checked<QUrl> serverUrl(const ServerSettings& settings, const QString& path, const QStringList& ids = {});

// What goes on the wire for one JSON request; built without the network (used by the benchmarks too).
struct JsonRequestPlan {
    QUrl url;
    QByteArray method;
    std::optional<QByteArray> body;
    HeaderList callerHeaders;
    std::optional<QString> bearerToken;  // "Authorization: Bearer <token>" when non-empty
    bool setTimeZone = true;
};
QNetworkRequest buildJsonRequest(const JsonRequestPlan& plan, const std::optional<QString>& forwardedFor,
                                 const QString& timeZone, int timeoutMs);

// The multipart body: a "data" part with the JSON text, and a "files.profileimage" part when a file is given.
QByteArray buildMultipartBody(const QByteArray& boundary, const QByteArray& dataJson,
                              const std::optional<MultipartFile>& file);
// "Boundary-" and an upper-case UUID.
QByteArray newMultipartBoundary();

class RestClient {
public:
    // Everything given must outlive the client; `tokens` also every request it sent. A request carrying the
    // token (the stored one or the caller's Bearer) that meets an HTTP 401 tells `tokens`, and fails
    // status-checked with kSignInEnded; with a token `tokens` holds refused nothing is sent and the call
    // fails so at once.
    RestClient(NetworkThread& network, const UserDefaults& defaults, AccessTokenSource& tokens,
               const ServerUtilities& utilities, RestClientOptions options = {});

    // Status-checked. The method is sent upper-cased; a body goes with every method but GET. The caller's
    // headers come first ("Content-Type" is replaced, "Authorization" kept).
    void executeHTTPCall(const Checked<QUrl>& url, Origin origin, const QString& httpMethodName,
                         const HeaderList& headers, const std::optional<QVariantMap>& parameter,
                         RestCompletion completion) const;
    // Status-checked POST, or GET (which never carries a body: the parameters are dropped).
    void executeHTTPCall(const Checked<QUrl>& url, Origin origin, bool isPost, const HeaderList& headers,
                         const std::optional<QVariantMap>& parameter, RestCompletion completion,
                         Delivery delivery = Delivery::MayRepeat) const;
    // The same request; logs a little more. It does not make the caller wait either.
    void executeSyncHTTPCall(const Checked<QUrl>& url, Origin origin, bool isPost, const HeaderList& headers,
                             const std::optional<QVariantMap>& parameter, RestCompletion completion) const;

    // Raw. POST with the dictionary as JSON, always; "Authorization" from the access token source, as
    // `storedToken` says.
    void postRequestTo(const Checked<QUrl>& url, Origin origin, const QVariantMap& parameter, RestCompletion completion,
                       Delivery delivery = Delivery::MayRepeat, StoredToken storedToken = StoredToken::Required) const;
    // Raw. PUT with the dictionary as JSON when it holds an entry, else no body.
    void updateRequestTo(const Checked<QUrl>& url, Origin origin, const QVariantMap& parameter,
                         RestCompletion completion) const;
    // Raw. DELETE without body and without "RequesterTimeZone".
    void deleteRequestTo(const Checked<QUrl>& url, Origin origin, RestCompletion completion) const;

    // Multipart POST: the sorted JSON of `data`, and the file when given. Headers of its own: only the
    // content type; the caller's follow.
    void executeMultiplartDataRequest(const Checked<QUrl>& url, Origin origin, const QVariantMap& data,
                                      const std::optional<MultipartFile>& file, const HeaderList& headers,
                                      MultipartCompletion completion, Delivery delivery = Delivery::MayRepeat) const;

    const UserDefaults& defaults() const { return m_defaults; }
    const ServerUtilities& utilities() const { return m_utilities; }

private:
    enum class Kind { Raw, StatusChecked, StatusCheckedSync };
    void sendJson(const Checked<QUrl>& url, Origin origin, const QByteArray& method, std::optional<QVariantMap> body,
                  HeaderList headers, std::optional<StoredToken> storedToken, bool setTimeZone, Kind kind,
                  RestCompletion completion, Delivery delivery = Delivery::MayRepeat) const;
    void fail(RestError error, RestCompletion completion) const;
    QString timeZone() const;

    NetworkThread& m_network;
    const UserDefaults& m_defaults;
    AccessTokenSource& m_tokens;
    const ServerUtilities& m_utilities;
    RestClientOptions m_options;
};

}  // namespace velmora::server
