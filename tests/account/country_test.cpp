// The country look-up: what each geolocation answer stores, announces, sends and retries.
#include "server/requestertimezone.h"
#include "accountharness.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace velmora {
namespace {

using testing::AccountHarness;
using testing::fixtureUser;
namespace keys = sessionkeys;

// Builds a geolocation answer. The zone is normally a map with a "name"; a test can pass a value
// of another type, or an invalid QVariant to leave the key out altogether.
QVariantMap answer(const QVariant& code, const QVariant& zone = QVariantMap{{"name", "Europe/Berlin"}})
{
    QVariantMap map{{"ip", "203.0.113.7"}, {"country_code", code}};
    // Only an invalid QVariant drops the key. A null pointer wrapped in a QVariant is still valid,
    // which is how the "null" country code below gets into the map as a present but null value.
    if (zone.isValid())
        map.insert(QStringLiteral("timezone"), zone);
    return map;
}

// A look-up waits 2 s before it asks, then stays pending in the server double until the test
// answers it.
struct CountryHarness : AccountHarness {
    AccountService& service;
    testing::PostedNotifications posted{{notifications::DidLoadCountry}};
    // The comma operator stores the session before make() runs, so the service is created over a
    // signed-in user. `posted` is declared after `service` and is therefore initialised after it:
    // notices posted while the service is being made are not counted.
    CountryHarness() : service((storeSession(fixtureUser(), QStringLiteral("jwt-ada-0001")), make())) {}

    // One call of setupCountry() answered with `reply`.
    void lookUp(const std::optional<QVariantMap>& reply)
    {
        service.setupCountry();
        advance(1.9);
        EXPECT_TRUE(server.pendingCountryRequests.empty()) << "asked before the 2 s delay";
        advance(0.1);
        server.answerCountry(reply);
        settle();
    }
};

TEST(CountryLookUp, theFirstCodeOfARunIsSentAndTheSameCodeAgainIsNot)
{
    CountryHarness h;
    // The code left by an earlier run does not hold back the first update of this run. The second
    // "DE" sends nothing, yet the notification is still posted for both answers, hence one update
    // and a count of 2.
    h.defaults->setValue(keys::countryCode, QStringLiteral("DE"));  // last run's
    h.lookUp(answer("DE"));
    h.lookUp(answer("DE"));
    // ASSERT and not EXPECT, because front() on an empty container is undefined behaviour.
    ASSERT_EQ(h.server.updates.size(), 1u);
    const QVariantMap sent = h.server.updates.front();
    EXPECT_EQ(sent.value("country"), QStringLiteral("DE"));
    EXPECT_EQ(sent.value("timezonename"), QStringLiteral("Europe/Berlin"));
    // The expected offset is worked out from the harness's manual clock, the time the service
    // sees, and not from the real time of the test run.
    EXPECT_EQ(sent.value("timezone"), server::requesterTimeZone(h.clock.nowDateTime(), QTimeZone::systemTimeZone()));
    // A QVariantMap returns its keys sorted, so this list has to be in alphabetical order. It also
    // proves that nothing else is sent.
    EXPECT_EQ(sent.keys(), (QStringList{"country", "timezone", "timezonename"}));
    EXPECT_EQ(h.posted.count(notifications::DidLoadCountry), 2);
    EXPECT_EQ(h.defaults->string(keys::countryCode), QStringLiteral("DE"));
}

TEST(CountryLookUp, answersWithoutAUsableCodeKeepTheStoredCodeAndRetry)
{
    struct Case {
        const char* name;
        QVariantMap reply;
    };
    // Only two ASCII letters make a usable code. " DE" shows that the value is not trimmed first,
    // and "ÄÖ" that a length of two is not enough.
    const Case cases[] = {
        {"empty", answer("")},
        {"null", answer(QVariant::fromValue(nullptr))},
        {"number", answer(49)},
        {"missing", QVariantMap{{"ip", "203.0.113.7"}}},
        {"dot dot", answer("..")},
        {"path", answer("DE/../x")},
        {"one letter", answer("D")},
        {"three letters", answer("DEU")},
        {"digit", answer("D1")},
        {"blank", answer(" DE")},
        {"not ASCII", answer(QString::fromUtf8("ÄÖ"))},
    };
    for (const Case& c : cases) {
        // A new harness for each case: the retry count is never reset within one service, so a
        // shared one would reach 2 at the second case.
        CountryHarness h;
        h.defaults->setValue(keys::countryCode, QStringLiteral("FR"));
        h.lookUp(c.reply);
        EXPECT_EQ(h.defaults->string(keys::countryCode), QStringLiteral("FR")) << c.name;
        EXPECT_EQ(h.service.countryRetryCount(), 1) << c.name;
        EXPECT_TRUE(h.server.updates.empty()) << c.name;
        EXPECT_EQ(h.posted.count(notifications::DidLoadCountry), 0) << c.name;
        // The raw answer is kept even though its code was rejected; the stored code and the last
        // answer can therefore disagree.
        EXPECT_EQ(h.service.geoLocationData(), c.reply) << c.name;
    }
}

TEST(CountryLookUp, aCodeWithoutTimeZoneNameSendsAnEmptyName)
{
    CountryHarness h;
    h.lookUp(answer("US", QVariant()));
    // Here the zone is a plain string where a map with a "name" is expected, so it counts as
    // having no name. The code differs from the first one, otherwise no second update would be
    // sent.
    h.lookUp(answer("DE", QStringLiteral("Europe/Berlin")));
    ASSERT_EQ(h.server.updates.size(), 2u);
    EXPECT_EQ(h.server.updates[0].value("timezonename"), QString());
    EXPECT_EQ(h.server.updates[1].value("timezonename"), QString());
}

TEST(CountryLookUp, aFailedLookUpIsNotRetried)
{
    CountryHarness h;
    // nullopt stands for a look-up that brought no answer at all, unlike an answer without a code,
    // which is retried. The hour waited exceeds the sum of all retry steps, 120 + 240 + 360 + 480
    // + 600 = 1800 s.
    h.lookUp(std::nullopt);
    h.advance(3600);
    EXPECT_EQ(h.server.countryRequests, 1);
    EXPECT_EQ(h.service.countryRetryCount(), 0);
}

TEST(CountryLookUp, sixAnswersWithoutCodeGiveFiveRetriesAt120SecondSteps)
{
    CountryHarness h;
    h.lookUp(answer(""));
    for (int retry = 1; retry <= 5; ++retry) {
        // Retry n comes n × 120 s after the answer before it, and its look-up adds its own 2 s
        // delay. For retry 2 that is 239.5 s with nothing pending, then 2.5 s more, and the
        // request is out at 242 s.
        h.advance(retry * 120.0 - 0.5);
        EXPECT_TRUE(h.server.pendingCountryRequests.empty()) << "retry " << retry << " came early";
        h.advance(0.5 + 2.0);
        h.server.answerCountry(answer(""));
        h.settle();
    }
    EXPECT_EQ(h.service.countryRetryCount(), 5);
    h.advance(3600);
    // The first look-up and its five retries.
    EXPECT_EQ(h.server.countryRequests, 6);
    // The count is never reset: a later answer without code schedules nothing either.
    h.lookUp(answer("DE"));
    // Six requests so far plus these two look-ups make the 8 expected; a renewed retry would make
    // it 9 or more.
    h.lookUp(answer(""));
    h.advance(3600);
    EXPECT_EQ(h.server.countryRequests, 8);
}

TEST(CountryLookUp, aCodeAfterAnAnswerWithoutCodeCountsAsAChange)
{
    CountryHarness h;
    h.lookUp(answer("DE"));
    // The answer without a code makes the service forget the code it last compared with, so the
    // same "DE" is sent again. Without this middle step the third look-up would send nothing.
    h.lookUp(answer(QVariant::fromValue(nullptr)));
    h.lookUp(answer("DE"));
    EXPECT_EQ(h.server.updates.size(), 2u);
}

TEST(CountryLookUp, callsAreNotMerged)
{
    CountryHarness h;
    h.service.setupCountry();
    h.service.setupCountry();
    h.advance(2.0);
    EXPECT_EQ(h.server.countryRequests, 2);
}

}  // namespace
}  // namespace velmora
