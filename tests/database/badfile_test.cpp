#include "database/pointsinfo.h"
#include "database/taskinfo.h"
#include "databasetestsupport.h"
#include "foundation/log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

using namespace velmora;
using namespace velmora::testing;

namespace {
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

// A real database whose first page (the schema) is overwritten after the header.
QByteArray damagedDatabase(const QString& folder)
{
    const QString path = folder + "/damaged.db";
    {
        auto c = Connection::open(path, Connection::Mode::ReadWriteCreate);
        c->execute("create table t (a)");
        c->execute("pragma journal_mode=DELETE");
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    bytes.replace(100, bytes.size() - 100, randomBytes(int(bytes.size()) - 100));
    return bytes;
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

TEST(DBManager, leavesAFileThatIsNoDatabaseUntouchedAndRunsWithoutHistory)
{
    QTemporaryDir scratch;
    const std::pair<const char*, QByteArray> cases[] = {
        {"random bytes", randomBytes(8192)},
        {"a text file", QByteArray("my notes\nnot a database\n")},
        {"a damaged database", damagedDatabase(scratch.path())},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir folder;
        const QString path = folder.filePath("velmora.db");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        const QDateTime modified = QFileInfo(path).lastModified();
        ManualClock clock;
        DBManager db(folder.path(), std::make_shared<NobodySignedIn>(), clock);
        EXPECT_FALSE(db.isAvailable());

        TaskInfo task(db);
        task.taskName = "Editor";
        task.insert();
        EXPECT_EQ(task.id, -1);
        EXPECT_FALSE(task.getRecordWithID(1));
        EXPECT_EQ(task.getTotalActiveTime(), 0);
        EXPECT_TRUE(task.getMostActiveTask().isEmpty());
        PointsInfo points(db);
        points.insert();
        EXPECT_EQ(points.loadTodaysRecord(), 0);
        EXPECT_EQ(points.getTotalPoints(), 0);

        EXPECT_EQ(fileContents(path), contents);
        EXPECT_EQ(QFileInfo(path).lastModified(), modified);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"velmora.db"});
    }
}

TEST(DBManager, runsWithoutHistoryWhenTheFileCannotBeOpened)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("velmora.db"));  // a folder where the file should be
    ManualClock clock;
    DBManager db(folder.path(), std::make_shared<NobodySignedIn>(), clock);
    EXPECT_FALSE(db.isAvailable());
    EXPECT_EQ(TaskInfo(db).getTotalActiveTime(), 0);
}

TEST(DBManager, makesAMissingProductFolderPrivate)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath("Velmora");
    ManualClock clock;
    DBManager db(folder, std::make_shared<NobodySignedIn>(), clock);
    EXPECT_TRUE(db.isAvailable());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFile::exists(folder + "/velmora.db"));
}

// File modes do not bind root (the CI runs as root): the check then runs in a child that is nobody.
int asUnprivilegedUser(const QString& folder, const std::function<int()>& check)
{
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child == 0) {
        const QByteArray path = QFile::encodeName(folder);
        if (::chown(path.constData(), 65534, 65534) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST(DBManager, aReadOnlyFileIsLeftAsItIsAndTheProgramSaysItRunsWithoutHistory)
{
    QTemporaryDir folder;
    ManualClock clock;
    { DBManager created(folder.path(), std::make_shared<NobodySignedIn>(), clock); }
    const QString path = folder.filePath("velmora.db");
    const QString log = folder.filePath("log.txt");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = fileContents(path);

    const int outcome = asUnprivilegedUser(folder.path(), [&] {
        logging::setAsyncLoggingEnabled(false);  // a forked child has no log thread
        if (!std::freopen(QFile::encodeName(log).constData(), "w", stderr))
            return 97;
        DBManager db(folder.path(), std::make_shared<NobodySignedIn>(), clock);
        TaskInfo task(db);
        task.insert();
        std::fflush(stderr);
        return db.isAvailable() ? 1 : task.id != -1 ? 2 : 0;
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(fileContents(log).contains("is read-only")) << fileContents(log).toStdString();
    EXPECT_EQ(fileContents(path), before);
}
