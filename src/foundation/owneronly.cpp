/*
 * Strips group and other access from paths through Qt's permission flags; makeFolder() and
 * openFile() create or open first, then pass the path to restrict().
 */
#include "foundation/owneronly.h"

#include <QDir>
#include <QFile>

namespace velmora::owneronly {

bool restrict(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
    const QFileDevice::Permissions current = QFile::permissions(path);
    if ((current & others) == 0)
        return true;
    // Clearing only these bits turns 0644 into 0600 and 0555 into 0500.
    return QFile::setPermissions(path, current & ~others);
}

bool makeFolder(const QString& path)
{
    if (!QDir(path).exists() && !QDir().mkpath(path))
        return false;
    restrict(path);
    return true;
}

bool openFile(QFile& file, QIODevice::OpenMode mode)
{
    if (!file.open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // The permissions given to open() apply only to a file it creates; one already there needs
    // this call.
    restrict(file.fileName());
    return true;
}

}  // namespace velmora::owneronly
