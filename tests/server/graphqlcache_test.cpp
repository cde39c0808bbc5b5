// The response cache file: where it lives, what it survives and what replaces it.
#include "foundation/constants.h"
#include "foundation/paths.h"
#include "server/graphqlcache.h"
#include "server/network.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace velmora;

namespace {

const Json teams = Json::parse(R"([{"__typename":"Team","id":"t1","name":"Alpha"}])");

TEST(GraphQLCacheFile, KeepsAnswersForTheNextRunInAPrivateFile)
{
    QTemporaryDir folder;
    {
        auto cache = GraphQLCache::open(folder.path());
        ASSERT_FALSE(cache->isInMemory());
        cache->store(QStringLiteral("teams(x)"), teams);
    }
    const QString path = QDir(folder.path()).filePath(GraphQLCache::fileName);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    auto reopened = GraphQLCache::open(folder.path());
    EXPECT_EQ(reopened->record(QStringLiteral("teams(x)")), teams);
    reopened->clear();
    EXPECT_FALSE(reopened->record(QStringLiteral("teams(x)")));
}

// Emptied at a change of user, the cache keeps none of the previous user's answers readable in its files
// (its write-ahead file included) while the program goes on running.
TEST(GraphQLCacheFile, AnEmptiedCacheLeavesNoneOfItsAnswersInItsFiles)
{
    QTemporaryDir folder;
    auto cache = GraphQLCache::open(folder.path());
    ASSERT_FALSE(cache->isInMemory());
    const Json page = Json::parse(R"([{"__typename":"Team","id":"t1","name":"Ada's own team page"}])");
    for (int i = 0; i < 50; ++i)
        cache->store(QStringLiteral("teams(%1)").arg(i), page);
    const QString path = QDir(folder.path()).filePath(GraphQLCache::fileName);
    const auto readable = [&path] {
        QStringList holding;
        for (const QString& file : {path, path + QStringLiteral("-wal")}) {
            QFile bytes(file);
            if (bytes.open(QIODevice::ReadOnly) && bytes.readAll().contains("Ada's own team page"))
                holding << QFileInfo(file).fileName();
        }
        return holding;
    };
    ASSERT_FALSE(readable().isEmpty()) << "the answers never reached the files";

    cache->clear();
    EXPECT_EQ(readable(), QStringList()) << "still readable after the cache was emptied";
    cache->store(QStringLiteral("teams(ben)"), teams);
    EXPECT_EQ(cache->record(QStringLiteral("teams(ben)")), teams);
}

// Whatever the product folder's cache holds, from this run or an earlier one, is gone after a change of the
// user state (a sign-out, another user's sign-in), so that the next user's screens never read it.
TEST(GraphQLCacheFile, EveryChangeOfTheUserStateEmptiesTheProgramsCache)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString key = QStringLiteral("teams(ada)");
    GraphQLCache::open(paths::productDir())->store(key, teams);  // left by an earlier run

    NotificationCenter center;
    Network network;
    {
        const ScopedObserver observer = network.clearCacheOnUserStateChanges(center);
        center.post(notifications::UserStateDidChange);
        EXPECT_FALSE(GraphQLCache::open(paths::productDir())->record(key));
        network.graphQLClient().cache().store(key, teams);  // an answer of this run
        center.post(notifications::UserStateDidChange);
        EXPECT_FALSE(network.graphQLClient().cache().record(key));
    }
    network.graphQLClient().cache().store(key, teams);
    center.post(notifications::UserStateDidChange);
    EXPECT_TRUE(network.graphQLClient().cache().record(key)) << "cleared by an observer that has ended";
    qputenv("XDG_DATA_HOME", previous);
}

TEST(GraphQLCacheFile, AFileThatIsNoDatabaseIsReplacedByAFreshOne)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(GraphQLCache::fileName);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    auto cache = GraphQLCache::open(folder.path());
    ASSERT_FALSE(cache->isInMemory());
    cache->store(QStringLiteral("k"), teams);
    EXPECT_EQ(cache->record(QStringLiteral("k")), teams);
}

TEST(GraphQLCacheFile, AnUnwritableFolderKeepsTheCacheInMemoryForTheRun)
{
    QTemporaryDir folder;
    for (const QString& where : {folder.filePath(QStringLiteral("missing")), QStringLiteral("/proc")}) {
        SCOPED_TRACE(where.toStdString());
        auto cache = GraphQLCache::open(where);
        EXPECT_TRUE(cache->isInMemory());
        cache->store(QStringLiteral("k"), teams);
        EXPECT_EQ(cache->record(QStringLiteral("k")), teams);
        cache->clear();
        EXPECT_FALSE(cache->record(QStringLiteral("k")));
    }
}

}  // namespace
