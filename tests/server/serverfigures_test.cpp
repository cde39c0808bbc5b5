// The one check for figures from the server: what each kind of figure can mean, and the dash for one that
// cannot mean anything.
#include "server/serverfigures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace velmora;
using figures::Kind;

TEST(ServerFigures, EachKindKeepsWhatItCanMeanAndNothingElse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        Kind kind;
        double value;
        bool kept;
    } cases[] = {
        {Kind::percent, 0, true},          {Kind::percent, 46.5, true},      {Kind::percent, 100, true},
        {Kind::percent, 100.5, false},     {Kind::percent, -0.5, false},     {Kind::percent, 1e308, false},
        {Kind::count, 0, true},            {Kind::count, 60, true},          {Kind::count, -3, false},
        {Kind::count, 1e308, false},       {Kind::count, 9.2e18, false},
        {Kind::points, 1200, true},        {Kind::points, 1e12, true},       {Kind::points, 1e13, false},
        {Kind::points, -1, false},         {Kind::points, 1e308, false},     {Kind::points, -1e308, false},
        {Kind::minutes, 125, true},        {Kind::minutes, 52596000, true},  {Kind::minutes, 52596001, false},
        {Kind::minutes, 1e308, false},     {Kind::minutes, -5, false},
        {Kind::seconds, 360000, true},     {Kind::seconds, 3.2e9, false},
        {Kind::percent, nan, false},       {Kind::points, infinity, false},  {Kind::minutes, -infinity, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", value " << c.value);
        EXPECT_EQ(figures::checked(c.kind, c.value).has_value(), c.kept);
        EXPECT_EQ(figures::checked(c.kind, QVariant(c.value)).has_value(), c.kept);
    }
}

TEST(ServerFigures, OnlyNumbersAreFiguresAndAnUnknownOneShowsAsADash)
{
    EXPECT_EQ(figures::checkedWhole(Kind::count, QVariant(qint64(60))), 60);
    EXPECT_EQ(figures::checkedWhole(Kind::minutes, QVariant(125.9)), 125);
    EXPECT_EQ(figures::checked(Kind::count, QVariant(QStringLiteral("60"))), std::nullopt);
    EXPECT_EQ(figures::checked(Kind::count, QVariant(true)), std::nullopt);
    EXPECT_EQ(figures::checked(Kind::count, QVariant()), std::nullopt);

    EXPECT_EQ(figures::checkedDecimal(Kind::count, QStringLiteral(" 60 ")), 60);
    EXPECT_EQ(figures::checkedDecimal(Kind::count, QStringLiteral("-3")), std::nullopt);
    EXPECT_EQ(figures::checkedDecimal(Kind::count, QStringLiteral("9223372036854775807")), std::nullopt);
    EXPECT_EQ(figures::checkedDecimal(Kind::count, QStringLiteral("lots")), std::nullopt);

    EXPECT_EQ(figures::wholeText(1200), QStringLiteral("1200"));
    EXPECT_EQ(figures::wholeText(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(figures::minutesText(125), QStringLiteral("2H 5m"));
    EXPECT_EQ(figures::minutesText(figures::checkedWhole(Kind::minutes, 1e308)), QStringLiteral("—"));
}
