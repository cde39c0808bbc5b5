#pragma once
// Shows a picture from a server URL in an image view once it has loaded, decoded at the view's size (see
// ImageView::pictureSize); the view keeps what it shows (a placeholder) when the picture cannot be had, and
// a view closed meanwhile is left alone. The view's last request wins: an earlier picture arriving later is
// not shown.
#include <QUrl>

#include <functional>

namespace velmora::server {
class ImageLoader;
}

namespace velmora::widgets {

class ImageView;

// `done` (optional) learns whether the picture arrived.
void showRemoteImage(ImageView* view, const QUrl& url, server::ImageLoader& loader,
                     std::function<void(bool loaded)> done = {});
void showRemoteImage(ImageView* view, const QUrl& url);
// The view waits for no picture: one asked for earlier is not shown when it arrives.
void forgetRemoteImage(ImageView* view);

}  // namespace velmora::widgets
