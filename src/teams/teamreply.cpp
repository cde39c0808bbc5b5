/*
 * Reduces the result of a REST call to one TeamReply. readTeamReply tests for cancellation,
 * another error, broken JSON, a non-object and a non-boolean `success`, in that order, and the
 * first that applies decides the outcome. The body is kept only when none does.
 */
#include "teams/teamreply.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "server/connectionfailure.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace velmora {

namespace {

// Tests the stored type instead of converting, since toString would turn the number 5 into "5" and
// let it pass as a message or an id.
std::optional<QString> nonEmptyString(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The reason goes to the log only; the user sees the fixed text.
TeamReply unreadable(const QString& why)
{
    LOG_ERROR(QStringLiteral("Team answer not understood: ") + why);
    return TeamReply{TeamReply::Outcome::Unreadable, teamtext::kFailed, {}};
}

}  // namespace

QString TeamReply::type() const { return nonEmptyString(body.value(QStringLiteral("type"))).value_or(QString()); }

std::optional<QString> TeamReply::dataId() const
{
    const QVariant data = body.value(QStringLiteral("data"));
    // A missing "data" gives an invalid QVariant, which fails this test too.
    if (data.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return nonEmptyString(data.toMap().value(QStringLiteral("id")));
}

TeamReply TeamReply::failed(const QString& why) { return TeamReply{Outcome::Failed, why, {}}; }

TeamReply readTeamReply(const std::optional<QByteArray>& body, const std::optional<server::RestError>& error)
{
    // Has to come before the general error test, which would otherwise give a cancelled call a
    // failure text to show.
    if (error && error->isCancelled())
        return TeamReply{TeamReply::Outcome::Cancelled, QString(), {}};
    if (error)
    {
        const QString text = server::userText(*error);
        return TeamReply::failed(text.isEmpty() ? teamtext::kFailed : text);
    }
    // With neither a body nor an error the bytes are empty, fail to parse and end as Unreadable.
    const QByteArray bytes = body.value_or(QByteArray());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return unreadable(parseError.errorString() + QStringLiteral(": ") +
                          redact::redactedExcerpt(QString::fromUtf8(bytes), 200));
    if (!document.isObject())
        return unreadable(QStringLiteral("the answer is not an object"));
    TeamReply reply;
    reply.body = document.object().toVariantMap();
    const QVariant success = reply.body.value(QStringLiteral("success"));
    // A `success` of "true" or 1 stops here, although toBool would take both for true.
    if (success.typeId() != QMetaType::Bool)
        return unreadable(QStringLiteral("no boolean success"));
    const auto message = nonEmptyString(reply.body.value(QStringLiteral("message")));
    if (success.toBool()) {
        reply.outcome = TeamReply::Outcome::Accepted;
        // May stay without a value, since an accepted answer needs no banner; a refusal falls back
        // to the fixed text.
        reply.message = message;
    } else {
        reply.outcome = TeamReply::Outcome::Refused;
        reply.message = message.value_or(teamtext::kFailed);
    }
    return reply;
}

}  // namespace velmora
