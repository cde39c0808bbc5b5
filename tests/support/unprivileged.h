#pragma once
// File modes do not bind root (the CI runs as root): a check of what a file's mode forbids then runs in a
// child process that is nobody, owner of `folder`. The check's result is the child's exit code; 98 when
// the child did not end by itself, 99 when it could not become nobody.
#include "foundation/log.h"

#include <QFile>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace velmora::testsupport {

inline int asUnprivilegedUser(const QString& folder, const std::function<int()>& check)
{
    if (::geteuid() != 0)
        return check();
    // The child inherits the log's lock as it is at the fork: with the log's thread idle it is free.
    logging::flush();
    const pid_t child = ::fork();
    if (child == 0) {
        const QByteArray path = QFile::encodeName(folder);
        if (::chown(path.constData(), 65534, 65534) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

}  // namespace velmora::testsupport
