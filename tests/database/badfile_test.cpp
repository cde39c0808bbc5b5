#include "database/pointsinfo.h"
#include "database/taskinfo.h"
#include "databasetestsupport.h"
#include "foundation/log.h"
#include "../support/unprivileged.h"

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
using velmora::testsupport::asUnprivilegedUser;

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

TEST(DBManager, keepsAFileThatIsNoDatabaseAsideUnderItsNameAndTheTimeAndStartsANewOne)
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
        QFile(path + "-wal").open(QIODevice::WriteOnly);  // a journal of the damaged file goes with it
        ManualClock clock(double(QDateTime(QDate(2026, 3, 4), QTime(9, 15, 7), Qt::UTC).toSecsSinceEpoch()));
        DBManager db(folder.path(), std::make_shared<NobodySignedIn>(), clock);
        ASSERT_TRUE(db.isAvailable());
        const QString aside = path + ".unreadable-20260304T091507";
        EXPECT_EQ(db.keptAsidePath(), aside);
        EXPECT_EQ(fileContents(aside), contents);
        EXPECT_TRUE(QFile::exists(aside + "-wal"));

        TaskInfo task(db);
        task.taskName = "Editor";
        task.insert();
        EXPECT_GT(task.id, 0);
        EXPECT_TRUE(task.getRecordWithID(task.id));
    }

    // A later start finds the new database and keeps nothing aside.
    QTemporaryDir folder;
    { DBManager first(folder.path(), std::make_shared<NobodySignedIn>()); }
    DBManager again(folder.path(), std::make_shared<NobodySignedIn>());
    EXPECT_TRUE(again.keptAsidePath().isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList({"*.unreadable-*"}, QDir::Files), QStringList());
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

unsigned modeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 01000;
}

TEST(DBManager, theProductFolderAndTheDatabaseFilesAreTheUsersAloneWheneverTheyAreOpened)
{
    struct Case {
        const char* name;
        bool folderExists;
        unsigned folderMode;
        unsigned fileMode;  // 0: no file yet
    };
    const Case cases[] = {{"first start", false, 0, 0},
                          {"a folder others may read", true, 0755, 0},
                          {"folder and database others may read", true, 0755, 0644},
                          {"a database others may write", true, 0777, 0666}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir parent;
        const QString folder = parent.filePath("Velmora");
        const QString path = folder + "/velmora.db";
        if (c.folderExists) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        }
        if (c.fileMode != 0) {
            { DBManager earlier(folder, std::make_shared<NobodySignedIn>()); }
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
        }
        ManualClock clock;
        DBManager db(folder, std::make_shared<NobodySignedIn>(), clock);
        ASSERT_TRUE(db.isAvailable());
        TaskInfo task(db);
        task.taskName = "Editor";
        task.insert();  // the write-ahead log and its index appear beside the file
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_EQ(modeOf(path), 0600u);
        for (const char* journal : {"-wal", "-shm"}) {
            if (QFile::exists(path + journal)) {
                EXPECT_EQ(modeOf(path + journal), 0600u) << journal;
            }
        }
    }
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

TEST(DBManager, aReadOnlyFileIsTriedAgainAndUsedOnceItCanBeWritten)
{
    QTemporaryDir folder;
    { DBManager created(folder.path(), std::make_shared<NobodySignedIn>()); }
    const QString path = folder.filePath("velmora.db");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }

    const int outcome = asUnprivilegedUser(folder.path(), [&] {
        logging::setAsyncLoggingEnabled(false);  // a forked child has no log thread
        ManualClock clock;
        DBManager db(folder.path(), std::make_shared<NobodySignedIn>(), clock);
        if (db.isAvailable() || !db.isReadOnly())
            return 1;
        if (db.retryOpening())
            return 2;  // still read-only
        if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
            return 3;
        if (!db.retryOpening() || !db.isAvailable())
            return 4;
        TaskInfo task(db);
        task.taskName = "Editor";
        task.insert();
        return task.id > 0 && task.getRecordWithID(task.id) ? 0 : 5;
    });
    EXPECT_EQ(outcome, 0);
}
