// The password rules of the sign-up.
#include "account/passwordstrength.h"

#include <gtest/gtest.h>

using namespace velmora;

// The rows fix the scale: fewer than eight characters give None, and from eight on the rating
// follows how many of the four kinds occur, from Worst for none through Good, Better and Best to
// Strong for all four. "Abcdefg1" has three kinds, so it rates Best and its message names the
// fourth.
TEST(PasswordRules, rateByLengthAndCharacterKinds)
{
    struct Case {
        const char* name;
        QString password;
        PasswordStrength strength;
        // No value means that no message may come back, which the rows expect together with
        // Strong.
        std::optional<QString> message;
    };
    const QString weak = QStringLiteral("Password is weak - Need minimum 8 characters");
    // Length is counted in visible characters, not UTF-16 units: "Ab1!xye" plus a combining accent
    // is eight units but seven characters, so it stays None. Letters and digits outside ASCII add
    // to the length but to no kind.
    const Case cases[] = {
        {"seven characters of every kind", "Ab1!xyz", PasswordStrength::None, weak},
        {"empty", "", PasswordStrength::None, weak},
        {"no special character", "Abcdefg1", PasswordStrength::Best, "At least 1 Special character is required"},
        {"lower case only", "abcdefgh", PasswordStrength::Good,
         "At least 1 Upper case, Number and Special character is required"},
        {"upper case and digits", "ABCDEF12", PasswordStrength::Better,
         "At least 1 Lower case and Special character is required"},
        {"letters only", "Abcdefgh", PasswordStrength::Better, "At least 1 Number and Special character is required"},
        {"eight spaces", "        ", PasswordStrength::Worst,
         "At least 1 upper case, lower case, number & special character is required"},
        {"eight accented letters", QString::fromUtf8("éèêëÉÈÊË"), PasswordStrength::Worst,
         "At least 1 upper case, lower case, number & special character is required"},
        {"non-ASCII digits and punctuation count for nothing", QString::fromUtf8("Abcdefg١«»"), PasswordStrength::Better,
         "At least 1 Number and Special character is required"},
        {"four kinds and four emoji", QString::fromUtf8("Ab1!😀😀😀😀"), PasswordStrength::Strong, std::nullopt},
        {"every ASCII punctuation counts", "Abcdefg1~", PasswordStrength::Strong, std::nullopt},
        {"a combining accent counts once", QString::fromUtf8("Ab1!xye\u0301"), PasswordStrength::None, weak},
        {"eight characters with a combining accent", QString::fromUtf8("Ab1!xyze\u0301"), PasswordStrength::Strong,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [strength, message] = evaluatePassword(c.password);
        EXPECT_EQ(strength, c.strength);
        EXPECT_EQ(message, c.message);
    }
}

TEST(PasswordRules, theBarShowsAStubForTheWeakest)
{
    // None and Worst both show 5 rather than 0; from Good on the bar grows by 25 for each kind of
    // character present, so two kinds give 50.
    const std::pair<PasswordStrength, int> cases[] = {{PasswordStrength::None, 5},   {PasswordStrength::Worst, 5},
                                                      {PasswordStrength::Good, 25},  {PasswordStrength::Better, 50},
                                                      {PasswordStrength::Best, 75},  {PasswordStrength::Strong, 100}};
    for (const auto& [strength, value] : cases)
        EXPECT_EQ(strengthBarValue(strength), value) << int(strength);
}
