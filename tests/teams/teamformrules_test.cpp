// The team form rules: the name on saving, the goal's steps and text, and the invitation address.
#include "teams/teamformrules.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Checks the free functions behind the team form with fixed inputs: whether a name may be saved,
// where a goal goes when stepped up or down, how a goal reads as text, and which typed text counts
// as an address. An empty optional has two opposite meanings here: from teamNameProblem it means
// the name is fine, from weekGoalFromTarget and invitationAddress that the input is unusable. The
// functions are called on plain values, so the cases can run in any order.
TEST(TeamFormRules, TheNameIsCountedInUtf16UnitsAndTakenAsTyped)
{
    const QString tooLong = QStringLiteral("The team name should have a maximum of 40 characters");
    // The emoji is one character to the reader but two UTF-16 units: 38 + 2 makes 40 and passes,
    // 39 + 2 makes 41 and fails. Three spaces pass too, because the name is not trimmed before the
    // empty check.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QString(), QStringLiteral("Please enter team name.")},
        {QString(40, QLatin1Char('a')), std::nullopt},
        {QString(41, QLatin1Char('a')), tooLong},
        {QString(38, QLatin1Char('a')) + QString::fromUtf8("😀"), std::nullopt},
        {QString(39, QLatin1Char('a')) + QString::fromUtf8("😀"), tooLong},
        {QStringLiteral("   "), std::nullopt},
    };
    for (const auto& [name, problem] : cases)
        EXPECT_EQ(teamNameProblem(name), problem) << name.toStdString();
}

TEST(TeamFormRules, GoalStepsAndTheirTexts)
{
    struct Step {
        long long from;
        bool up;
        long long to;
        const char* text;
    };
    // The step depends on the size of the goal: 250 from 1000 down, 500 from 2000 up, 1000 between
    // 3000 and 4000. At 100 a step down changes nothing. The text divides by 1000 without padding
    // zeros, so 750 reads 0.75K.
    const Step steps[] = {{1000, false, 750, "Team week goal: 0.75K"}, {750, false, 500, "Team week goal: 0.5K"},
                          {100, false, 100, "Team week goal: 0.1K"},   {3000, true, 4000, "Team week goal: 4K"},
                          {4000, false, 3000, "Team week goal: 3K"},   {2000, true, 2500, "Team week goal: 2.5K"}};
    for (const auto& s : steps) {
        EXPECT_EQ(steppedWeekGoal(s.from, s.up), s.to) << s.from;
        EXPECT_EQ(weekGoalText(s.to), QString::fromLatin1(s.text));
    }
    EXPECT_EQ(weekGoalText(kDefaultWeekGoal), "Team week goal: 1K");
}

TEST(TeamFormRules, AGoalThatIsNoWholeNumberOfPointsShowsAsUnknown)
{
    // The nineteen-digit target is the largest signed 64-bit value, so it is refused for its size
    // and not because it fails to parse.
    const std::pair<const char*, std::optional<long long>> targets[] = {
        {"5000", 5000}, {"750", 750}, {"-5000", std::nullopt}, {"0", std::nullopt},
        {"9223372036854775807", std::nullopt}, {"2.5", std::nullopt}, {"NaN", std::nullopt}, {"", std::nullopt}};
    for (const auto& [target, goal] : targets) {
        EXPECT_EQ(weekGoalFromTarget(QString::fromLatin1(target)), goal) << target;
        EXPECT_EQ(weekGoalText(weekGoalFromTarget(QString::fromLatin1(target))),
                  goal ? weekGoalText(*goal) : QStringLiteral("Team week goal: —"))
            << target;
    }
}

TEST(TeamFormRules, AnInvitationGoesToOneWholeTrimmedAddress)
{
    // Spaces around the address are removed, but words around it make the whole text invalid
    // instead of being cut away. Letter case is kept as typed.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"a@b.cc", QStringLiteral("a@b.cc")},
        {"a@b", std::nullopt},
        {" a@b.cc ", QStringLiteral("a@b.cc")},
        {"x a@b.cc y", std::nullopt},
        {"NEW@EXAMPLE.TEST", QStringLiteral("NEW@EXAMPLE.TEST")},
        {"ab.cc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, address] : cases)
        EXPECT_EQ(invitationAddress(QString::fromUtf8(text)), address) << text;
}

}  // namespace
}  // namespace velmora
