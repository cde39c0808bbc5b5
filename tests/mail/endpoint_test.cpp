/*
 * Checks which URL strings Endpoint::fromUrl turns into an endpoint, and which URL the mail
 * settings give for a stored or absent region and endpoint. The first half is a table walked by
 * one loop. The second half is a sequence on one temporary settings file, where each step adds a
 * value to those already stored, so its order matters.
 */
#include "mail/endpoint.h"
#include "mail/mailsettings.h"

#include "foundation/userdefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::mail {
namespace {

TEST(Endpoint, acceptsBareHttpAddressesOnly)
{
    const struct {
        const char* url;
        bool valid;
        bool tls;
        // Rejected rows leave this empty, as the loop moves on before it would be compared.
        const char* hostHeader;
    } cases[] = {
        {"https://email.eu-west-2.amazonaws.com", true, true, "email.eu-west-2.amazonaws.com"},
        {"https://email.eu-west-2.amazonaws.com/", true, true, "email.eu-west-2.amazonaws.com"},
        {"https://localhost:8443", true, true, "localhost:8443"},
        {"http://127.0.0.1:8005", true, false, "127.0.0.1:8005"},
        {"http://[::1]:8005", true, false, "[::1]:8005"},
        {"https://user:pw@email.example.org", false, false, ""},
        {"https://email.example.org/v2/email", false, false, ""},
        {"https://email.example.org/?Action=x", false, false, ""},
        {"ftp://email.example.org", false, false, ""},
        {"email.example.org", false, false, ""},
    };
    for (const auto& c : cases) {
        QString error;
        const auto endpoint = Endpoint::fromUrl(QString::fromLatin1(c.url), error);
        // Must be an ASSERT: it ends the test on a mismatch, so the dereferences below are reached
        // with a value present.
        ASSERT_EQ(endpoint.has_value(), c.valid) << c.url;
        if (!endpoint) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(endpoint->useTls, c.tls) << c.url;
        EXPECT_EQ(endpoint->hostHeader(), c.hostHeader) << c.url;
    }
}

TEST(MailSettings, defaultToTheRegionsSesEndpoint)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("Velmora.conf")));
    EXPECT_EQ(mailsettings::region(defaults), QStringLiteral("eu-west-2"));
    EXPECT_EQ(mailsettings::endpoint(defaults), QStringLiteral("https://email.eu-west-2.amazonaws.com"));

    defaults.setValue(mailsettings::kRegion, QStringLiteral("us-east-1"));
    EXPECT_EQ(mailsettings::endpoint(defaults), QStringLiteral("https://email.us-east-1.amazonaws.com"));

    // The region stored above is still us-east-1, so this shows that an explicit endpoint wins
    // over the one derived from the region.
    defaults.setValue(mailsettings::kEndpoint, QStringLiteral("http://127.0.0.1:8005"));
    EXPECT_EQ(mailsettings::endpoint(defaults), QStringLiteral("http://127.0.0.1:8005"));
}

}  // namespace
}  // namespace velmora::mail
