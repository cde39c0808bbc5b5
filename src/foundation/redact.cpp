#include "foundation/redact.h"

#include <QRegularExpression>
#include <QVariantList>

namespace velmora::redact {

namespace {
const char* const secretWords[] = {"token",  "password",  "passwd",    "secret",     "checksum",   "authorization",
                                   "apikey", "api_key",   "privatekey", "private_key", "accesskey", "access_key",
                                   "cookie", "signature", "credential", "response_id", "jwt"};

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
    // "key": "value" (JSON), key=value (query strings, forms) and "Key: value" (headers), where the key
    // names a secret; then any Bearer token left over.
    static const QRegularExpression jsonPair(
        QStringLiteral("(\"([^\"\\\\]*)\"\\s*:\\s*)\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression formPair(QStringLiteral("(^|[?&;\\s])([A-Za-z0-9_.-]+)=([^&;\\s\"]*)"));
    static const QRegularExpression headerLine(
        QStringLiteral("^([A-Za-z0-9_-]+)(:[ \\t]*)(.*)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)([A-Za-z0-9._~+/=-]+)"),
                                           QRegularExpression::CaseInsensitiveOption);

    const auto replaceAll = [](const QString& input, const QRegularExpression& pattern, int keyGroup,
                               int valueGroup) {
        QString output;
        qsizetype last = 0;
        auto matches = pattern.globalMatch(input);
        while (matches.hasNext()) {
            const auto match = matches.next();
            if (!isSecretKey(match.captured(keyGroup)))
                continue;
            output += QStringView(input).mid(last, match.capturedStart(valueGroup) - last);
            output += secret(match.captured(valueGroup));
            last = match.capturedEnd(valueGroup);
        }
        output += QStringView(input).mid(last);
        return output;
    };

    QString out = replaceAll(text, jsonPair, 2, 3);
    out = replaceAll(out, formPair, 2, 3);
    out = replaceAll(out, headerLine, 1, 3);
    QString result;
    qsizetype last = 0;
    auto tokens = bearer.globalMatch(out);
    while (tokens.hasNext()) {
        const auto match = tokens.next();
        result += QStringView(out).mid(last, match.capturedStart(2) - last);
        result += secret(match.captured(2));
        last = match.capturedEnd(2);
    }
    result += QStringView(out).mid(last);
    return result;
}

}  // namespace velmora::redact
