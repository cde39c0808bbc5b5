// The profile tab's appearance on a database of one year of use (the local figures and the three most-used
// applications, read on the main thread), and the feedback attachment made from a 4 MiB joined log.
#include "../database/yeardatabase.h"
#include "database/taskinfo.h"
#include "foundation/executor.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "platform/fake/fakedonotdisturb.h"
#include "platform/fake/fakeloginitems.h"
#include "platform/fake/fakesecretstore.h"
#include "platform/fake/fakeupdatechecker.h"
#include "server/profilestatshelper.h"
#include "tracking/workflowappinfo.h"
#include "ui/feedback/feedbackmail.h"
#include "ui/profile/unansweredrequests.h"
#include "ui/profile/profilescreen.h"

#include <QLabel>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::profile;

namespace {

class YearAccount final : public ProfileAccount {
public:
    UserState userState() const override { return UserState::Authorized; }
    std::optional<VelmoraUser> activeUser() const override
    {
        VelmoraUser user;
        user.id = bench::year().year.userId;
        user.email = QStringLiteral("ada@example.test");
        user.fullname = QStringLiteral("Ada Lovelace");
        return user;
    }
    void storeUser(const VelmoraUser&) override {}
    void reloadUser() override {}
    void restartDeviceTokenWait() override {}
    void signOut() override {}
};

// Without a channel the tab reads the local figures and the applications at every appearance.
void BM_ProfileAppearance(benchmark::State& state)
{
    auto& y = bench::year();
    DBManager& db = *y.db;
    YearAccount account;
    UnansweredRequests requests;
    NotificationCenter notifications;
    platform::FakeSecretStore secrets;
    platform::FakeLoginItems loginItems;
    platform::FakeDoNotDisturb doNotDisturb;
    platform::FakeUpdateChecker updateChecker;
    UserDefaults defaults(y.folder.filePath(QStringLiteral("Velmora.conf")));
    ProfileScreen screen(
        ProfileScreenServices{account, requests, notifications, mainQueue(), secrets, [] { return false; }, [] {},
                              [&db, &notifications] { return ProfileStatsHelper(db, notifications).getLocalLifeTimeStats(); },
                              [&db] { return TaskInfo(db).getMostActiveTask(); },
                              [&db](const QString& name) { return WorkflowAppInfo(db).getAppPathForName(name); },
                              [](const QString&, const QString&) { return QImage(); }, {}, {}, {}},
        SettingsMenuServices{account, requests, defaults, defaults, notifications, loginItems, doNotDisturb,
                             updateChecker, {}, {}, {}, [] { return true; }});
    for (auto _ : state) {
        screen.viewWillAppear();
        benchmark::DoNotOptimize(screen.totalPointsLabel()->text());
    }
    if (screen.totalPointsLabel()->text() == QLatin1String("Total Points: 0"))
        state.SkipWithError("no figures");
}
BENCHMARK(BM_ProfileAppearance)->Unit(benchmark::kMillisecond);

void BM_FeedbackAttachment(benchmark::State& state)
{
    QByteArray log;
    int line = 0;
    while (log.size() < 4 * 1024 * 1024)
        log += QStringLiteral("2026-11-27 15:%1:00.000 [info] restclient.cpp:154 executeHTTPCall(): Authorization: Bearer "
                              "jwt-%2 \"checksum\":\"abc%2\" RESPONSE_ID=tok%2 a line of the log\n")
                   .arg(line % 60, 2, 10, QLatin1Char('0'))
                   .arg(line)
                   .toUtf8(),
            ++line;
    for (auto _ : state)
        benchmark::DoNotOptimize(feedbackmail::preparedLog(log));
}
BENCHMARK(BM_FeedbackAttachment)->Unit(benchmark::kMillisecond);

}  // namespace
