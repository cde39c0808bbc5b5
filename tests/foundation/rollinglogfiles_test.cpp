#include "foundation/rollinglogfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {
QDateTime at(const QDate& day, int hour) { return QDateTime(day, QTime(hour, 0)); }

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
}  // namespace

TEST(RollingLogFiles, keepsOneFileADayAndTheNewestSevenAcrossSimulatedDays)
{
    QTemporaryDir dir;
    QFile(dir.filePath("velmora_log.txt")).open(QIODevice::WriteOnly);  // not a log file: left alone
    const QDate first(2026, 12, 1);
    {
        RollingLogFiles files(dir.path());
        for (int day = 0; day < 10; ++day) {
            for (int hour : {0, 12, 23})
                ASSERT_TRUE(files.append(at(first.addDays(day), hour), "line " + QByteArray::number(hour) + "\n"));
        }
        QStringList expected;
        for (int day = 9; day >= 3; --day)
            expected << dir.filePath(RollingLogFiles::fileNameFor(first.addDays(day)));
        EXPECT_EQ(files.logFilePaths(), expected);
        EXPECT_EQ(contentOf(expected.front()), "line 0\nline 12\nline 23\n");
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("velmora_log.txt")));

    // A restart on the same day goes on in that day's file; the next day still keeps seven.
    RollingLogFiles restarted(dir.path());
    restarted.append(at(first.addDays(9), 23), "after restart\n");
    EXPECT_TRUE(contentOf(restarted.logFilePaths().front()).endsWith("line 23\nafter restart\n"));
    restarted.append(at(first.addDays(10), 1), "next day\n");
    const QStringList paths = restarted.logFilePaths();
    ASSERT_EQ(paths.size(), 7);
    EXPECT_TRUE(paths.front().endsWith("velmora-2026-12-11.log"));
    EXPECT_TRUE(paths.back().endsWith("velmora-2026-12-05.log"));
}

TEST(RollingLogFiles, reportsAFolderItCannotWriteIn)
{
    QTemporaryDir dir;
    QFile(dir.filePath("plain-file")).open(QIODevice::WriteOnly);
    RollingLogFiles files(dir.filePath("plain-file"));
    EXPECT_FALSE(files.append(QDateTime::currentDateTime(), "lost\n"));
    EXPECT_TRUE(files.logFilePaths().isEmpty());
}
