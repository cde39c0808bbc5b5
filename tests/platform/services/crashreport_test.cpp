/*
 * Crashes a helper process on purpose and checks the report it leaves in the log folder. The crash
 * needs a process of its own because the signal has to end it, and the reports are collected
 * before the crash, after it and once more.
 */
#include "platform/crashreport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace crashreport = velmora::platform::crashreport;

namespace {

TEST(CrashReport, aFatalSignalLeavesAReportThatTheNextStartFindsOnce)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath(QStringLiteral("Logs"));
    EXPECT_TRUE(crashreport::collectPreviousReports(logs).isEmpty());

    QProcess child;
    child.start(QStringLiteral(VELMORA_SERVICES_HELPER), {QStringLiteral("crash"), logs});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);  // the signal still ends the process
    EXPECT_EQ(child.exitCode(), SIGSEGV);

    const QStringList reports = crashreport::collectPreviousReports(logs);
    ASSERT_EQ(reports.size(), 1);
    QFile report(reports.front());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("signal 11 SIGSEGV"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Backtrace:\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("velmora_services_helper"))) << text.toStdString();
    // The masked bits have to be empty: neither the group nor others may read the report.
    EXPECT_EQ(report.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    EXPECT_TRUE(crashreport::collectPreviousReports(logs).isEmpty());
    // Collecting a report doesn't delete it; the file stays, yet it isn't returned a second time.
    EXPECT_EQ(QDir(logs).entryList(QDir::Files).size(), 1);
}

}  // namespace
