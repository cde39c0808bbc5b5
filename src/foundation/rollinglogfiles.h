#pragma once
// The log files: one a day, named after the local date of the lines it holds ("velmora-2026-12-13.log"),
// at most `maxFiles` kept. Lines carry their own time, so tests can run days in milliseconds.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <mutex>

namespace velmora {

class RollingLogFiles {
public:
    static constexpr int defaultMaxFiles = 7;

    explicit RollingLogFiles(QString logsDir, int maxFiles = defaultMaxFiles);
    RollingLogFiles(const RollingLogFiles&) = delete;
    RollingLogFiles& operator=(const RollingLogFiles&) = delete;

    QString logsDir() const { return m_logsDir; }

    // Appends one formatted line to the file of `time`'s local day, starting that file (and dropping the
    // oldest beyond the limit) when the day is new. False when the file cannot be written.
    bool append(const QDateTime& time, const QByteArray& line);

    // The existing log files, newest first.
    QStringList logFilePaths() const;

    static QString fileNameFor(const QDate& day);

private:
    void pruneLocked();

    QString m_logsDir;
    int m_maxFiles;
    mutable std::mutex m_mutex;
    QDate m_currentDay;
    QFile m_file;
};

}  // namespace velmora
