#pragma once
// Secrets never reach a log line: log files are mailed with feedback. Wrap tokens, passwords, keys and
// checksums in these before logging them, or log a request's fields through redactedMap()/redactedText().
#include <QString>
#include <QVariantMap>

namespace velmora::redact {

// "<redacted, 36 chars>" (or "<empty>"): whether a value was there and how long, never the value.
QString secret(const QString& value);

// True for keys that name secrets: tokens, passwords, secrets, keys, checksums, authorization, cookies,
// signatures, credentials, jwt, coupons, serial numbers, MAC and IP addresses, in any letter case,
// RESPONSE_ID (where the access token is kept), and the keys "code", "ip" and "mac" as a whole.
bool isSecretKey(const QString& key);

// A copy with every value under a secret key replaced by secret(), in nested maps and lists too.
QVariantMap redactedMap(const QVariantMap& map);

// A text (JSON, a query string, HTTP headers, a log line) with the secrets this run knows by value
// (knownsecrets.h) and the values of secret keys, Authorization credentials, "Bearer" tokens, the user and
// password in URLs and MAC addresses replaced.
QString redactedText(const QString& text);

// An outside text (a server's answer, a frame) for a log line: redacted as a whole first, then cut to
// `limit` characters with "…" after a cut, so no piece of a secret survives the cut.
QString redactedExcerpt(const QString& text, qsizetype limit);

}  // namespace velmora::redact
