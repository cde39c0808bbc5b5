// The real program against the double, in the headless session: it registers its device about 3 s after
// start, keeps the device id as a setting and the token out of its settings and logs; without a server
// configured it sends nothing and says so once.
#include "support/productserverdouble.h"
#include "support/programhome.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

class ProgramAgainstDouble : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!s_server)
            s_server = std::make_unique<ProductServerDouble>();
    }

    void SetUp() override
    {
        s_server->reset();
        ASSERT_TRUE(home.isValid());
        prepareProgramHome(home.path());
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // The public-IP service and the reachability probe are the double's also without a product server, so
    // that whatever the program sends them shows in the double's journal.
    void writeSettings(bool withServer)
    {
        const auto& urls = s_server->urls();
        QByteArray text = "[General]\nHAVE_TRIGGERD_ONBOARD_FLOW=true\nNETWORK_TIMER_SCALE=0.05\n";
        text += "PUBLIC_IP_SERVICE_URL=" + QByteArray::fromStdString(urls.echo) + "\n";
        text += "REACHABILITY_PROBE_URL=" + QByteArray::fromStdString(urls.probe) + "\n";
        if (withServer) {
            text += "SERVER_BASE_URL=" + QByteArray::fromStdString(urls.base) + "\n";
            text += QByteArray("REQUEST_CHECKSUM_KEY=") + fixture::checksumKey + "\n";
        }
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    void start()
    {
        // No session bus: the program's single-instance lock and secrets stay inside this home.
        program.setProcessEnvironment(programEnvironment(home.path()));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(VELMORA_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10'000));
    }

    void terminate()
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(30'000));
    }

    QString settingsPath() const { return home.filePath(".config/Velmora/Velmora.conf"); }

    // Every file the program wrote under its home, except the secret fallback file.
    QByteArray everythingButSecrets() const
    {
        QByteArray all;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String("/secrets")) || path.endsWith(QLatin1String(".db")) ||
                path.contains(QLatin1String(".db-")))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    QByteArray logs() const
    {
        QByteArray all;
        QDirIterator it(home.filePath(".local/share/Velmora/Logs"), QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    static inline std::unique_ptr<ProductServerDouble> s_server;
    QTemporaryDir home;
    QProcess program;
};

TEST_F(ProgramAgainstDouble, registersItsDeviceSoonAfterStartAndKeepsTheTokenToItself)
{
    writeSettings(true);
    start();
    const json entries = s_server->waitForRequests({"base", "POST", "^/devices/register$"}, 1, std::chrono::seconds(40));
    ASSERT_EQ(entries.size(), 1u);
    const json& entry = entries.at(0);
    EXPECT_EQ(entry.at("body").at("json").at("device_type"), "Linux");
    EXPECT_EQ(entry.at("checksum").at("ok"), true);
    EXPECT_EQ(entry.value("xff", json()), fixture::publicIp);
    const json& answerBody = entry.at("answer").at("body");
    const json answer = answerBody.is_string() ? json::parse(answerBody.get<std::string>()) : answerBody;
    const std::string token = answer.at("token");
    const std::string id = answer.at("id");

    // The device id is stored once the answer has been handled.
    const auto storedId = [this] {
        return QSettings(settingsPath(), QSettings::IniFormat).value("DEVICE_SERVER_ID").toString().toStdString();
    };
    QElapsedTimer waited;
    waited.start();
    while (storedId() != id && waited.elapsed() < 60'000)
        QThread::msleep(50);
    terminate();
    EXPECT_EQ(storedId(), id);
    EXPECT_FALSE(everythingButSecrets().contains(QByteArray::fromStdString(token)));
    EXPECT_EQ(s_server->requests({"base", "POST", "^/devices/register$"}).size(), 1u);
}

TEST_F(ProgramAgainstDouble, withoutAServerNothingIsSentAndTheLogSaysSoOnce)
{
    writeSettings(false);
    start();
    // The program is ended once the last of its start-up calls that would ask for the server have run: the
    // start-up load of the user (2 s after start, which logs that no user is stored after it has checked
    // the server setting) and the country lookup (2 s later, after the device registration's turn).
    const auto ran = [this] {
        const QByteArray logged = logs();
        return logged.contains("No cached details found for user...")
               && logged.contains("No data returned for the Country of the user....");
    };
    QElapsedTimer waited;
    waited.start();
    while (!ran() && waited.elapsed() < 60'000)
        QThread::msleep(50);
    ASSERT_TRUE(ran()) << "the start-up load and the country lookup did not run:\n" << logs().toStdString();
    terminate();
    const json sent = s_server->requests();
    EXPECT_TRUE(sent.empty()) << sent.dump(1);
    EXPECT_EQ(logs().count("No product server is configured (SERVER_BASE_URL)."), 1);
}

}  // namespace
