#pragma once
// The password rules of the sign-up: at least 8 characters as the user sees them (graphemes), and at least one
// ASCII upper-case letter, lower-case letter, digit and punctuation character. Only a Strong password has no
// message.
#include <QString>

#include <optional>
#include <utility>

namespace velmora {

enum class PasswordStrength { None = 0, Worst = 1, Good = 2, Better = 3, Best = 4, Strong = 5 };

// The percentage the strength bar shows; None and Worst share a short stub.
int strengthBarValue(PasswordStrength strength);

// The user-visible characters of a text: an emoji or a letter with combining accents counts once.
int graphemeCount(const QString& text);

std::pair<PasswordStrength, std::optional<QString>> evaluatePassword(const QString& password);

}  // namespace velmora
