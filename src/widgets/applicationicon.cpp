/*
 * Turns an application's icon name, display name and id into a picture. Both picture functions
 * first try to resolve a real icon and draw the lettered disc only when that gives a null one. The
 * icon variant reuses the image variant for its disc.
 */
#include "widgets/applicationicon.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace velmora::widgets {

QIcon resolvedApplicationIcon(const QString& icon)
{
    if (icon.isEmpty())
        return {};
    // Anything that is not an absolute path is looked up as a theme name, relative paths included.
    if (QFileInfo(icon).isAbsolute())
        return QFileInfo::exists(icon) ? QIcon(icon) : QIcon();
    return QIcon::hasThemeIcon(icon) ? QIcon::fromTheme(icon) : QIcon();
}

QColor applicationColor(const QString& id)
{
    // FNV-1a over the id's UTF-16 units: stable across runs and machines, unlike the seeded qHash.
    quint32 hash = 2166136261u;
    for (const QChar c : id) {
        // The product wraps modulo 2^32, which the hash relies on; the type must stay 32 bits wide
        // or the colours change.
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    // Hues around the wheel, dark enough for a white letter.
    return QColor::fromHsv(int(hash % 360), 150, 170);
}

QImage applicationImage(const QString& icon, const QString& name, const QString& id, int side)
{
    const QIcon own = resolvedApplicationIcon(icon);
    // Proportions are kept, so an icon of 64x32 asked for at side 32 comes back as 32x16.
    if (!own.isNull()) {
        // Scaled to the square even when the icon comes only smaller.
        return own.pixmap(side, side)
            .toImage()
            .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Without an id the name picks the colour, so nameless ids do not all share one.
    painter.setBrush(applicationColor(id.isEmpty() ? name : id));
    // The half-pixel inset keeps the smoothed edge inside the image.
    painter.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    QFont font = painter.font();
    font.setBold(true);
    // Half the side, but at least 6 pixels: side 64 gives 32, side 10 gives 6.
    font.setPixelSize(std::max(6, side / 2));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString initial = name.trimmed().isEmpty() ? QStringLiteral("?") : name.trimmed().left(1).toUpper();
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, initial);
    return image;
}

QIcon applicationIcon(const QString& icon, const QString& name, const QString& id)
{
    const QIcon own = resolvedApplicationIcon(icon);
    if (!own.isNull())
        return own;
    // The empty icon argument skips a second lookup and goes straight to the disc.
    return QIcon(QPixmap::fromImage(applicationImage(QString(), name, id, 64)));
}

}  // namespace velmora::widgets
