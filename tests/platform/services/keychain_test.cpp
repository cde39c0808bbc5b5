// The keyring of the desktop session the tests run in (an unlocked gnome-keyring).
#include "platform/linux/keychainsecretstore.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

TEST(Keychain, keepsASecretInTheSessionsKeyringAndNeverInTheFallbackFile)
{
    QTemporaryDir dir;
    const QString fallback = dir.filePath(QStringLiteral("secrets"));
    KeychainSecretStore store(QStringLiteral("org.velmora.Test"), fallback);
    ASSERT_FALSE(store.usesFallbackFile()) << "needs a secret service in the session (make test starts gnome-keyring)";

    // The keyring outlives the test, so a fresh UUID in the key keeps entries left by an earlier
    // run from being read here.
    const QString key = QStringLiteral("token-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Seven bytes, not six characters: the accented letter takes two in UTF-8. The secret has to
    // come back byte for byte.
    const QByteArray secret("s3cr\xc3\xa9t", 7);
    bool written = false;
    store.write(key, secret, [&](bool ok, QString error) {
        EXPECT_TRUE(ok) << error.toStdString();
        written = true;
    });
    ASSERT_TRUE(waitFor([&] { return written; }));

    // Two layers: the outer optional says whether the callback has run, the inner one whether the
    // keyring holds an entry.
    std::optional<std::optional<QByteArray>> read;
    store.read(key, [&](std::optional<QByteArray> value, QString error) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        read = value;
    });
    ASSERT_TRUE(waitFor([&] { return read.has_value(); }));
    EXPECT_EQ(*read, secret);

    bool removed = false;
    // Only a successful removal sets the flag, so a failed one shows up as the wait below running
    // out.
    store.remove(key, [&](bool ok, QString) { removed = ok; });
    ASSERT_TRUE(waitFor([&] { return removed; }));
    // Without the reset the next wait would end at once on the earlier answer.
    read.reset();
    store.read(key, [&](std::optional<QByteArray> value, QString error) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        read = value;
    });
    ASSERT_TRUE(waitFor([&] { return read.has_value(); }));
    // A removed key is an answer without a value, and not an error: the callback ran with an empty
    // error text.
    EXPECT_EQ(*read, std::nullopt);
    EXPECT_FALSE(QFile::exists(fallback));
}

// Once the display is gone the main thread's event loop cannot turn: the keyring's answers still come, taken
// as they arrive without it.
TEST(Keychain, answersArriveWithoutTheMainThreadsEventLoop)
{
    QTemporaryDir dir;
    KeychainSecretStore store(QStringLiteral("org.velmora.Test"), dir.filePath(QStringLiteral("secrets")));
    ASSERT_FALSE(store.usesFallbackFile()) << "needs a secret service in the session (make test starts gnome-keyring)";
    const QString key = QStringLiteral("token-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The zero timer fires on the first turn of this thread's event loop. As long as the flag
    // stays false, no turn has helped the answer along.
    bool eventLoopRan = false;
    QTimer turn;
    turn.setSingleShot(true);
    QObject::connect(&turn, &QTimer::timeout, [&eventLoopRan] { eventLoopRan = true; });
    turn.start(0);

    std::optional<bool> written;
    store.write(key, QByteArray("s3cret"), [&](bool ok, QString) { written = ok; });
    QElapsedTimer waited;
    waited.start();
    // The loop polls by hand because waiting in the usual way could turn the event loop.
    // deliverFinishedCalls() runs the callback, and 60 seconds bounds the wait when no answer
    // comes.
    while (!written && waited.elapsed() < 60'000) {
        store.deliverFinishedCalls();
        QThread::msleep(5);
    }
    ASSERT_TRUE(written.has_value()) << "no answer without the event loop";
    EXPECT_TRUE(*written);
    // Checked before the removal below, whose wait is free to turn the event loop.
    EXPECT_FALSE(eventLoopRan);

    bool removed = false;
    store.remove(key, [&](bool ok, QString) { removed = ok; });
    EXPECT_TRUE(waitFor([&] { return removed; }));
}

}  // namespace
