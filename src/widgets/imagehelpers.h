#pragma once
// Re-encoding, cropping and tinting of images for uploads, profile pictures and goal badges.
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace velmora::widgets {

enum class ImageCompressionQuality { lowest, low, medium, high, highest };

// The factor handed to the encoder: 0.0, 0.25, 0.5, 0.75, 1.0.
double compressionValue(ImageCompressionQuality quality);
// The image as PNG bytes for upload, encoded with the quality's factor; empty for a null image.
QByteArray compressedData(const QImage& image, ImageCompressionQuality quality);
// The centred square of side min(width, height); a null image stays null.
QImage croppedToSquare(const QImage& image);
// A copy whose lower `fraction` (0 to 1) of the height is painted with `color` where the image is opaque.
QImage tinted(const QImage& image, const QColor& color, double fraction);

}  // namespace velmora::widgets
