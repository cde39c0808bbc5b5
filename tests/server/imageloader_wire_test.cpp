// Pictures from the double's /uploads/, through the image loader's disk cache.
#include "wiresupport.h"

#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/notificationcenter.h"
#include "server/imageloader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <atomic>

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;

class Pictures : public ServerWire {
protected:
    struct Loaded {
        QImage image;
        QString error;
    };
    Loaded load(ImageLoader& loader, const QUrl& url, QSize cover = {})
    {
        Calls<Loaded> calls;
        loader.load(url, cover, [&calls](QImage image, QString error) { calls.add({image, error}); });
        EXPECT_TRUE(calls.waitForOne());
        spinUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(calls.count(), 1);
        return calls.count() ? calls.last() : Loaded{};
    }
    QUrl upload(const char* name) const { return QUrl(QString::fromStdString(server().urls().base) + "/uploads/" + name); }

    QTemporaryDir cacheDir;
    // The sign-in a following loader reads, moved by the test.
    std::atomic<std::uint64_t> generation = 1;
    NotificationCenter center;
};

TEST_F(Pictures, aSecondLoadComesFromTheCache)
{
    ImageLoader loader(network, mainQueue(), cacheDir.path());
    const Loaded first = load(loader, upload("ada.png"));
    ASSERT_FALSE(first.image.isNull()) << first.error.toStdString();
    const Loaded second = load(loader, upload("ada.png"));
    EXPECT_EQ(second.image, first.image);
    EXPECT_EQ(server().requests({"base", "", "^/uploads/"}).size(), 1u);
}

TEST_F(Pictures, aPictureForACoverSizeIsTheSmallestCoveringScaleOfTheFullOne)
{
    ImageLoader loader(network, mainQueue(), cacheDir.path());
    const QImage full = load(loader, upload("ada.png")).image;
    ASSERT_FALSE(full.isNull());
    ASSERT_GT(full.width(), 8);
    ASSERT_GT(full.height(), 8);

    const QSize cover(full.width() / 2, full.height() / 4);
    const QImage expected = full.scaled(cover, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QImage reduced = load(loader, upload("ada.png"), cover).image;
    EXPECT_EQ(reduced.size(), full.size().scaled(cover, Qt::KeepAspectRatioByExpanding));
    EXPECT_EQ(reduced.convertToFormat(expected.format()), expected);

    // Never enlarged while decoding: a cover larger than the picture gives the full picture.
    EXPECT_EQ(load(loader, upload("ada.png"), full.size() * 2).image, full);
    EXPECT_EQ(server().requests({"base", "", "^/uploads/"}).size(), 1u);
}

TEST_F(Pictures, unusableAddressesAndAnswersFailCleanly)
{
    ImageLoader loader(network, mainQueue(), cacheDir.path());
    for (const char* address : {"ftp://127.0.0.1/ada.png", "file:///etc/passwd", "http://example.com/a.png"}) {
        const Loaded refused = load(loader, QUrl(address));
        EXPECT_TRUE(refused.image.isNull()) << address;
        EXPECT_FALSE(refused.error.isEmpty()) << address;
    }
    EXPECT_TRUE(allRequests().empty());

    server().addFault({{"match", {{"path", "^/uploads/"}}}, {"status", 200}, {"body", "not a picture"}});
    const Loaded broken = load(loader, upload("ada.png"));
    EXPECT_TRUE(broken.image.isNull());
    EXPECT_EQ(broken.error, "The picture could not be read.");
    server().clearFaults();
    EXPECT_TRUE(load(loader, upload("missing.png")).image.isNull());
}

// The cached pictures are the user's alone: the program's cache folder, the pictures' folder and every
// folder the cache makes below it, also when an earlier version left them open to others.
TEST_F(Pictures, theCacheFoldersAreTheUsersAlone)
{
    const QByteArray xdgCacheBefore = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cacheDir.path().toUtf8());
    const QString own = cacheDir.filePath(QStringLiteral("Velmora"));
    const QString images = own + QStringLiteral("/images");
    ASSERT_TRUE(QDir().mkpath(images + QStringLiteral("/data8/0")));
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                      | QFile::ReadOther | QFile::ExeOther;
    for (const QString& folder : {own, images, images + QStringLiteral("/data8"), images + QStringLiteral("/data8/0")})
        ASSERT_TRUE(QFile::setPermissions(folder, open));
    {
        ImageLoader loader(network, mainQueue());
        ASSERT_FALSE(load(loader, upload("ada.png")).image.isNull());
    }
    qputenv("XDG_CACHE_HOME", xdgCacheBefore);

    QStringList folders{own, images};
    QDirIterator below(images, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (below.hasNext())
        folders << below.next();
    EXPECT_GT(folders.size(), 3);
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther;
    for (const QString& folder : folders) {
        EXPECT_EQ(QFile::permissions(folder) & others, QFile::Permissions()) << folder.toStdString();
        EXPECT_TRUE(QFile::permissions(folder) & QFile::ExeOwner) << folder.toStdString();
    }
}

// The picture server is slow and the sign-in changes while a picture is on its way: the load still ends, as
// cancelled (nothing to show, nothing to say, a picture, a failure or a refused address alike), and nothing
// of the answer is kept for the next sign-in.
TEST_F(Pictures, anAnswerForAnEndedSignInEndsTheLoadAsCancelledAndIsNotKept)
{
    ImageLoader loader(network, mainQueue(), cacheDir.path());
    const ScopedObserver following = loader.followSignIn([this] { return generation.load(); }, center);
    server().addFault({{"match", {{"path", "^/uploads/"}}}, {"delayMs", 1000}, {"times", 2}});
    for (const QUrl& url : {upload("ada.png"), upload("missing.png"), QUrl("ftp://127.0.0.1/ada.png")}) {
        Calls<Loaded> calls;
        loader.load(url, QSize(), [&calls](QImage image, QString error) { calls.add({image, error}); });
        ++generation;
        ASSERT_TRUE(calls.waitForOne()) << url.toString().toStdString();
        EXPECT_TRUE(calls.last().image.isNull()) << url.toString().toStdString();
        EXPECT_EQ(calls.last().error, QString()) << url.toString().toStdString();
    }
    EXPECT_FALSE(load(loader, upload("ada.png")).image.isNull());
    EXPECT_EQ(server().requests({"base", "", "^/uploads/ada"}).size(), 2u);
}

// The cached pictures are one sign-in's: a change of the user state that comes with another sign-in empties
// the cache, one within the same sign-in (the user read again) keeps it; files not the cache's own stay.
TEST_F(Pictures, theCacheIsEmptiedWhenTheSignInChanges)
{
    QFile beside(cacheDir.filePath(QStringLiteral("beside.txt")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    ImageLoader loader(network, mainQueue(), cacheDir.path());
    const ScopedObserver following = loader.followSignIn([this] { return generation.load(); }, center);
    const auto asked = [this] { return server().requests({"base", "", "^/uploads/ada"}).size(); };
    ASSERT_FALSE(load(loader, upload("ada.png")).image.isNull());

    center.post(notifications::UserStateDidChange);
    ASSERT_FALSE(load(loader, upload("ada.png")).image.isNull());
    EXPECT_EQ(asked(), 1u);

    ++generation;
    center.post(notifications::UserStateDidChange);
    ASSERT_FALSE(load(loader, upload("ada.png")).image.isNull());
    EXPECT_EQ(asked(), 2u);
    EXPECT_TRUE(beside.exists());
}
