/*
 * Checks which addresses the server settings accept and what ServerSettings derives from the
 * stored values. The address rules are tested by calling checkServiceUrl and isLocalHost directly.
 * The fixture tests write raw values into a UserDefaults and read them back through a
 * ServerSettings built on it earlier, so a later write has to show in the next read. A result that
 * holds no address carries a sentence in `error`, and the tests pin that wording or the setting's
 * name in it.
 */
#include "server/serversettings.h"

#include "foundation/userdefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::server;

namespace {

// Members are built in the order written and destroyed in reverse, so the directory must come
// before the defaults file inside it, and the defaults before the settings that use them. Each
// test gets its own directory and starts with nothing stored.
struct SettingsFixture : ::testing::Test {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("Velmora.conf"))};
    ServerSettings settings{defaults};
};

}  // namespace

TEST(ServerUrlRules, loopbackHttpAndHttpsPassOtherPlainHttpIsRefused)
{
    struct Case {
        const char* url;
        bool accepted;
        bool local;
    };
    const Case cases[] = {
        {"http://127.0.0.1:4100", true, true},
        {"http://[::1]:4100", true, true},
        {"http://localhost:4100", true, true},
        {"https://localhost.example.com", true, false},
        {"https://api.example/?h=127.0.0.1", false, false},  // a query in a base address
        {"https://127.0.0.1.example.net", true, false},
        {"https://192.168.1.20", true, true},
        {"http://192.168.1.20", false, true},
        {"http://api.example", false, false},
        {"https://api.example", true, false},
        {"https://api.example/", true, false},
        {"https://api.example/v1", false, false},
        {"https://user:pw@api.example", false, false},
        {"ftp://api.example", false, false},
        {"not a url", false, false},
        {"https://10.0.0.5", true, false},
    };
    for (const Case& c : cases) {
        // With true as the last argument a path is refused, as the /v1 row shows, while a lone
        // trailing slash is accepted.
        const auto checked = checkServiceUrl(QString::fromUtf8(c.url), settingkeys::kServerBaseUrl, true);
        EXPECT_EQ(bool(checked), c.accepted) << c.url << " " << checked.error.toStdString();
        if (!checked) {
            EXPECT_TRUE(checked.error.startsWith("The setting SERVER_BASE_URL is not a usable address")) << c.url;
            EXPECT_TRUE(checked.error.endsWith('.')) << c.url;
        }
        EXPECT_EQ(isLocalHost(QUrl(QString::fromUtf8(c.url))), c.local) << c.url;
    }
}

// With false as the last argument the path /ip is kept and only its final slash is dropped. Plain
// HTTP to a host that is not loopback stays refused.
TEST(ServerUrlRules, aServiceAddressMayHaveAPathButNoTrailingSlash)
{
    const auto echo = checkServiceUrl("https://echo.example/ip/", settingkeys::kPublicIpServiceUrl, false);
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->toString(), "https://echo.example/ip");
    EXPECT_FALSE(checkServiceUrl("http://echo.example/ip", settingkeys::kPublicIpServiceUrl, false));
}

TEST_F(SettingsFixture, nothingConfiguredSaysSoInOneSentence)
{
    const auto base = settings.baseUrl();
    EXPECT_FALSE(base);
    EXPECT_EQ(base.error, "No product server is configured (SERVER_BASE_URL).");
    EXPECT_FALSE(settings.isLocalServer());
    // The derived addresses pass on the base address's own error, so the user is told about the
    // one setting that is missing.
    EXPECT_EQ(settings.graphQLUrl().error, base.error);
    EXPECT_EQ(settings.reachabilityProbeUrl().error, base.error);
    EXPECT_TRUE(settings.publicIpServiceUrl().error.contains("PUBLIC_IP_SERVICE_URL"));
    EXPECT_TRUE(settings.geolocationServiceUrl().error.contains("GEOLOCATION_SERVICE_URL"));
    EXPECT_TRUE(settings.geolocationApiKey().error.contains("GEOLOCATION_API_KEY"));
    EXPECT_TRUE(settings.requestChecksumKeySetting().error.contains("REQUEST_CHECKSUM_KEY"));
}

// The trailing slash is removed from the base before /graphql is appended, otherwise the result
// would contain a double slash. Once the GraphQL or probe address is set itself, it replaces the
// derived one, and it may have a path.
TEST_F(SettingsFixture, derivedAddressesFollowTheBase)
{
    defaults.setValue(settingkeys::kServerBaseUrl, "http://127.0.0.1:4100/");
    ASSERT_TRUE(settings.baseUrl());
    EXPECT_EQ(settings.baseUrl()->toString(), "http://127.0.0.1:4100");
    EXPECT_TRUE(settings.isLocalServer());
    EXPECT_EQ(settings.graphQLUrl()->toString(), "http://127.0.0.1:4100/graphql");
    EXPECT_EQ(settings.reachabilityProbeUrl()->toString(), "http://127.0.0.1:4100");

    defaults.setValue(settingkeys::kGraphQLUrl, "https://gql.example/api/graphql");
    defaults.setValue(settingkeys::kReachabilityProbeUrl, "https://www.example.org");
    EXPECT_EQ(settings.graphQLUrl()->toString(), "https://gql.example/api/graphql");
    EXPECT_EQ(settings.reachabilityProbeUrl()->toString(), "https://www.example.org");
}

// Infinity is greater than zero, so a test for a positive number alone would let "inf" through as
// a scale. Text that is no number, zero and negative values fall back to 1 as well.
TEST_F(SettingsFixture, timerScaleIsAPositiveNumberElseOne)
{
    const std::pair<QVariant, double> cases[] = {
        {QVariant(), 1.0},          {QVariant("0.05"), 0.05}, {QVariant(2), 2.0},   {QVariant("0"), 1.0},
        {QVariant("-3"), 1.0},      {QVariant("fast"), 1.0},  {QVariant("inf"), 1.0}, {QVariant("nan"), 1.0},
    };
    for (const auto& [stored, expected] : cases) {
        // All rows share one store, so the row for an unset value has to remove the key instead of
        // writing an invalid value.
        if (stored.isValid())
            defaults.setValue(settingkeys::kNetworkTimerScale, stored);
        else
            defaults.remove(settingkeys::kNetworkTimerScale);
        EXPECT_DOUBLE_EQ(settings.networkTimerScale(), expected) << stored.toString().toStdString();
    }
}
