#pragma once
// The e-mail fields of the sign-in and registration: the text, trimmed, must be one address as a whole
// ("hello ada@example.test bye" is refused). Gives the trimmed address, or nothing.
#include <QString>

#include <optional>

namespace velmora {

inline const QString kInvalidEmailMessage = QStringLiteral("Invalid email address!");

std::optional<QString> acceptedEmailAddress(const QString& typed);

}  // namespace velmora
