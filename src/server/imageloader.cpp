#include "server/imageloader.h"

#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/owneronly.h"
#include "foundation/redact.h"
#include "server/networkthread.h"
#include "server/private/picturedecoding.h"
#include "server/private/transfer.h"
#include "server/redirectrule.h"
#include "server/serversettings.h"

#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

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

    // Set before the first load and never changed; none: every load belongs to the one sign-in.
    std::function<std::uint64_t()> generation;
    // Main thread only: the sign-in whose pictures the cache may hold.
    std::uint64_t cachedGeneration = 0;

    State(NetworkThread& n, Executor& h, QString directory) : network(n), home(h), cacheDirectory(std::move(directory)) {}

    std::uint64_t currentGeneration() const { return generation ? generation() : 0; }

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

ScopedObserver ImageLoader::followSignIn(std::function<std::uint64_t()> generation, NotificationCenter& center)
{
    m_state->generation = std::move(generation);
    m_state->cachedGeneration = m_state->currentGeneration();
    // Told on the poster's thread, the main thread: the cache is emptied on the network thread before any
    // load asked after the change.
    const std::weak_ptr<State> weak = m_state;
    const auto emptyAtANewSignIn = [weak](const Notification&) {
        const auto state = weak.lock();
        if (!state || state->currentGeneration() == state->cachedGeneration)
            return;
        state->cachedGeneration = state->currentGeneration();
        state->network.async([state] {
            state->ensureManager();
            // Only the cache's own files, in its own folder.
            state->cache->clear();
        });
    };
    return ScopedObserver(center, center.addObserver(notifications::UserStateDidChange, nullptr, nullptr, emptyAtANewSignIn));
}

void ImageLoader::load(const QUrl& url, QSize shown, Completion completion)
{
    const std::uint64_t askedFor = m_state->currentGeneration();
    auto deliver = [state = m_state, askedFor, completion = std::move(completion)](QImage image, QString error) {
        state->home.async([state, askedFor, completion, image = std::move(image), error = std::move(error)] {
            // Whatever waited for the picture stops waiting; a sign-in it was not asked for sees nothing of it.
            if (state->currentGeneration() != askedFor)
                completion(QImage(), QString());
            else
                completion(image, error);
        });
    };
    if (!isAllowedPictureUrl(url)) {
        LOG_ERROR(QStringLiteral("Image loader: refused the address ") + redact::redactedText(url.toString()));
        deliver(QImage(), QStringLiteral("The picture's address is not an https address."));
        return;
    }
    auto state = m_state;
    state->network.async([state, url, shown, askedFor, deliver = std::move(deliver)]() mutable {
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
            [state, url, shown, askedFor, deliver = std::move(deliver)](detail::TransferResult result) {
                if (state->currentGeneration() != askedFor) {
                    // The next sign-in's cache keeps nothing of the one that ended.
                    state->cache->remove(url);
                    deliver(QImage(), QString());
                    return;
                }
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
                detail::decodeOnPool(std::move(result.body), shown,
                                     [state, url, deliver = std::move(deliver)](QImage image) {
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
