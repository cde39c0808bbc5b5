#include "widgets/remoteimage.h"

#include "server/imageloader.h"
#include "widgets/imageview.h"

#include <QPointer>

namespace velmora::widgets {

void showRemoteImage(ImageView* view, const QUrl& url, server::ImageLoader& loader, std::function<void(bool)> done)
{
    QPointer<ImageView> guarded(view);
    loader.load(url, [guarded, done = std::move(done)](const QImage& image, const QString&) {
        const bool loaded = !image.isNull() && guarded;
        if (loaded)
            guarded->setImage(image);
        if (done)
            done(loaded);
    });
}

void showRemoteImage(ImageView* view, const QUrl& url)
{
    showRemoteImage(view, url, server::ImageLoader::shared());
}

}  // namespace velmora::widgets
