#pragma once
// Secrets never reach a log line: log files are mailed with feedback. Wrap tokens, passwords, keys and
// checksums in these before logging them, or log a request's fields through redactedMap()/redactedText().
#include <QString>
#include <QVariantMap>

namespace velmora::redact {

// "<redacted, 36 chars>" (or "<empty>"): whether a value was there and how long, never the value.
QString secret(const QString& value);

// True for keys that name secrets: tokens, passwords, secrets, keys, checksums, authorization, cookies,
// signatures, credentials and jwt, in any letter case, and RESPONSE_ID (where the access token is kept).
bool isSecretKey(const QString& key);

// A copy with every value under a secret key replaced by secret(), in nested maps and lists too.
QVariantMap redactedMap(const QVariantMap& map);

// A text (JSON, a query string, HTTP headers) with the values of secret keys and "Bearer" tokens replaced.
QString redactedText(const QString& text);

}  // namespace velmora::redact
