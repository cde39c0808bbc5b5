// What reading the signed-in user costs the threads that ask for it on every record, and what the user
// record's JSON reading and writing cost (a full record: picture with thumbnail, enterprise with logo).
#include "account/usersnapshot.h"
#include "account/velmorauser.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace velmora;

UserSnapshot& sharedSnapshot()
{
    static UserSnapshot snapshot;
    static const bool filled = [] {
        UserSnapshotValues values;
        values.state = UserState::Authorized;
        values.loggedInUserId = QStringLiteral("65f1a0000000000000000001");
        values.userId = values.loggedInUserId;
        values.enterpriseId = QStringLiteral("65f19000000000000000e001");
        values.email = QStringLiteral("ada@example.test");
        values.accessToken = QStringLiteral("jwt-ada-0001");
        snapshot.update(values);
        return true;
    }();
    (void)filled;
    return snapshot;
}

void userStateFromFourThreads(benchmark::State& state)
{
    UserSnapshot& snapshot = sharedSnapshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshot.userState());
}
BENCHMARK(userStateFromFourThreads)->Threads(4)->UseRealTime();

void rowUserIdFromFourThreads(benchmark::State& state)
{
    UserSnapshot& snapshot = sharedSnapshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshot.loggedInUserId());
}
BENCHMARK(rowUserIdFromFourThreads)->Threads(4)->UseRealTime();

QByteArray fullUserJson()
{
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/tests/account/fixtures/user_full.json"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void readFullUserRecord(benchmark::State& state)
{
    const QByteArray bytes = fullUserJson();
    for (auto _ : state)
        benchmark::DoNotOptimize(VelmoraUser::fromJsonData(bytes));
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}
BENCHMARK(readFullUserRecord);

void writeFullUserRecord(benchmark::State& state)
{
    const VelmoraUser user = *VelmoraUser::fromJsonData(fullUserJson()).record;
    for (auto _ : state)
        benchmark::DoNotOptimize(user.toJsonData());
}
BENCHMARK(writeFullUserRecord);

}  // namespace

BENCHMARK_MAIN();
