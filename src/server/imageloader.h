#pragma once
// Pictures behind the URLs the server hands out (profile pictures, team logos, products). One network
// access manager with a disk cache under the XDG cache folder (folders only the user may open), on the
// network thread; https anywhere, plain http only to this computer's loopback address; answers above 5 MiB
// are refused. A picture that was loaded once comes from the cache afterwards, without a request.
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace velmora {
class Executor;
}

namespace velmora::server {

class NetworkThread;

class ImageLoader {
public:
    static constexpr qint64 kMaxImageBytes = 5 * 1024 * 1024;

    // `cacheDirectory` empty: <XDG cache>/Velmora/images. Completions run on `home` (the main queue).
    ImageLoader(NetworkThread& network, Executor& home, QString cacheDirectory = {});
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The program's loader, on the shared network thread and the main queue.
    static ImageLoader& shared();

    // `image` is null when loading failed; `error` then says why in one sentence.
    using Completion = std::function<void(QImage image, QString error)>;
    void load(const QUrl& url, Completion completion);
    // As above, but a picture larger than needed to cover `cover` is decoded at the smallest size that still
    // covers it, aspect kept (JPEG decodes reduced; others are scaled smoothly while decoding). Cutting that
    // to `cover` gives the same picture as scaling the full one by expanding and cutting it.
    void load(const QUrl& url, QSize cover, Completion completion);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace velmora::server
