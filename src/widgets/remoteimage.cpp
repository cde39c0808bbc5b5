/*
 * Ties each request to its view through a dynamic property holding the last URL asked for, which
 * the load callback compares with its own before it touches the view.
 */
#include "widgets/remoteimage.h"

#include "server/imageloader.h"
#include "widgets/imageview.h"

#include <QPointer>

namespace velmora::widgets {

namespace {
const char* const kRequestedUrlProperty = "remoteImageUrl";
}

void showRemoteImage(ImageView* view, const QUrl& url, server::ImageLoader& loader, std::function<void(bool)> done)
{
    QPointer<ImageView> guarded(view);
    // Set before the load starts, so that a callback running at once already finds its own URL.
    if (view)
        view->setProperty(kRequestedUrlProperty, url);
    const QSize shown = view ? view->pictureSize() : QSize();
    loader.load(url, shown, [guarded, url, done = std::move(done)](const QImage& image, const QString&) {
        // Pictures can arrive out of order: a view asked for another one since keeps that one.
        const bool loaded = !image.isNull() && guarded && guarded->property(kRequestedUrlProperty).toUrl() == url;
        if (loaded)
            guarded->setImage(image);
        // Also told false when the picture came but the view was gone or had moved on.
        if (done)
            done(loaded);
    });
}

void forgetRemoteImage(ImageView* view)
{
    // An invalid QVariant removes the dynamic property, so a pending URL no longer matches.
    if (view)
        view->setProperty(kRequestedUrlProperty, QVariant());
}

void showRemoteImage(ImageView* view, const QUrl& url)
{
    showRemoteImage(view, url, server::ImageLoader::shared());
}

}  // namespace velmora::widgets
