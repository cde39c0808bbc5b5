#include "ui/profile/emailaddress.h"

#include <QRegularExpression>

namespace velmora::profile {

std::optional<QString> emailAddressIn(const QString& text)
{
    static const QRegularExpression rule(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,20}")),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    if (!rule.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed;
}

}  // namespace velmora::profile
