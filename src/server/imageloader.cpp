#include "server/imageloader.h"

#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/owneronly.h"
#include "foundation/redact.h"
#include "foundation/threadhandover.h"
#include "server/networkthread.h"
#include "server/private/transfer.h"
#include "server/redirectrule.h"
#include "server/serversettings.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>

namespace velmora::server {

struct ImageLoader::State {
    NetworkThread& network;
    Executor& home;
    QString cacheDirectory;
    // The program's own folder around the default cache directory; empty for a directory given by the caller.
    QString ownFolder;
    // Made and used on the network thread only.
    QNetworkAccessManager* manager = nullptr;
    QNetworkDiskCache* cache = nullptr;

    // Addresses whose cached answer turned out to be no picture (found on the decoding pool): the next load
    // drops the cached answer and asks the server again.
    QMutex unreadableLock;
    QSet<QUrl> unreadable;

    State(NetworkThread& n, Executor& h, QString directory) : network(n), home(h), cacheDirectory(std::move(directory)) {}

    void markUnreadable(const QUrl& url)
    {
        QMutexLocker locker(&unreadableLock);
        unreadable.insert(url);
    }
    bool takeUnreadable(const QUrl& url)
    {
        QMutexLocker locker(&unreadableLock);
        return unreadable.remove(url);
    }

    void ensureManager()
    {
        if (manager)
            return;
        manager = new QNetworkAccessManager(network.context());
        followRedirectsWithinOrigin(*manager);
        // The pictures show what the user looks at: the folders are the user's alone, also those that an
        // earlier version left open and those the cache makes below its own.
        if (!ownFolder.isEmpty())
            owneronly::makeFolder(ownFolder);
        owneronly::makeFolder(cacheDirectory);
        cache = new QNetworkDiskCache(manager);
        cache->setCacheDirectory(cacheDirectory);
        QDirIterator folders(cacheDirectory, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (folders.hasNext())
            owneronly::restrict(folders.next());
        cache->setMaximumCacheSize(100 * 1024 * 1024);
        manager->setCache(cache);
    }
};

namespace {

// Pictures are decoded here, apart from Qt's global pool, which smooth scaling on the main thread waits for.
QThreadPool& decodingPool()
{
    static QThreadPool pool;
    return pool;
}

QString defaultOwnFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Velmora");
}

bool isAllowedPictureUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return false;
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url));
}

QImage decodePicture(const QByteArray& body, QSize cover)
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!cover.isEmpty()) {
        const QSize full = reader.size();
        const QSize covering = full.scaled(cover, Qt::KeepAspectRatioByExpanding);
        if (full.isValid() && covering.width() < full.width() && covering.height() < full.height())
            reader.setScaledSize(covering);
    }
    return reader.read();
}

}  // namespace

ImageLoader::ImageLoader(NetworkThread& network, Executor& home, QString cacheDirectory)
    : m_state(std::make_shared<State>(network, home, std::move(cacheDirectory)))
{
    if (m_state->cacheDirectory.isEmpty()) {
        m_state->ownFolder = defaultOwnFolder();
        m_state->cacheDirectory = m_state->ownFolder + QStringLiteral("/images");
    }
}

ImageLoader::~ImageLoader()
{
    // The manager lives on the network thread; it goes there, after what is queued before it.
    auto state = m_state;
    state->network.async([state] {
        delete state->manager;
        state->manager = nullptr;
    });
}

ImageLoader& ImageLoader::shared()
{
    static ImageLoader* loader = new ImageLoader(NetworkThread::shared(), mainQueue());
    return *loader;
}

void ImageLoader::load(const QUrl& url, Completion completion) { load(url, QSize(), std::move(completion)); }

void ImageLoader::load(const QUrl& url, QSize cover, Completion completion)
{
    auto deliver = [home = &m_state->home, completion = std::move(completion)](QImage image, QString error) {
        home->async([completion, image = std::move(image), error = std::move(error)] { completion(image, error); });
    };
    if (!isAllowedPictureUrl(url)) {
        LOG_ERROR(QStringLiteral("Image loader: refused the address ") + redact::redactedText(url.toString()));
        deliver(QImage(), QStringLiteral("The picture's address is not an https address."));
        return;
    }
    auto state = m_state;
    state->network.async([state, url, cover, deliver = std::move(deliver)]() mutable {
        state->ensureManager();
        if (state->takeUnreadable(url))
            state->cache->remove(url);
        QNetworkRequest request(url);
        request.setTransferTimeout(60'000);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
        const bool cached = state->cache->metaData(url).isValid();
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             cached ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferNetwork);
        detail::startTransfer(
            *state->manager, detail::TransferRequest{request, "GET", std::nullopt, kMaxImageBytes},
            [state, url, cover, deliver = std::move(deliver)](detail::TransferResult result) {
                if (result.failure || result.status != 200) {
                    const QString why = result.failure ? result.failure->description
                                                       : QStringLiteral("status %1").arg(result.status.value_or(0));
                    LOG_ERROR(QStringLiteral("Image loader: the picture could not be loaded - ") + why);
                    state->cache->remove(url);
                    deliver(QImage(), QStringLiteral("The picture could not be loaded."));
                    return;
                }
                // Decoded on the pool, so that a grid's pictures are decoded side by side and the network
                // thread stays free for requests. The pool never touches the network thread's objects.
                startOnPool(
                    decodingPool(),
                    [state, url, cover, body = std::move(result.body), deliver = std::move(deliver)]() mutable {
                        QImage image = decodePicture(body, cover);
                        if (image.isNull()) {
                            LOG_ERROR("Image loader: the answer is no picture");
                            state->markUnreadable(url);
                            deliver(QImage(), QStringLiteral("The picture could not be read."));
                            return;
                        }
                        deliver(std::move(image), QString());
                    });
            });
    });
}

}  // namespace velmora::server
