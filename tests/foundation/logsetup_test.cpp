#include "foundation/knownsecrets.h"
#include "foundation/log.h"
#include "foundation/logsetup.h"
#include "foundation/version.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray todaysLog(const QString& dir)
{
    logging::flush();
    return contentOf(QDir(dir).filePath(RollingLogFiles::fileNameFor(QDate::currentDate())));
}
}  // namespace

TEST(LogSetup, bannerLinesFollowTheBuildAndTheSystem)
{
    EXPECT_EQ(logging::startBannerLines("1.2.0", "7", "12.0.0"),
              (QStringList{QString(60, '-'), "------------- Starting Velmora 1.2.0 7-------------", "OS Version: 12.0.0"}));
    EXPECT_EQ(logging::startBannerLines("", "", "12.0.0")[1], "------------- Starting Velmora 0 0-------------");
}

TEST(LogSetup, osVersionComesFromVersionId)
{
    const std::pair<const char*, const char*> cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n", "12.0.0"},
        {"NAME=Ubuntu\nVERSION_ID=\"22.04\"\n", "22.04.0"},
        {"VERSION_ID=39.1.2.7", "39.1.2"},
        {"VERSION_ID='3.19.1'", "3.19.1"},
        {"NAME=Arch Linux\nBUILD_ID=rolling\n", "0.0.0"},
        {"VERSION_ID=\"bookworm/sid\"", "0.0.0"},
        {"", "0.0.0"},
    };
    for (const auto& [text, version] : cases)
        EXPECT_EQ(osVersionFromOsRelease(text), version) << text;
    EXPECT_EQ(osVersion().count('.'), 2);
}

TEST(LogSetup, linesReachTheConsoleAndTodaysFileAfterTheBanner)
{
    QTemporaryDir dir;
    testing::internal::CaptureStderr();
    const auto files = logging::setupLogger(dir.filePath("Logs"));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(logging::fileLogger(), files);
    LOG_INFO("LogSetupTest: hello....");
    const QByteArray file = todaysLog(dir.filePath("Logs"));
    const std::string console = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(file.contains(QString(60, '-').toLatin1()));
    EXPECT_TRUE(file.contains(("Starting Velmora " + appVersion() + " " + buildNumber() + "-------------").toUtf8()));
    EXPECT_TRUE(file.contains("OS Version: " + osVersion().toUtf8()));
    EXPECT_TRUE(file.contains("[info] logsetup_test.cpp:"));
    EXPECT_TRUE(file.contains("TestBody(): LogSetupTest: hello...."));
    EXPECT_NE(console.find("LogSetupTest: hello...."), std::string::npos);
}

TEST(LogSetup, theLogsFolderAndItsFilesAreTheUsersAloneAlsoWhenAnEarlierRunMadeThemReadable)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath("Logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    const QString today = logs + "/" + RollingLogFiles::fileNameFor(QDate::currentDate());
    writeFile(today, "an earlier run's line\n");
    // Files this run does not write to: an earlier day's log and the joined debug log.
    const QStringList earlier{logs + "/" + RollingLogFiles::fileNameFor(QDate::currentDate().addDays(-2)),
                              logs + "/velmora_log.txt"};
    for (const QString& path : earlier)
        writeFile(path, "an earlier day's line\n");
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(logs, readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    const QStringList files = QStringList(earlier) << today;
    for (const QString& path : files)
        ASSERT_TRUE(QFile::setPermissions(path, readable));
    testing::internal::CaptureStderr();
    ASSERT_NE(logging::setupLogger(logs), nullptr);
    LOG_INFO("LogSetupTest: private....");
    logging::flush();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(QFile::permissions(logs) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString& path : files)
        EXPECT_EQ(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner) << path.toStdString();
}

TEST(LogSetup, anUnwritableFolderLeavesTheConsoleAndOneWarning)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("not-a-folder"), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(logging::setupLogger(dir.filePath("not-a-folder/Logs")), nullptr);
    EXPECT_EQ(logging::fileLogger(), nullptr);
    LOG_ERROR("LogSetupTest: still on the console....");
    logging::flush();
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(console.count("[warning]"), 1);
    EXPECT_TRUE(console.contains("cannot write log files in " + dir.filePath("not-a-folder/Logs")));
    EXPECT_TRUE(console.contains("LogSetupTest: still on the console...."));
    EXPECT_EQ(logging::joinDebugLog(), std::nullopt);
}

TEST(DebugLog, joinsTheThreeNewestLogFilesOldestFirst)
{
    QTemporaryDir dir;
    logging::setupLogger(dir.filePath("Logs"));
    const QString logs = dir.filePath("Logs");
    QStringList newestFirst;
    for (int day = 7; day >= 1; --day) {
        const QString path = QDir(logs).filePath(QString("day%1.log").arg(day));
        writeFile(path, QString("text of day %1\n").arg(day).toUtf8());
        newestFirst << path;
    }
    const auto joined = logging::joinDebugLog(newestFirst, logs);
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(*joined, QDir(logs).filePath("velmora_log.txt"));
    EXPECT_EQ(contentOf(*joined), "****************Details of Log file 1 **********\n\ntext of day 5\n"
                                  "****************Details of Log file 2 **********\n\ntext of day 6\n"
                                  "****************Details of Log file 3 **********\n\ntext of day 7\n");

    // A kept name that does not end in "log" is skipped without taking a number; a second call rewrites.
    const QString archived = QDir(logs).filePath("day6.log.1");
    writeFile(archived, "archived\n");
    newestFirst[1] = archived;
    ASSERT_TRUE(logging::joinDebugLog(newestFirst, logs).has_value());
    EXPECT_EQ(contentOf(*joined), "****************Details of Log file 1 **********\n\ntext of day 5\n"
                                  "****************Details of Log file 2 **********\n\ntext of day 7\n");
    EXPECT_TRUE(todaysLog(logs).contains("Debug Log files: "));

    // The installed files: today's one, with the banner in it.
    const auto installed = logging::joinDebugLog();
    ASSERT_TRUE(installed.has_value());
    EXPECT_TRUE(contentOf(*installed).startsWith("****************Details of Log file 1 **********\n\n"));
    EXPECT_TRUE(contentOf(*installed).contains("Starting Velmora"));
}

// Lines an earlier run wrote, before this run knew its secrets, are masked in the joined log as in the copy
// that is mailed.
TEST(DebugLog, theJoinedLogMasksTheSecretsInEarlierDaysLines)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath("Logs");
    logging::setupLogger(logs);
    const QString earlierDay = QDir(logs).filePath("earlier.log");
    writeFile(earlierDay, "answer: Rejected: token Jw7-earlier-run-token of ada\n"
                          "request: Authorization: Bearer eyJ0eXAiOiJKV1QiLCJhbGciOiJIUzI1NiJ9.e30.c2ln\n");
    redact::rememberSecret(QStringLiteral("Jw7-earlier-run-token"));
    const auto joined = logging::joinDebugLog({earlierDay}, logs);
    ASSERT_TRUE(joined.has_value());
    const QByteArray text = contentOf(*joined);
    EXPECT_FALSE(text.contains("Jw7-earlier-run-token")) << text.toStdString();
    EXPECT_FALSE(text.contains("eyJ0eXAiOiJKV1QiLCJhbGciOiJIUzI1NiJ9")) << text.toStdString();
    EXPECT_TRUE(text.contains("answer: Rejected: token <redacted, 21 chars> of ada\n")) << text.toStdString();
}

TEST(DebugLog, anUnreadableFileStopsTheJoinWithOneErrorLine)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath("Logs");
    logging::setupLogger(logs);
    writeFile(QDir(logs).filePath("velmora_log.txt"), "previous");
    EXPECT_EQ(logging::joinDebugLog({QDir(logs).filePath("vanished.log")}, logs), std::nullopt);
    EXPECT_EQ(todaysLog(logs).count("exception at reading logs: "), 1);
}

TEST(LogCall, filteredMessagesAreNeverBuiltAndErrorsAreWrittenAtOnce)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath("Logs");
    logging::setupLogger(logs);
    int built = 0;
    const auto text = [&built](const char* message) {
        ++built;
        return QString::fromLatin1(message);
    };
    logging::setGlobalLogLevel(unsigned(LogFlag::Error) | unsigned(LogFlag::Info));
    LOG_DEBUG(text("LogCallTest: filtered...."));
    EXPECT_EQ(built, 0);
    logging::setGlobalLogLevel(15);

    // With the asynchronous switch on, an error is in the file when the call returns.
    ASSERT_TRUE(logging::asyncLoggingEnabled());
    LOG_ERROR(text("LogCallTest: written at once...."));
    EXPECT_TRUE(contentOf(QDir(logs).filePath(RollingLogFiles::fileNameFor(QDate::currentDate())))
                    .contains("LogCallTest: written at once...."));
    EXPECT_FALSE(todaysLog(logs).contains("LogCallTest: filtered"));
}

TEST(LogRecord, eachRecordIsOneLineWithoutTheSecretsTheProgramKnows)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath("Logs");
    logging::setupLogger(logs);
    redact::rememberSecret(QStringLiteral("Kn0wn-log-secret"));
    const struct {
        const char* name;
        std::string message;
        std::string written;
    } cases[] = {
        {"line feed forging a line", "peer: a\n2026-12-16 05:00:00.000 [info] x.cpp:1 f: forged",
         "peer: a\\n2026-12-16 05:00:00.000 [info] x.cpp:1 f: forged"},
        {"carriage return and CRLF", "a\rb\r\nc", "a\\rb\\r\\nc"},
        {"terminal escape, bell, NUL and DEL", std::string("\x1b[31mred\x07\0\x7f", 11),
         "\\x1b[31mred\\x07\\x00\\x7f"},
        {"next line and the Unicode separators", "a\u0085b\u2028c\u2029d", "a\\u0085b\\u2028c\\u2029d"},
        {"a tab and other letters stay", "a\tb Gr\u00f6\u00dfe \u2713", "a\tb Gr\u00f6\u00dfe \u2713"},
        {"a known secret in prose", "echo of Kn0wn-log-secret here", "echo of <redacted, 16 chars> here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string marker = std::string("LogRecordTest ") + c.name + ": ";
        LOG_INFO(marker + c.message);
        const QList<QByteArray> lines = todaysLog(logs).split('\n');
        const auto holding = std::count_if(lines.begin(), lines.end(), [&](const QByteArray& line) {
            return line.contains(QByteArray::fromStdString(marker));
        });
        ASSERT_EQ(holding, 1);
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QByteArray& l) {
            return l.contains(QByteArray::fromStdString(marker));
        });
        EXPECT_TRUE(line->endsWith(QByteArray::fromStdString(marker + c.written))) << line->toStdString();
    }
}
