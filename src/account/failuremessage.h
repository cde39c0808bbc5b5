#pragma once
// The sentence shown when an account request failed and neither the server nor the transport said why.
#include <QString>

namespace velmora {

inline const QString kSomethingWentWrong = QStringLiteral("Something went wrong, please try again.");

}  // namespace velmora
