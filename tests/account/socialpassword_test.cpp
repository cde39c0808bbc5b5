// The password a social account is known by on the product server.
#include "account/socialloginproviderbase.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(SocialPassword, substitutesThenReverses)
{
    struct Case {
        const char* name;
        QString email;
        QString pairs;
        QString expected;
    };
    const Case cases[] = {
        {"empty address", "", "a4e3", ""},
        {"substitution before reversal", "abe@x.io", "a4e3", "oi.x@3b4"},
        {"the second pair sees the first one's result", "ab", "abbc", "cc"},
        {"length kept for any Unicode", QString::fromUtf8("zoë😀@x.io"), "a4e3", QString::fromUtf8("oi.x@😀ëoz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString derived = SocialLoginProviderBase::derivedPassword(c.email, c.pairs);
        EXPECT_EQ(derived, c.expected);
        // QString counts UTF-16 units, so the emoji counts as two here, and its two halves must
        // not be swapped by the reversal.
        EXPECT_EQ(derived.size(), c.email.size());
        EXPECT_EQ(SocialLoginProviderBase::derivedPassword(c.email, c.pairs), derived);
    }
}

TEST(SocialPassword, onlyFourPlainCharactersSwitchItOn)
{
    for (const char* pairs : {"", "abc", "abcde", "ab\ncd", "ab c"})
        EXPECT_FALSE(SocialLoginProviderBase::isUsableSubstitution(QString::fromUtf8(pairs))) << pairs;
    // Four UTF-16 units but three characters: a check of size() alone would let this one through.
    EXPECT_FALSE(SocialLoginProviderBase::isUsableSubstitution(QString::fromUtf8("a😀b")));
    EXPECT_TRUE(SocialLoginProviderBase::isUsableSubstitution(QStringLiteral("a4e3")));
}
