// The C++ helper against a real double: start, URLs, control calls, journal waits, refusals.
#include "support/controlclient.h"
#include "support/productserverdouble.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>

using namespace velmora::testsupport;

namespace {

// One double is started for the whole suite and shared by its tests; SetUp resets it before each
// of them, so that they don't depend on their order.
class ProductServerDoubleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_double = std::make_unique<ProductServerDouble>(); }
    static void TearDownTestSuite() { s_double.reset(); }
    void SetUp() override { s_double->reset(); }

    static std::unique_ptr<ProductServerDouble> s_double;
};

std::unique_ptr<ProductServerDouble> ProductServerDoubleTest::s_double;

}  // namespace

TEST_F(ProductServerDoubleTest, exposesEveryListenerOnLoopback)
{
    const auto& urls = s_double->urls();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The final colon also demands an explicit port.
    for (const std::string* url : {&urls.base, &urls.echo, &urls.geo, &urls.probe, &urls.collect, &urls.liWww,
                                   &urls.liApi, &urls.admin, &urls.control})
        EXPECT_EQ(url->rfind("http://127.0.0.1:", 0), 0u) << *url;
    EXPECT_EQ(urls.graphql, urls.base + "/graphql");
}

TEST_F(ProductServerDoubleTest, waitsForJournalEntriesOfRequestsMadeMeanwhile)
{
    const int port = portOf(s_double->urls().base);
    const HttpAnswer answer = httpRequest(port, "GET", "/users/me", "", std::chrono::seconds(10));
    EXPECT_EQ(answer.status, 401);
    // The anchored pattern keeps longer paths that merely contain /users/me from being counted.
    const auto entries = s_double->waitForRequests({.service = "base", .path = "^/users/me$"}, 1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["method"], "GET");
    EXPECT_EQ(entries[0]["answer"]["status"], 401);
}

TEST_F(ProductServerDoubleTest, armedFaultAnswersOnceThenNormally)
{
    // The fault is limited to one use: the first request gets 503, the second the 401 that this
    // path gives without credentials.
    s_double->addFault({{"match", {{"path", "^/users/me$"}}}, {"status", 503}, {"body", "down"}, {"times", 1}});
    const int port = portOf(s_double->urls().base);
    EXPECT_EQ(httpRequest(port, "GET", "/users/me", "", std::chrono::seconds(10)).status, 503);
    EXPECT_EQ(httpRequest(port, "GET", "/users/me", "", std::chrono::seconds(10)).status, 401);
}

TEST_F(ProductServerDoubleTest, refusedControlRequestThrowsWithTheField)
{
    try {
        // Acceptance runs on into FAIL; a refusal has to arrive as a runtime_error whose text
        // names the offending field.
        s_double->control("POST", "/strict", {{"colour", true}});
        FAIL() << "the double accepted an unknown field";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("colour"), std::string::npos) << error.what();
    }
}

TEST(ProductServerDoubleLifetime, doubleEndsWithItsHelper)
{
    int pid = 0;
    {
        ProductServerDouble double_;
        pid = double_.pid();
        // Guards the check below, since kill with pid 0 would address the test's own process
        // group.
        ASSERT_GT(pid, 0);
    }
    // Signal 0 only asks whether the process exists. A zombie still does, so the helper has to
    // reap the double as well as end it.
    EXPECT_NE(::kill(pid, 0), 0);
}
