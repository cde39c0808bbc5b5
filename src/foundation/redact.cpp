#include "foundation/redact.h"

#include "foundation/knownsecrets.h"

#include <QRegularExpression>
#include <QVariantList>

namespace velmora::redact {

namespace {
// Key names holding any of these words name a secret...
const char* const secretWords[] = {"token",      "password",    "passwd",     "secret",      "checksum",
                                   "authorization", "apikey",   "api_key",    "privatekey",  "private_key",
                                   "accesskey",  "access_key",  "cookie",     "signature",   "credential",
                                   "response_id", "jwt",        "coupon",     "serial",      "macaddress",
                                   "mac_address", "ipaddress",  "ip_address", "publicip",    "public_ip"};
// ...and so do these keys as a whole: an OAuth code, a network or hardware address.
const char* const secretKeys[] = {"code", "ip", "mac"};

QVariant redactedValue(const QString& key, const QVariant& value);

QVariantList redactedList(const QVariantList& list, const QString& key)
{
    QVariantList out;
    out.reserve(list.size());
    for (const QVariant& item : list)
        out.append(redactedValue(key, item));
    return out;
}

QVariant redactedValue(const QString& key, const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return redactedMap(value.toMap());
    if (value.typeId() == QMetaType::QVariantList)
        return redactedList(value.toList(), key);
    if (isSecretKey(key))
        return secret(value.toString());
    return value;
}

// A value an earlier pattern has replaced already (or its start, where a later pattern stops at the comma).
bool isRedacted(QStringView value)
{
    return value.startsWith(QLatin1String("<redacted")) || value.startsWith(QLatin1String("<empty>"));
}

// Replaces the value group of every match whose key group names a secret (keyGroup 0: every match).
QString replaceAll(const QString& input, const QRegularExpression& pattern, int keyGroup, int valueGroup)
{
    QString output;
    qsizetype last = 0;
    auto matches = pattern.globalMatch(input);
    while (matches.hasNext()) {
        const auto match = matches.next();
        if (keyGroup > 0 && !isSecretKey(match.captured(keyGroup)))
            continue;
        if (match.capturedStart(valueGroup) < last || isRedacted(match.capturedView(valueGroup)))
            continue;
        output += QStringView(input).mid(last, match.capturedStart(valueGroup) - last);
        output += secret(match.captured(valueGroup));
        last = match.capturedEnd(valueGroup);
    }
    output += QStringView(input).mid(last);
    return output;
}
}  // namespace

QString secret(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("<empty>");
    return QStringLiteral("<redacted, %1 chars>").arg(value.size());
}

bool isSecretKey(const QString& key)
{
    const QString lower = key.toLower();
    for (const char* word : secretWords) {
        if (lower.contains(QLatin1String(word)))
            return true;
    }
    for (const char* whole : secretKeys) {
        if (lower == QLatin1String(whole))
            return true;
    }
    return false;
}

QVariantMap redactedMap(const QVariantMap& map)
{
    QVariantMap out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(it.key(), redactedValue(it.key(), it.value()));
    return out;
}

QString redactedText(const QString& text)
{
    using Pattern = QRegularExpression;
    // "key": "value" and "key": 123 (JSON). A string cut before its closing quote ends with its line, so a
    // text cut short never hides the lines after it.
    static const Pattern jsonString(QStringLiteral("\"([^\"\\\\\\n]*)\"\\s*:\\s*\"((?:[^\"\\\\\\n]|\\\\.)*)(?:\"|$)"),
                                    Pattern::MultilineOption);
    static const Pattern jsonNumber(QStringLiteral("\"([^\"\\\\\\n]*)\"\\s*:\\s*(-?[0-9][0-9.eE+-]*)"));
    // The same inside a string that holds JSON text (an event's data sent as text), where every quote is
    // escaped, once per level: \"key\":\"value\". The value ends at the first quote escaped as the key's;
    // it is only looked at, so that the pairs of a deeper level inside it are found too.
    static const Pattern escapedJsonString(
        QStringLiteral("(\\\\+)\"([^\"\\\\\\n]*)\\1\"\\s*:\\s*\\1\"(?=(.*?)(?:(?<!\\\\)\\1\"|$))"),
        Pattern::MultilineOption);
    static const Pattern escapedJsonNumber(
        QStringLiteral("(\\\\+)\"([^\"\\\\\\n]*)\\1\"\\s*:\\s*(-?[0-9][0-9.eE+-]*)"));
    // A map as Qt's debug output writes it: ("key", QVariant(QString, "value")) or ("key", "value"), and
    // ("key", QVariant(int, 123)).
    static const Pattern debugMapString(
        QStringLiteral("\\(\"([^\"\\\\\\n]*)\",\\s*(?:QVariant\\([^\"()\\n]*?,\\s*)?\"((?:[^\"\\\\\\n]|\\\\.)*)(?:\"|$)"),
        Pattern::MultilineOption);
    static const Pattern debugMapNumber(
        QStringLiteral("\\(\"([^\"\\\\\\n]*)\",\\s*(?:QVariant\\([^\"()\\n]*?,\\s*)?(-?[0-9][0-9.eE+-]*)"));
    // key=value (query strings, forms).
    static const Pattern formPair(QStringLiteral("(^|[?&;\\s])([A-Za-z0-9_.-]+)=([^&;\\s\"]*)"));
    // "Key: value" as a header line (the whole rest of the line)...
    static const Pattern headerLine(QStringLiteral("^([A-Za-z0-9_-]+)(:[ \\t]*)(.*)$"), Pattern::MultilineOption);
    // ...an Authorization anywhere, with its scheme...
    static const Pattern authorization(
        QStringLiteral("\\b((?:proxy-)?authorization)[\"']?\\s*[:=]\\s*[\"']?((?:(?:basic|bearer|digest|negotiate|token)"
                       "[ \\t]+)?[^\\s\"',;&]+)"),
        Pattern::CaseInsensitiveOption);
    // ...and "Key: value" within a line (up to a blank, comma or semicolon).
    static const Pattern labelled(QStringLiteral("(^|[\\s,;{(\\[])([A-Za-z][A-Za-z0-9_-]*)(:[ \\t]*)([^\\s,;\"]+)"));
    // A user and password in a URL, a Bearer token anywhere, a hardware (MAC) address anywhere.
    static const Pattern userInfo(QStringLiteral("\\b[A-Za-z][A-Za-z0-9+.-]*://([^/\\s@?#\"]+)@"));
    static const Pattern bearer(QStringLiteral("Bearer\\s+([A-Za-z0-9._~+/=-]+)"), Pattern::CaseInsensitiveOption);
    static const Pattern macAddress(QStringLiteral("\\b([0-9A-Fa-f]{2}(?:[:-][0-9A-Fa-f]{2}){5})\\b"));

    QString out = replaceAll(withoutKnownSecrets(text), jsonString, 1, 2);
    out = replaceAll(out, jsonNumber, 1, 2);
    out = replaceAll(out, escapedJsonString, 2, 3);
    out = replaceAll(out, escapedJsonNumber, 2, 3);
    out = replaceAll(out, debugMapString, 1, 2);
    out = replaceAll(out, debugMapNumber, 1, 2);
    out = replaceAll(out, formPair, 2, 3);
    out = replaceAll(out, headerLine, 1, 3);
    out = replaceAll(out, authorization, 0, 2);
    out = replaceAll(out, labelled, 2, 4);
    out = replaceAll(out, userInfo, 0, 1);
    out = replaceAll(out, bearer, 0, 1);
    return replaceAll(out, macAddress, 0, 1);
}

QString redactedExcerpt(const QString& text, qsizetype limit)
{
    const QString redacted = redactedText(text);
    return redacted.size() > limit ? redacted.left(limit) + QStringLiteral("…") : redacted;
}

}  // namespace velmora::redact
