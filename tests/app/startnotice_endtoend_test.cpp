// What the start has to tell the user is read in the master window when it first opens: a damaged database
// kept aside and a new one started. The real program on the headless desktop, its window brought up by a
// second start, the banner's text found by the screen probe in the program's widgets.
#include "keyboardendtoend.h"
#include "screenprobeclient.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::testsupport;

namespace {

class StartNoticeEndToEnd : public KeyboardEndToEnd {
protected:
    StartNoticeEndToEnd() : KeyboardEndToEnd(QStringLiteral("velmora-start-notice-test-bus")) {}

    QString productFolder() const { return home.filePath(QStringLiteral(".local/share/Velmora")); }

    void openWindow()
    {
        program.setProcessEnvironment(probeEnvironment(programEnvironment(home.path(), bus.address), probeSocket));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(VELMORA_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10'000));
        ASSERT_TRUE(pumpUntil([this] { return bus.ownsName(QStringLiteral("org.velmora.Velmora")); }, 60))
            << "the program did not come up";
        start(second);
        ASSERT_TRUE(second.waitForFinished(15'000));
        ASSERT_TRUE(pumpUntil([] { return windowShown("StatsTabID"); }, 20)) << "the master window did not show";
    }

    QString probeSocket = home.filePath(QStringLiteral("screen-probe"));
    ScreenProbeClient probe{probeSocket};
};

TEST_F(StartNoticeEndToEnd, aDamagedDatabaseKeptAsideIsSaidWhenTheWindowFirstOpens)
{
    ASSERT_TRUE(QDir().mkpath(productFolder()));
    QFile notADatabase(productFolder() + QStringLiteral("/velmora.db"));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("my notes\nnot a database\n");
    notADatabase.close();

    ASSERT_NO_FATAL_FAILURE(openWindow());
    const QStringList kept = QDir(productFolder()).entryList({QStringLiteral("velmora.db.unreadable-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
    const QString sentence =
        QStringLiteral("Velmora's database could not be read. It was kept as %1 and a new one was started.").arg(kept.front());
    EXPECT_TRUE(pumpUntil([&] { return probe.find(sentence).has_value(); }, 20))
        << "the window does not say: " << sentence.toStdString();
}

}  // namespace
