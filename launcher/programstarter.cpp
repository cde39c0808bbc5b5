/*
 * Looks for the program beside the launcher, then on PATH, and starts it detached; an empty string
 * means failure at both steps, but only the starting step writes a reason.
 */
#include "programstarter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace velmora::launcher {

namespace {
const QString mainProgramName = QStringLiteral("velmora");
}

QString findMainProgram()
{
    const QFileInfo beside(QCoreApplication::applicationDirPath() + u'/' + mainProgramName);
    // A directory or a non-executable file of that name is passed over, and the search goes on to
    // PATH.
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(mainProgramName);
}

QString startMainProgram(QString* problem)
{
    const QString program = findMainProgram();
    if (program.isEmpty()) {
        *problem = QStringLiteral("no %1 beside the launcher or on PATH").arg(mainProgramName);
        return {};
    }
    if (!QProcess::startDetached(program, {})) {
        *problem = QStringLiteral("%1 could not be started").arg(program);
        return {};
    }
    return program;
}

}  // namespace velmora::launcher
