#pragma once
// Pieces the store's cards and popups share: the placeholder picture, the points text, web links, the
// receipt's date, and the one routine that fills a product's name, description, price and picture.
#include "store/storerecords.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QLabel;

namespace velmora::server {
class ImageLoader;
}
namespace velmora::widgets {
class ImageView;
}

namespace velmora::storeui {

QImage placeholderPicture(QSize size);
// Drops the pictures kept in memory: the next showing loads them again (from the loader's disk cache).
void forgetScaledPictures();
// How many pictures are kept in memory.
int scaledPicturesKept();
// "250 Points"; empty without a number.
QString pointsText(const std::optional<qint64>& points);
// True for an http or https address with a host: the only links the store follows and pictures it loads.
bool isWebUrl(const QString& text);
// A server timestamp ("2024-03-01T09:30:00.000Z", or with a numeric offset) as local "dd.MM.yy at hh:mm" on a
// 12-hour clock without a mark; empty when absent or unreadable.
QString orderDateText(const std::optional<QString>& createdAt);
// The picture at `url` into `view`, cut to cover `size`; the placeholder until it arrives, and for good when
// the address is not a web address or the picture cannot be had. A later call for the same view wins. A
// picture once shown at a size is kept in memory and shown again without loading.
void showPicture(widgets::ImageView* view, const std::optional<QString>& url, QSize size, server::ImageLoader& loader);

// A popup's picture of the product: `size` where the popup has room; in a short window it gives way (down to
// a third, its aspect kept) to the texts under it, which never lie over it: first of all to the lines of
// `description` (a productDescription()), which then shows whole where the picture's giving way makes room.
void givePictureWay(widgets::ImageView* picture, QSize size, QLabel* description);
// A popup's heading with the product's name: on at most two lines, the whole name in its tooltip.
QLabel* productHeading();
// A product's description in a popup: it takes the room the popup leaves it and shows the lines that fit
// there, the whole text in its tooltip.
QLabel* productDescription();

struct ProductFields {
    QLabel* name = nullptr;
    QLabel* description = nullptr;
    QLabel* price = nullptr;
    widgets::ImageView* picture = nullptr;
};
void fillProductInfo(const ProductFields& fields, const store::Product& product, QSize pictureSize,
                     server::ImageLoader& loader);

}  // namespace velmora::storeui
