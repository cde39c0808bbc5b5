// The lifetime lines and stars, from the server's figures and from the local ones, and the e-mail check.
#include "ui/profile/emailaddress.h"
#include "ui/profile/lifetimefigures.h"

#include <gtest/gtest.h>

using namespace velmora::profile;

namespace {

// An invalid QVariant, which a bare {} argument makes, leaves its key out of the map.
// QVariant::fromValue(nullptr) is valid though null, so its key goes in with a null value.
QVariantMap lifeTime(QVariant points, QVariant bonus, QVariant activeTime, QVariant productivity)
{
    QVariantMap map;
    for (const auto& [key, value] : {std::pair{"points", points}, std::pair{"bonusPoints", bonus},
                                     std::pair{"activeTime", activeTime}, std::pair{"productivity", productivity}})
        if (value.isValid())
            map.insert(QString::fromLatin1(key), value);
    return map;
}

// The expected lines are UTF-8 bytes, since the dash for an unknown figure is not ASCII, and have
// to be read with fromUtf8. stars is 0 in each row whose points are unknown.
struct ServerCase {
    const char* name;
    QVariantMap lifeTime;
    const char* points;
    const char* time;
    const char* productivity;
    int stars;
};

}  // namespace

// The first row traced: 150 + 60 give 210 points and 210 / 200 gives one star, 7500 seconds are
// 125 whole minutes or 2H 5m, and 62.3 goes up to 63%.
TEST(LifetimeFigures, serverFiguresAddTheBonusTruncateMinutesRoundProductivityUpAndCountStarsPer200)
{
    // Rows at 199, 200, 399 and 400 points pin both sides of the first two star steps. Whole hours
    // have no minutes part but keep the space after the H. 0.5 rounds up to 1%, while -0.5 is
    // unknown rather than rounded up to 0%.
    const ServerCase cases[] = {
        {"the usual", lifeTime(150, 60, 7500, 62.3), "Total Points: 210", "Total time active: 2H 5m",
         "Average productivity: 63%", 1},
        {"under a minute", lifeTime(0, 0, 59, 0), "Total Points: 0", "Total time active: 0m", "Average productivity: 0%", 0},
        {"one hour", lifeTime(0, 0, 3600, 99.01), "Total Points: 0", "Total time active: 1H ",
         "Average productivity: 100%", 0},
        {"199", lifeTime(199, 0, 0, 45.0), "Total Points: 199", "Total time active: 0m", "Average productivity: 45%", 0},
        {"200", lifeTime(150, 50, 0, 0.5), "Total Points: 200", "Total time active: 0m", "Average productivity: 1%", 1},
        {"399", lifeTime(399, 0, 0, 0), "Total Points: 399", "Total time active: 0m", "Average productivity: 0%", 1},
        {"400", lifeTime(400, 0, 0, 0), "Total Points: 400", "Total time active: 0m", "Average productivity: 0%", 2},
        {"ada", lifeTime(4200, 150, 360000, 63.4), "Total Points: 4350", "Total time active: 100H ",
         "Average productivity: 64%", 21},
        {"whole numbers as doubles", lifeTime(150.0, 60.0, 7500.9, qint64(62)), "Total Points: 210",
         "Total time active: 2H 5m", "Average productivity: 62%", 1},
        // A figure out of what it can mean is unknown on its own line; the others stay.
        {"negative time", lifeTime(150, 60, -1, 62.3), "Total Points: 210", "Total time active: —",
         "Average productivity: 63%", 1},
        {"points too large", lifeTime(1e300, 0, 7500, 62.3), "Total Points: —", "Total time active: 2H 5m",
         "Average productivity: 63%", 0},
        {"time of 1e308 seconds", lifeTime(150, 60, 1e308, 62.3), "Total Points: 210", "Total time active: —",
         "Average productivity: 63%", 1},
        {"productivity not finite or negative", lifeTime(-3, 60, 7500, std::numeric_limits<double>::infinity()),
         "Total Points: —", "Total time active: 2H 5m", "Average productivity: —", 0},
        {"productivity -0.5", lifeTime(150, 50, 0, -0.5), "Total Points: 200", "Total time active: 0m",
         "Average productivity: —", 1},
        // A value that is no figure of its kind is unknown on its own line too; text holding a number reads as it.
        {"points as text", lifeTime(QStringLiteral("150"), 60, 7500, 62.3), "Total Points: 210",
         "Total time active: 2H 5m", "Average productivity: 63%", 1},
        {"bonus as bool", lifeTime(150, true, 7500, 62.3), "Total Points: —", "Total time active: 2H 5m",
         "Average productivity: 63%", 0},
        {"fractional points", lifeTime(150.5, 60, 7500, 62.3), "Total Points: —", "Total time active: 2H 5m",
         "Average productivity: 63%", 0},
        {"time as an object", lifeTime(150, 60, QVariantMap{{"s", 1}}, QStringLiteral("NaN")), "Total Points: 210",
         "Total time active: —", "Average productivity: —", 1},
    };
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto figures = serverFigures(c.lifeTime);
        // ASSERT, because the lines below dereference the optional. It leaves the whole test, so
        // the rows after a failing one are not run.
        ASSERT_TRUE(figures.has_value());
        EXPECT_EQ(figures->pointsLine, QString::fromUtf8(c.points));
        EXPECT_EQ(figures->activeTimeLine, QString::fromUtf8(c.time));
        EXPECT_EQ(figures->productivityLine, QString::fromUtf8(c.productivity));
        EXPECT_EQ(figures->stars, c.stars);
    }
}

// A figure that is absent or null empties the whole result, unlike one that is present but makes
// no sense, which blanks its own line alone.
TEST(LifetimeFigures, serverFiguresWithOneLeftOutGiveNothing)
{
    const std::pair<const char*, QVariantMap> cases[] = {
        {"points missing", lifeTime({}, 60, 7500, 62.3)},
        {"bonus missing", lifeTime(150, {}, 7500, 62.3)},
        {"time missing", lifeTime(150, 60, {}, 62.3)},
        {"productivity missing", lifeTime(150, 60, 7500, {})},
        {"time as null", lifeTime(150, 60, QVariant::fromValue(nullptr), 62.3)},
    };
    for (const auto& [name, map] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(serverFigures(map).has_value());
    }
}

TEST(LifetimeFigures, localFiguresUseTheirOwnStarCount)
{
    // At 200 points a star 1234 points would give 6, so the expected 3 can only come from
    // lifeTimeStars. 3660 seconds are 61 minutes, hence 1H 1m.
    const LifetimeFigures figures = localFigures({{"lifeTimePoints", 1234},
                                                  {"lifeTimeActiveTime", qint64(3660)},
                                                  {"lifeTimeAvgProductivity", 71},
                                                  {"lifeTimeStars", 3}});
    EXPECT_EQ(figures, (LifetimeFigures{"Total Points: 1234", "Total time active: 1H 1m", "Average productivity: 71%", 3, true}));
}

TEST(LifetimeFigures, mostUsedApplicationsShowTheirTimeAndAShortChromeName)
{
    // The same text as in the lifetime lines, without their label: less than a minute reads 0m,
    // not an empty text.
    EXPECT_EQ(activeTimeText(3600), "1H ");
    EXPECT_EQ(activeTimeText(3660), "1H 1m");
    EXPECT_EQ(activeTimeText(30), "0m");
    EXPECT_EQ(displayName("Google Chrome"), "Chrome");
    EXPECT_EQ(displayName("Firefox"), "Firefox");
}

TEST(EmailAddress, theTrimmedTextMustBeOneAddressAsAWhole)
{
    // Only the white space around the address goes, line break included; the case of the letters
    // stays as typed, after the @ too.
    const std::pair<const char*, const char*> accepted[] = {
        {"ada@example.test", "ada@example.test"},
        {"  Ada.L+work@Mail.Example.ORG \n", "Ada.L+work@Mail.Example.ORG"},
    };
    for (const auto& [text, address] : accepted)
        EXPECT_EQ(emailAddressIn(QString::fromUtf8(text)), std::optional<QString>(QString::fromUtf8(address))) << text;
    // Among the refused are endings of one letter and of 21 letters after the last dot, and
    // addresses standing within other text, which a search not tied to both ends would accept.
    for (const char* text : {"", "ada", "ada@example", "ada@example.t", "hello a@b.co bye", "Ada <ada@example.test>",
                             "ada@exa mple.test", "ada@example.abcdefghijklmnopqrstu"})
        EXPECT_FALSE(emailAddressIn(QString::fromUtf8(text)).has_value()) << text;
}
