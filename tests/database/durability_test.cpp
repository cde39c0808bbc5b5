// A writer process saving rows through the database queue is killed with SIGKILL at random moments; the
// database stays intact and keeps every row whose save had returned.
#include "database/connection.h"
#include "database/dbmanager.h"
#include "database/eventinfo.h"
#include "database/taskinfo.h"

#include <QString>
#include <QTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace velmora;

namespace {

// The child: saves tasks named "<round>-<n>" for ever and reports each name once its save has returned.
int runWriter(const char* folder, const char* round)
{
    // The file is in the folder passed by the parent, so each round's writer reopens what the
    // killed one before it left behind.
    DBManager db(QString::fromLocal8Bit(folder));
    for (long n = 0;; ++n) {
        TaskInfo task(db);
        task.taskName = QStringLiteral("%1-%2").arg(round).arg(n);
        task.insert();
        // A negative id means the save failed. Returning is a normal exit, which the parent's
        // WIFSIGNALED check turns into a test failure.
        if (task.id < 0)
            return 2;
        EventInfo events(db);
        events.eventType = EventType::MouseMove;
        events.eventCount = 1;
        events.hour = QTime::currentTime().hour();
        events.insert();
        std::printf("%s\n", qPrintable(*task.taskName));
        // Stdout is a pipe here and so fully buffered: without the flush, SIGKILL would throw away
        // names already printed and the parent would check fewer rows.
        std::fflush(stdout);
    }
}

struct Writer {
    pid_t pid = -1;
    FILE* reports = nullptr;
};

Writer startWriter(const QString& folder, int round)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // A failed fork gives pid -1, like the empty Writer of a failed pipe, and the test's ASSERT_GT
    // stops on either.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const QByteArray folderArg = folder.toLocal8Bit();
        const QByteArray roundArg = QByteArray::number(round);
        // Starting the same program anew gives the writer a process image of its own; main() sends
        // it to runWriter() by its four arguments.
        execl("/proc/self/exe", "durability-writer", "--writer", folderArg.constData(), roundArg.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its own write end, or fgets() would wait for more after the writer's
    // death instead of seeing the end of the pipe.
    close(fds[1]);
    return {pid, fdopen(fds[0], "r")};
}

}  // namespace

TEST(Durability, killedWritersNeverCorruptTheDatabaseNorLoseASavedRow)
{
    QTemporaryDir folder;
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> lifetimeMs(20, 300);
    // Kept across rounds, so a row saved in round 0 is looked for again after each later kill.
    std::set<QString> saved;

    for (int round = 0; round < 20; ++round) {
        Writer writer = startWriter(folder.path(), round);
        ASSERT_GT(writer.pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs(random)));
        kill(writer.pid, SIGKILL);
        int status = 0;
        waitpid(writer.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        char line[256];
        while (std::fgets(line, sizeof line, writer.reports))
            saved.insert(QString::fromLocal8Bit(line).trimmed());
        std::fclose(writer.reports);

        auto connection = Connection::open(folder.filePath("velmora.db"), Connection::Mode::ReadOnly);
        ASSERT_TRUE(connection) << "round " << round;
        const auto check = connection->query("pragma integrity_check");
        ASSERT_TRUE(check && !check->empty());
        EXPECT_EQ(check->front().value(0).toString(), "ok") << "round " << round;
        std::set<QString> stored;
        for (const Row& row : connection->query("select taskName from task_info").value_or(std::vector<Row>{}))
            stored.insert(row.text(u"taskName").value_or(QString()));
        // The check goes one way: the file may hold names that were not reported, as a kill can
        // fall between a task's insert() and its printf().
        for (const QString& name : saved)
            ASSERT_TRUE(stored.count(name)) << "lost the saved row " << name.toStdString();
    }
    EXPECT_GT(saved.size(), 20u);
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::string_view(argv[1]) == "--writer")
        return runWriter(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
