#pragma once
// Pictures are decoded on a pool of their own, at the size they are shown: a photo of tens of millions of
// pixels is never held whole. The decoding ends with the application, before Qt's image readers are torn
// down: from the start of the teardown, a decode under way stops at its next read and delivers nothing, so
// the exit waits for the decodes under way a moment at most.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

namespace velmora::server::detail {

// The picture in `body`, decoded at the smallest size that still covers `shown`, aspect kept (JPEG
// decodes reduced; other formats are scaled smoothly while decoding); never enlarged. `shown` empty: the
// picture's own size. Null when the body is no picture, or when the decoding has ended meanwhile.
QImage decodePicture(const QByteArray& body, QSize shown);

// Decodes on the pool, then hands the picture (null when the body is no picture) to `deliver` on the
// pool's thread, unless the decoding has ended by then: after that nothing is delivered.
void decodeOnPool(QByteArray body, QSize shown, std::function<void(QImage)> deliver);

// Ends the decoding for good: decodes waiting to start are dropped, those under way stop at their next read,
// and this waits for them a moment at most. Called as the application goes.
void endDecoding();

}  // namespace velmora::server::detail
