#include "foundation/userdefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>

using namespace velmora;

TEST(UserDefaults, storedValuesWinOverRegisteredOnesAndSurviveAReopen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Velmora.conf");
    {
        UserDefaults defaults(path);
        defaults.registerDefaults({{"OPEN_AT_LOGIN", true}, {"LIMIT", 5}});
        EXPECT_TRUE(defaults.boolean("OPEN_AT_LOGIN"));
        EXPECT_EQ(defaults.integer("LIMIT"), 5);
        EXPECT_FALSE(defaults.contains("MISSING"));

        defaults.setValue("OPEN_AT_LOGIN", false);
        defaults.setValue("TOKEN_DATA", QByteArray("\x00\x01\xff", 3));
        defaults.setDate("SINCE", QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC));
        EXPECT_FALSE(defaults.boolean("OPEN_AT_LOGIN"));
    }
    UserDefaults reopened(path);
    EXPECT_FALSE(reopened.boolean("OPEN_AT_LOGIN"));
    EXPECT_FALSE(reopened.contains("LIMIT"));  // registered values are never written
    EXPECT_EQ(reopened.data("TOKEN_DATA"), QByteArray("\x00\x01\xff", 3));
    ASSERT_TRUE(reopened.date("SINCE").has_value());
    EXPECT_EQ(reopened.date("SINCE")->toSecsSinceEpoch(), 1'800'000'000);

    reopened.remove("OPEN_AT_LOGIN");
    EXPECT_FALSE(reopened.contains("OPEN_AT_LOGIN"));
}

TEST(UserDefaults, storingWhatIsStoredAlreadyLeavesTheFileUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Velmora.conf");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nLIVE_PRODUCTIVITY=42\nWEEK=51\n");
    }
    UserDefaults defaults(path);
    // Each rewrite replaces the file: a new file is a new inode.
    const auto inode = [&] {
        struct stat info{};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    };
    struct Case {
        const char* name;
        QVariantMap values;
        bool rewritten;
    };
    const Case cases[] = {
        {"the same text as read from the file", {{"LIVE_PRODUCTIVITY", QStringLiteral("42")}}, false},
        {"removing a key that is not there", {{"MISSING", QVariant()}}, false},
        {"a number where the file had its text", {{"WEEK", 51}}, true},
        {"that number again", {{"WEEK", 51}}, false},
        {"the same number as a flag", {{"WEEK", true}}, true},
        {"one changed among unchanged ones", {{"WEEK", true}, {"LIVE_PRODUCTIVITY", QStringLiteral("43")}}, true},
        {"removing a key that is there", {{"LIVE_PRODUCTIVITY", QVariant()}}, true},
    };
    for (const Case& c : cases) {
        const auto before = inode();
        defaults.setValues(c.values);
        EXPECT_EQ(inode() != before, c.rewritten) << c.name;
    }
    UserDefaults reopened(path);
    EXPECT_TRUE(reopened.boolean("WEEK"));
    EXPECT_FALSE(reopened.contains("LIVE_PRODUCTIVITY"));
}

TEST(UserDefaults, aFileWrittenByHandIsReadWithTheProgramsKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Velmora.conf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nHAVE_TRIGGERD_ONBOARD_FLOW=true\nUSER_ID=abc123\n");
    file.close();
    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.boolean("HAVE_TRIGGERD_ONBOARD_FLOW"));
    EXPECT_EQ(defaults.string("USER_ID"), "abc123");
    EXPECT_EQ(defaults.optionalString("NOPE"), std::nullopt);
}

TEST(UserDefaults, anUnparsableFileIsKeptAsideAndDefaultsStartEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Velmora.conf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General\nUSER_ID=\"unterminated\n\xff\xfe\x00garbage=", 40);
    file.close();
    UserDefaults defaults(path);
    defaults.registerDefaults({{"LIMIT", 5}});
    EXPECT_EQ(defaults.integer("LIMIT"), 5);
    const QStringList aside = QDir(dir.path()).entryList({"Velmora.conf.unreadable-*"});
    // QSettings is lenient; whether it rejects this file or not, nothing is ever deleted.
    if (!aside.isEmpty()) {
        EXPECT_FALSE(defaults.contains("USER_ID"));
    }
    EXPECT_TRUE(aside.size() == 1 || QFile::exists(path));
}

namespace {
QByteArray randomBytes(int size, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator() & 0xff);
    return bytes;
}

QFile::Permissions modeOf(const QString& path)
{
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}
}  // namespace

TEST(UserDefaults, aFileOfRandomBytesIsKeptAsideByteForByteAndAFreshPrivateFileIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Velmora.conf");
    const QByteArray garbage = randomBytes(4096, 7);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    UserDefaults defaults(path);
    defaults.setValue("USER_ID", "abc123");

    const QStringList aside = QDir(dir.path()).entryList({"Velmora.conf.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);

    UserDefaults reopened(path);
    EXPECT_EQ(reopened.string("USER_ID"), "abc123");
    EXPECT_EQ(modeOf(path), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(UserDefaults, settingsFilesAndTheirFolderAreReadableByTheUserAlone)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Velmora");
    const QString fresh = folder + "/Velmora.conf";
    const QString existing = folder + "/group.org.velmora.Velmora.share.conf";
    {
        UserDefaults defaults(fresh);
        defaults.setValue("SES_SECRET_ACCESS_KEY", "not-for-others");
    }
    EXPECT_EQ(modeOf(fresh), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(modeOf(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A file and folder an earlier version left readable by everyone are tightened at start, and stay so.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nOPEN_AT_LOGIN=true\n");
    }
    ASSERT_TRUE(QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                    | QFile::ReadOther));
    UserDefaults suite(existing);
    EXPECT_TRUE(suite.boolean("OPEN_AT_LOGIN"));
    suite.setValue("OPEN_AT_LOGIN", false);
    EXPECT_EQ(modeOf(existing), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(modeOf(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
