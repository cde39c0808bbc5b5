/*
 * Stateless checks and texts for the team forms. The optionals read opposite ways:
 * teamNameProblem() returns a message when the input is bad, while weekGoalFromTarget() and
 * invitationAddress() return the usable value and nothing when it is bad.
 */
#include "teams/teamformrules.h"

#include "foundation/velmorautils.h"
#include "server/serverfigures.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace velmora {

std::optional<QString> teamNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Please enter team name.");
    // A name of exactly 40 units passes and 41 fails; a character stored as a surrogate pair
    // counts as two.
    if (name.size() > kMaximumTeamNameLength)
        return QStringLiteral("The team name should have a maximum of 40 characters");
    return std::nullopt;
}

long long steppedWeekGoal(long long goal, bool up) { return VelmoraUtils::getNextGoalValue(goal, up); }

std::optional<long long> weekGoalFromTarget(const QString& target)
{
    const auto goal = figures::readText(figures::Kind::points, target).whole();
    // Zero is treated like an unreadable target, so "0" gives an unknown goal.
    return goal && *goal > 0 ? goal : std::nullopt;
}

QString weekGoalText(const std::optional<long long>& goal)
{
    if (!goal)
        return QStringLiteral("Team week goal: ") + figures::unknownText();
    const double thousands = double(*goal) / 1000.0;
    // Whole thousands print without decimals, 3000 as 3K; others take the shortest exact form,
    // 1250 as 1.25K.
    const QString number = std::floor(thousands) == thousands ? QString::number(thousands, 'f', 0)
                                                              : QString::number(thousands, 'g', QLocale::FloatingPointShortest);
    return QStringLiteral("Team week goal: ") + number + QStringLiteral("K");
}

std::optional<QString> invitationAddress(const QString& text)
{
    // The whole trimmed text must be the address: words around it make it no address.
    static const QRegularExpression rule(QStringLiteral("^[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,20}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Trimming also removes a final newline, which $ alone would let through.
    const QString trimmed = text.trimmed();
    if (!rule.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed;
}

}  // namespace velmora
