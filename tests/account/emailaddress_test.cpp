// The e-mail fields accept one address as a whole.
#include "account/emailaddress.h"

#include <gtest/gtest.h>

using namespace velmora;

// White space around the address is trimmed, including a line break. Words before or after it are
// not cut away but make the whole text fail, as does a domain without a dot.
TEST(EmailFields, acceptOneTrimmedAddressOnly)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"ada@example.test", "ada@example.test"},
        {"  ada@example.test \n", "ada@example.test"},
        {"hello ada@example.test bye", std::nullopt},
        {"ada@example.test bye", std::nullopt},
        {"ada@example", std::nullopt},
        {"", std::nullopt},
        {"a.b+c@sub.example.co", "a.b+c@sub.example.co"},
    };
    for (const auto& [typed, accepted] : cases)
        EXPECT_EQ(acceptedEmailAddress(QString::fromUtf8(typed)), accepted) << typed;
}
