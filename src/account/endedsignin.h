#pragma once
// The end of the stored sign-in, kept with its token in the secret store so that it outlives the run: the
// server refused the token and the user was kept. It holds the token's hash (never the token) and what the
// server said; the next start loads that sign-in as ended and sends nothing with its token.
#include "account/errorjson.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

struct EndedSignIn {
    QByteArray tokenHash;
    std::optional<ErrorJSON> refusal;

    static EndedSignIn of(const QString& token, const std::optional<ErrorJSON>& refusal);
    // Nothing when `data` is not such a record.
    static std::optional<EndedSignIn> fromData(const QByteArray& data);
    QByteArray toData() const;
    bool isOf(const QString& token) const;
};

}  // namespace velmora
