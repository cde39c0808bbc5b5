#pragma once
// Pictures behind the URLs the server hands out (profile pictures, team logos, products). One network
// access manager with a disk cache under the XDG cache folder (folders only the user may open), on the
// network thread; https anywhere, plain http only to this computer's loopback address; answers above 5 MiB
// are refused. A picture that was loaded once comes from the cache afterwards, without a request.
//
// A loader that follows the sign-in delivers a picture only to the sign-in it was asked for, and keeps no
// picture on disk from one sign-in to the next.
#include "foundation/notificationcenter.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <cstdint>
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

    // `image` is null when loading failed; `error` then says why in one sentence. Both empty: the sign-in the
    // picture was asked for has ended or changed since; the load ends as cancelled, with nothing to show or say.
    using Completion = std::function<void(QImage image, QString error)>;
    // `shown`: the size in pixels the picture is shown at. A picture larger than that is decoded at the
    // smallest size that still covers it, aspect kept (JPEG decodes reduced; others are scaled smoothly while
    // decoding), so that a photo of many millions of pixels is never decoded whole; cutting that to `shown`
    // gives the same picture as scaling the full one by expanding and cutting it. Empty: the picture's own
    // size. Once the application's teardown has begun, a load ends with no completion at all.
    void load(const QUrl& url, QSize shown, Completion completion);

    // `generation` reads the current sign-in's generation (SignedInState::signInGeneration). From then on a load
    // ends as cancelled when the generation has moved by the time its answer comes, and that answer is not kept
    // in the cache; and while the result lives, each change of the user state posted on `center` that comes
    // with another sign-in empties the cache. Main thread, once, before the first load.
    [[nodiscard]] ScopedObserver followSignIn(std::function<std::uint64_t()> generation, NotificationCenter& center);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace velmora::server
