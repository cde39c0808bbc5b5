#pragma once
#include <string>
#include <string_view>

namespace velmora::logging {

// The name a log line shows for the function that logged it, from the compiler's full signature:
// "std::optional<QVariantMap> velmora::VelmoraUtils::dataToDictionary(const QByteArray&)" -> "dataToDictionary()".
// A lambda logs the function that encloses it.
std::string functionName(std::string_view prettyFunction);

}  // namespace velmora::logging
