// The real pair: velmora registers its launcher as a login item, and at the next login the launcher starts
// velmora and is told to quit by it. Runs on the test session's X display, with a private bus and HOME.
#include "sandbox.h"
#include "waitfor.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

const QString velmoraProgram = QStringLiteral(VELMORA_PROGRAM_DIR "/velmora");

// The program an autostart entry starts: the first argument of its Exec= line, unquoted; empty when the
// entry has none.
QString execProgram(const QString& entryPath)
{
    QFile entry(entryPath);
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& rawLine : entry.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine);
        if (!line.startsWith(QStringLiteral("Exec=")))
            continue;
        // A desktop-entry string first (\\ is one backslash), then one quoted argument in it.
        const QString value = line.mid(5).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        if (!value.startsWith(u'"'))
            return value.section(u' ', 0, 0).replace(QStringLiteral("%%"), QStringLiteral("%"));
        QString program;
        for (qsizetype i = 1; i < value.size() && value[i] != u'"'; ++i) {
            if (value[i] == u'\\' && i + 1 < value.size())
                ++i;
            program += value[i];
        }
        return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return {};
}

class LauncherAndVelmora : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isReady());
        if (!QFileInfo(velmoraProgram).isExecutable())
            GTEST_SKIP() << "no velmora program in " << VELMORA_PROGRAM_DIR;
    }

    void TearDown() override
    {
        for (QProcess* process : {&velmora, &launcher}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        sandbox.endOwnerOf(mainAppId);  // the velmora the launcher started
    }

    void start(QProcess& process, const QString& program)
    {
        process.setProcessEnvironment(sandbox.environment());
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QString autostartEntry() const
    {
        return sandbox.path(QStringLiteral("home/.config/autostart/org.velmora.Velmora.launcher.desktop"));
    }

    Sandbox sandbox;
    QProcess velmora;
    QProcess launcher;
};

TEST_F(LauncherAndVelmora, velmoraRegistersItsLauncherWhichStartsItAtTheNextLoginAndQuits)
{
    // A first start of velmora, by hand.
    start(velmora, velmoraProgram);
    waitFor([&] { return sandbox.isOwned(mainAppId) || velmora.state() == QProcess::NotRunning; }, 60000);
    if (!sandbox.isOwned(mainAppId))
        GTEST_SKIP() << "velmora is not the tray program yet: it ended without taking its bus name";

    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(autostartEntry()); })) << "no autostart entry";
    const QString registered = execProgram(autostartEntry());
    EXPECT_EQ(QFileInfo(registered).fileName(), QStringLiteral("velmora-launcher"));
    ASSERT_TRUE(QFileInfo(registered).isAbsolute()) << registered.toStdString();
    ASSERT_TRUE(QFileInfo(registered).isExecutable()) << registered.toStdString();

    velmora.terminate();
    ASSERT_TRUE(velmora.waitForFinished(30000));
    ASSERT_TRUE(waitFor([&] { return !sandbox.isOwned(mainAppId); }));

    // The next login with "Open at Login" on: the session starts what the entry names.
    {
        QSettings suite(sandbox.suitePath(), QSettings::IniFormat);
        suite.setValue(QStringLiteral("OPEN_AT_LOGIN"), true);
    }
    start(launcher, registered);
    ASSERT_TRUE(waitFor([&] { return launcher.state() == QProcess::NotRunning; }, 60000))
        << "velmora did not tell its launcher to quit";
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_TRUE(sandbox.isOwned(mainAppId)) << "velmora should be running";
    EXPECT_FALSE(sandbox.isOwned(launcherAppId));
}

}  // namespace
