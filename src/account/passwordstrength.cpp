/*
 * Rates a password in two steps: its length in graphemes, then a search for each character kind,
 * collecting the labels of those not found. The number missing picks the strength, and the labels
 * fill the sentence. strengthBarValue() separately maps a strength to the bar.
 */
#include "account/passwordstrength.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <array>

namespace velmora {

namespace {

bool isAsciiPunctuation(char16_t c)
{
    // Space (0x20) and DEL (0x7F) lie outside these ranges and do not count as special characters.
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

struct CharacterKind {
    const char* item;
    bool (*matches)(char16_t);
};

// The order here is the order in the message. evaluatePassword() has a case each for 0 to 3
// missing kinds and leaves four to its default, so a fifth kind needs a new case there.
const std::array<CharacterKind, 4> kinds{{
    {"Upper case", [](char16_t c) { return c >= u'A' && c <= u'Z'; }},
    {"Lower case", [](char16_t c) { return c >= u'a' && c <= u'z'; }},
    {"Number", [](char16_t c) { return c >= u'0' && c <= u'9'; }},
    {"Special character", isAsciiPunctuation},
}};

bool contains(const QString& text, bool (*matches)(char16_t))
{
    // This walks UTF-16 units; the halves of a surrogate pair start at 0xD800 and match none of
    // the ASCII ranges.
    for (QChar c : text) {
        if (matches(c.unicode()))
            return true;
    }
    return false;
}

}  // namespace

int strengthBarValue(PasswordStrength strength)
{
    switch (strength) {
    case PasswordStrength::None:
    case PasswordStrength::Worst:
        return 5;
    case PasswordStrength::Good:
        return 25;
    case PasswordStrength::Better:
        return 50;
    case PasswordStrength::Best:
        return 75;
    case PasswordStrength::Strong:
        return 100;
    }
    return 5;
}

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Each step lands on the next boundary, the end included: "abc" stops at 1, 2 and 3, an empty
    // text nowhere.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

std::pair<PasswordStrength, std::optional<QString>> evaluatePassword(const QString& password)
{
    if (graphemeCount(password) < 8)
        return {PasswordStrength::None, QStringLiteral("Password is weak - Need minimum 8 characters")};
    QStringList missing;
    for (const CharacterKind& kind : kinds) {
        if (!contains(password, kind.matches))
            missing << QString::fromLatin1(kind.item);
    }
    const QString lead = QStringLiteral("At least 1 ");
    const QString tail = QStringLiteral(" is required");
    // "abcdefgh" lacks three kinds and gives Good with "At least 1 Upper case, Number and Special
    // character is required".
    switch (missing.size()) {
    case 0:
        return {PasswordStrength::Strong, std::nullopt};
    case 1:
        return {PasswordStrength::Best, lead + missing[0] + tail};
    case 2:
        return {PasswordStrength::Better, lead + missing[0] + QStringLiteral(" and ") + missing[1] + tail};
    case 3:
        return {PasswordStrength::Good,
                lead + missing[0] + QStringLiteral(", ") + missing[1] + QStringLiteral(" and ") + missing[2] + tail};
    default:
        return {PasswordStrength::Worst,
                QStringLiteral("At least 1 upper case, lower case, number & special character is required")};
    }
}

}  // namespace velmora
