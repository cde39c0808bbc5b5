/*
 * Reads one property list and hands the same dictionary to two settings stores.
 */
#include "foundation/defaultsregistration.h"

#include "foundation/propertylist.h"
#include "foundation/userdefaults.h"

namespace velmora {

bool registerDefaultsFromPlist(const QString& path, UserDefaults& standard, UserDefaults& sharedSuite, QString* error)
{
    const auto defaults = propertylist::readDictionary(path, error);
    // Leaves before either store is touched, so a failed read never registers the defaults in just
    // one of them.
    if (!defaults)
        return false;
    standard.registerDefaults(*defaults);
    sharedSuite.registerDefaults(*defaults);
    return true;
}

bool registerDefaultsFromPlist(QString* error)
{
    return registerDefaultsFromPlist(velmoraDefaultsResource, UserDefaults::standard(), UserDefaults::sharedSuite(),
                                     error);
}

}  // namespace velmora
