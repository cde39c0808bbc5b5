/*
 * Writes each line to the file of that line's own local date and keeps the file open until a line
 * of another day arrives. Opening a file also deletes old ones beyond the limit. One mutex guards
 * the open file and its day, and keeps a listing from running in the middle of a pruning.
 */
#include "foundation/rollinglogfiles.h"

#include "foundation/owneronly.h"

#include <QDir>
#include <QRegularExpression>

namespace velmora {

namespace {
QStringList ownLogFilesNewestFirst(const QString& dir)
{
    // The wildcard below also lets in names such as velmora-old.log; this stricter pattern keeps
    // them from being counted or deleted. ISO dates sort by name as they do by time.
    static const QRegularExpression name(QStringLiteral("^velmora-\\d{4}-\\d{2}-\\d{2}\\.log$"));
    QStringList files = QDir(dir).entryList({QStringLiteral("velmora-*.log")}, QDir::Files, QDir::Name | QDir::Reversed);
    files.removeIf([](const QString& file) { return !name.match(file).hasMatch(); });
    return files;
}
}  // namespace

RollingLogFiles::RollingLogFiles(QString logsDir, int maxFiles) : m_logsDir(std::move(logsDir)), m_maxFiles(maxFiles)
{
}

QString RollingLogFiles::fileNameFor(const QDate& day)
{
    return QStringLiteral("velmora-%1.log").arg(day.toString(Qt::ISODate));
}

bool RollingLogFiles::append(const QDateTime& time, const QByteArray& line)
{
    std::lock_guard lock(m_mutex);
    const QDate day = time.toLocalTime().date();
    // After a failed open the file stays closed, so the next line tries again even on the same
    // day.
    if (day != m_currentDay || !m_file.isOpen()) {
        m_file.close();
        m_currentDay = day;
        m_file.setFileName(QDir(m_logsDir).filePath(fileNameFor(day)));
        // Unbuffered: every line is on disk at once, so a crash loses nothing that was logged.
        if (!owneronly::openFile(m_file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        pruneLocked();
    }
    return m_file.write(line) == line.size();
}

// The caller holds m_mutex. With a limit of 7 and eight files, the eighth, the oldest, goes,
// unless it is the one being written.
void RollingLogFiles::pruneLocked()
{
    const QStringList files = ownLogFilesNewestFirst(m_logsDir);
    const QString current = QFileInfo(m_file.fileName()).fileName();
    int kept = 0;
    for (const QString& file : files) {
        if (kept < m_maxFiles || file == current) {
            ++kept;
            continue;
        }
        QFile::remove(QDir(m_logsDir).filePath(file));
    }
}

QStringList RollingLogFiles::logFilePaths() const
{
    std::lock_guard lock(m_mutex);
    QStringList paths;
    for (const QString& file : ownLogFilesNewestFirst(m_logsDir))
        paths << QDir(m_logsDir).filePath(file);
    return paths;
}

}  // namespace velmora
