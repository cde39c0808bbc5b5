#include "account/emailaddress.h"

#include <QRegularExpression>

namespace velmora {

std::optional<QString> acceptedEmailAddress(const QString& typed)
{
    static const QRegularExpression rule(QStringLiteral("\\A[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,20}\\z"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = typed.trimmed();
    if (!rule.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed;
}

}  // namespace velmora
