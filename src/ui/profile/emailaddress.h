#pragma once
// The profile's e-mail checks: the text, trimmed, must be one address as a whole ("hello a@b.co bye" is not).
#include <QString>

#include <optional>

namespace velmora::profile {

// The trimmed address when the whole trimmed text is one; nothing otherwise.
std::optional<QString> emailAddressIn(const QString& text);

}  // namespace velmora::profile
