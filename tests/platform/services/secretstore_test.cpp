/*
 * Exercises KeychainSecretStore where no secret service answers and secrets go to a file instead.
 * readKey() and writeKey() turn the store's callbacks into plain calls: they wait until the
 * callback has filled an Outcome and return it. The tests prepare the file by hand or open a
 * second store on it, to check what is on disk as well as what one object remembers.
 */
#include "platform/linux/keychainsecretstore.h"
#include "waitfor.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

// Runs one call of the store to its completion.
struct Outcome {
    // Set in the same assignment as the other fields, so once it is true the rest is filled in.
    bool done = false;
    bool ok = false;
    // No value means no entry; an empty array means an entry that holds no secret.
    std::optional<QByteArray> secret;
    QString error;
};
Outcome readKey(SecretStore& store, const QString& key)
{
    Outcome outcome;
    store.read(key, [&](std::optional<QByteArray> secret, QString error) {
        // Braces evaluate from left to right, so ok is worked out before secret and error are
        // moved away.
        outcome = {true, !secret || error.isEmpty(), std::move(secret), std::move(error)};
    });
    EXPECT_TRUE(waitFor([&] { return outcome.done; }));
    return outcome;
}
// Without a secret the key is removed; both paths report through the same callback.
Outcome writeKey(SecretStore& store, const QString& key, const std::optional<QByteArray>& secret)
{
    Outcome outcome;
    auto done = [&](bool ok, QString error) { outcome = {true, ok, std::nullopt, std::move(error)}; };
    if (secret)
        store.write(key, *secret, done);
    else
        store.remove(key, done);
    EXPECT_TRUE(waitFor([&] { return outcome.done; }));
    return outcome;
}

TEST(SecretStoreFallback, keepsSecretsInAFileOnlyTheUserCanReadWhenNoSecretServiceAnswers)
{
    QTemporaryDir dir;
    // The config folder does not exist yet, so the store has to create it.
    const QString file = dir.filePath(QStringLiteral("config/secrets"));
    KeychainSecretStore store(QStringLiteral("org.velmora.Test"), file);
    EXPECT_TRUE(store.usesFallbackFile());

    EXPECT_EQ(readKey(store, QStringLiteral("linkedin_the_token_key")).secret, std::nullopt);
    // The length is given because the array would otherwise end at the zero byte, after 6 of its
    // 19 bytes. The byte 0xff is not valid UTF-8, so the token also shows that arbitrary bytes
    // survive the file.
    const QByteArray token("t0k3n \x00\xff with bytes", 19);
    ASSERT_TRUE(writeKey(store, QStringLiteral("linkedin_the_token_key"), token).ok);
    ASSERT_TRUE(writeKey(store, QStringLiteral("other"), QByteArray("x")).ok);
    // On Unix, Qt reports the current user's rights next to the owner's; they are masked out, and
    // what remains must be the owner's read and write alone. A right for group or others would
    // fail here.
    EXPECT_EQ(QFile(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    // A second store on the same path stands in for the next start of the program.
    KeychainSecretStore reopened(QStringLiteral("org.velmora.Test"), file);
    EXPECT_EQ(readKey(reopened, QStringLiteral("linkedin_the_token_key")).secret, token);
    ASSERT_TRUE(writeKey(reopened, QStringLiteral("linkedin_the_token_key"), std::nullopt).ok);
    // The first store must notice a removal made through the other one, so it may not answer from
    // an old copy. The unrelated key has to survive.
    EXPECT_EQ(readKey(store, QStringLiteral("linkedin_the_token_key")).secret, std::nullopt);
    EXPECT_EQ(readKey(store, QStringLiteral("other")).secret, QByteArray("x"));
}

TEST(SecretStoreFallback, aDamagedFileIsReportedAndKeptAside)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("secrets"));
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{not json");
    damaged.close();

    KeychainSecretStore store(QStringLiteral("org.velmora.Test"), file);
    const Outcome read = readKey(store, QStringLiteral("key"));
    EXPECT_EQ(read.secret, std::nullopt);
    // The error text sets a file that cannot be read apart from a key that is simply missing.
    EXPECT_FALSE(read.error.isEmpty());

    // Writing still works: the unreadable file is moved aside with its bytes intact and a new one
    // takes its place.
    ASSERT_TRUE(writeKey(store, QStringLiteral("key"), QByteArray("new")).ok);
    EXPECT_EQ(readKey(store, QStringLiteral("key")).secret, QByteArray("new"));
    QFile aside(file + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{not json"));
}

// A value the program never writes (a number, left by hand or by another tool) is an entry that holds no
// secret: it reads as an empty one, not as no entry. A record kept there (the end of a sign-in) is then one
// that cannot be read, not one that is missing.
TEST(SecretStoreFallback, aValueThatIsNotTextIsAnEntryWithoutASecret)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("secrets"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(R"({"RESPONSE_ID_ENDED": 5, "list": [1], "none": null})");
    written.close();

    KeychainSecretStore store(QStringLiteral("org.velmora.Test"), file);
    for (const char* key : {"RESPONSE_ID_ENDED", "list", "none"}) {
        SCOPED_TRACE(key);
        const Outcome read = readKey(store, QString::fromLatin1(key));
        EXPECT_TRUE(read.error.isEmpty());
        // An optional without a value never equals an empty array, so this tells an entry without
        // a secret from a missing one, as the last check shows.
        EXPECT_EQ(read.secret, QByteArray());
    }
    EXPECT_EQ(readKey(store, QStringLiteral("missing")).secret, std::nullopt);
}

}  // namespace
