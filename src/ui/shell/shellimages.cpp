/*
 * Turns an image name into a path in the compiled-in resources and renders the SVG found there at
 * the wanted size, as a pixmap or as an icon with several sizes. An SVG that cannot be loaded
 * gives a grey ring of the same size.
 */
#include "ui/shell/shellimages.h"

#include "widgets/renderedicon.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// Stays outside any namespace, because Q_INIT_RESOURCE declares a global function and would not
// link from within one.
static void initShellResources() { Q_INIT_RESOURCE(shell); }

namespace velmora::ShellImages {

namespace {
QString pathOf(const QString& name)
{
    // The static makes the registration run once, before the first path is handed out.
    static const bool initialised = (initShellResources(), true);
    Q_UNUSED(initialised);
    return QStringLiteral(":/shell/images/%1.svg").arg(name);
}

QPixmap placeholder(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::gray, 2));
    // The inset leaves room for the pen: at 16 by 16 the outline runs from 2 to 14, and its 2 wide
    // stroke reaches from 1 to 15, so nothing is clipped.
    painter.drawEllipse(QRectF(pixmap.rect()).adjusted(2, 2, -2, -2));
    return pixmap;
}
}  // namespace

bool exists(const QString& name) { return QFile::exists(pathOf(name)); }

QPixmap pixmap(const QString& name, QSize size)
{
    QSvgRenderer renderer(pathOf(name));
    if (!renderer.isValid())
        return placeholder(size);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QIcon icon(const QString& name)
{
    QList<QSize> sizes;
    for (int side : {16, 22, 24, 32, 48, 64})
        sizes.append(QSize(side, side));
    return widgets::renderedIcon([name](QSize size) { return pixmap(name, size); }, sizes);
}

}  // namespace velmora::ShellImages
