/*
 * Stateless helpers that encode an image as PNG, crop it to a centred square or paint its lower
 * part with a colour. Each works on a copy or a new buffer and gives an empty result for a null
 * image.
 */
#include "widgets/imagehelpers.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmora::widgets {

double compressionValue(ImageCompressionQuality quality)
{
    switch (quality) {
    case ImageCompressionQuality::lowest: return 0.0;
    case ImageCompressionQuality::low: return 0.25;
    case ImageCompressionQuality::medium: return 0.5;
    case ImageCompressionQuality::high: return 0.75;
    case ImageCompressionQuality::highest: return 1.0;
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer; it
    // counts as medium.
    return 0.5;
}

QByteArray compressedData(const QImage& image, ImageCompressionQuality quality)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The writer takes 0 to 100, so high gives 0.75 * 100 = 75. PNG is lossless: the setting
    // affects compression, not the pixels.
    writer.setQuality(int(std::lround(compressionValue(quality) * 100.0)));
    if (!writer.write(image))
        return {};
    return bytes;
}

QImage croppedToSquare(const QImage& image)
{
    if (image.isNull())
        return image;
    const int side = std::min(image.width(), image.height());
    // Only the longer dimension is trimmed: 300 x 200 gives side 200, left 50 and top 0.
    const int left = image.width() > image.height() ? (image.width() - side) / 2 : 0;
    const int top = image.width() > image.height() ? 0 : (image.height() - side) / 2;
    return image.copy(left, top, side, side);
}

QImage tinted(const QImage& image, const QColor& color, double fraction)
{
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (copy.isNull() || !(fraction > 0.0))  // NaN and nothing to paint
        return copy;
    fraction = std::min(fraction, 1.0);
    const double height = copy.height() * fraction;
    QPainter painter(&copy);
    // SourceAtop keeps the image's own alpha, so transparent pixels stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // With height 200 and fraction 0.25, this fills 50 rows starting at y = 150.
    painter.fillRect(QRectF(0, copy.height() - height, copy.width(), height), color);
    return copy;
}

}  // namespace velmora::widgets
