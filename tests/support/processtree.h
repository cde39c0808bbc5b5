#pragma once
// Processes as /proc shows them: which run below a process, their names, and whether one still runs.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <optional>
#include <vector>

namespace velmora::testsupport {

// The fields of /proc/PID/stat after the name, which may itself hold blanks and parentheses.
inline QList<QByteArray> processStat(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

// The process that started `pid`, 0 when it cannot be read.
inline qint64 processParent(qint64 pid)
{
    const QList<QByteArray> fields = processStat(pid);
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

// A variable of the environment `pid` was started with, as it was then; nothing when it had none.
inline std::optional<QByteArray> startEnvironment(qint64 pid, const QByteArray& name)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& entry : environ.readAll().split('\0'))
        if (entry.startsWith(name + '='))
            return entry.mid(name.size() + 1);
    return std::nullopt;
}

// Whether `pid` still runs: a zombie that nobody has reaped yet does not.
inline bool processRunning(qint64 pid)
{
    const QList<QByteArray> fields = processStat(pid);
    return !fields.isEmpty() && fields.first() != "Z";
}

inline QByteArray processName(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// The processes below `root`: its children, theirs, and so on.
inline std::vector<qint64> processesBelow(qint64 root)
{
    std::vector<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid == root)
            continue;
        for (qint64 up = processStat(pid).value(1).toLongLong(); up > 1; up = processStat(up).value(1).toLongLong()) {
            if (up == root) {
                found.push_back(pid);
                break;
            }
        }
    }
    return found;
}

}  // namespace velmora::testsupport
