#pragma once
// The program's folders and files hold the user's history, logs and settings: only the user may read
// them. Each is made so whenever the program opens it, also when an earlier version or another tool
// left it readable by others.
#include <QFile>
#include <QString>

namespace velmora::owneronly {

// Takes every permission of the group and of others from an existing folder or file; what the owner
// may do is left as it is (a file the user made read-only stays read-only). False when that failed.
bool restrict(const QString& path);
// Creates the folder with its parents when missing, then restricts it; false when it cannot be made.
bool makeFolder(const QString& path);
// Opens the file: one it creates is the user's alone from the start (0600), one that was there is
// restricted; false when it cannot be opened.
bool openFile(QFile& file, QIODevice::OpenMode mode);

}  // namespace velmora::owneronly
