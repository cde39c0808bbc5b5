/*
 * Reads region and endpoint from the user defaults; an entry that is missing or only blanks counts
 * as not set.
 */
#include "mail/mailsettings.h"

#include "foundation/userdefaults.h"

namespace velmora::mailsettings {

QString region(const UserDefaults& defaults)
{
    const QString configured = defaults.string(kRegion).trimmed();
    return configured.isEmpty() ? kDefaultRegion : configured;
}

QString endpoint(const UserDefaults& defaults)
{
    const QString configured = defaults.string(kEndpoint).trimmed();
    // The region matters here only while no endpoint is configured.
    return configured.isEmpty() ? QStringLiteral("https://email.%1.amazonaws.com").arg(region(defaults)) : configured;
}

}  // namespace velmora::mailsettings
