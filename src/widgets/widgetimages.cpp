/*
 * Turns artwork names into resource paths and renders the SVG found there as an image or an icon.
 * Each lookup goes through resourcePath(), which registers the resources on first use, so callers
 * need no start-up step.
 */
#include "widgets/widgetimages.h"

#include "foundation/log.h"
#include "widgets/renderedicon.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <mutex>

static void initWidgetResources()
{
    // The resources live in a static library: the linker would drop their registration without this.
    Q_INIT_RESOURCE(widgets);
}

namespace velmora::widgets {

namespace {
QString resourcePath(const QString& name)
{
    // Registration runs once even when several threads ask for their first image together; the
    // others wait until it is done.
    static std::once_flag once;
    std::call_once(once, initWidgetResources);
    return QStringLiteral(":/widgets/") + name;
}
}  // namespace

bool hasNamedImage(const QString& name) { return QFile::exists(resourcePath(name)); }

QImage namedImage(const QString& name, QSize size)
{
    QSvgRenderer renderer(resourcePath(name));
    if (!renderer.isValid()) {
        LOG_ERROR(QStringLiteral("widgetImages: no image named %1....").arg(name));
        return {};
    }
    // QSize counts as empty when either side is zero or less, so QSize(0, 16) also falls back to
    // the SVG's own size.
    if (size.isEmpty())
        size = renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, which would show wherever the SVG draws nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QIcon namedIcon(const QString& name)
{
    // A trial rendering finds an unknown name now, so the caller gets a null icon it can test for.
    if (namedImage(name, QSize(16, 16)).isNull())
        return {};
    return renderedIcon([name](QSize size) { return QPixmap::fromImage(namedImage(name, size)); },
                        {QSize(16, 16), QSize(32, 32), QSize(64, 64), QSize(128, 128)});
}

}  // namespace velmora::widgets
