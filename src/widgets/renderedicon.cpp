/*
 * Builds a QIcon on an engine that calls a drawing function on demand and keeps the result per
 * pixel size. Painting goes through pixmap(), which fills that store and derives the disabled and
 * selected looks from the normal picture.
 */
#include "widgets/renderedicon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace velmora::widgets {

namespace {

class RenderedIconEngine final : public QIconEngine {
public:
    RenderedIconEngine(std::function<QPixmap(QSize)> draw, QList<QSize> sizes)
        : m_draw(std::move(draw)), m_sizes(std::move(sizes))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return {};
        // A reference into the hash, so the assignment below stores the picture. A null result is
        // not kept as final: the next request for that size draws again.
        QPixmap& drawn = m_drawn[size];
        if (drawn.isNull())
            drawn = m_draw(size);
        // Without a QApplication there is no widget style to ask, so every mode then gets the
        // normal picture.
        if (mode == QIcon::Normal || mode == QIcon::Active || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return drawn;
        // A disabled or selected look is made as Qt makes it for icons built from pixmaps.
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The store is keyed by device pixels: a 16x16 rect at ratio 1.5 asks for 24x24.
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        // Set on this local copy; the stored pixmap keeps its own ratio.
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }
    // The copy starts with nothing drawn and fills its own store.
    QIconEngine* clone() const override { return new RenderedIconEngine(m_draw, m_sizes); }
    QString key() const override { return QStringLiteral("VelmoraRenderedIcon"); }

private:
    std::function<QPixmap(QSize)> m_draw;
    QList<QSize> m_sizes;
    QHash<QSize, QPixmap> m_drawn;
};

}  // namespace

QIcon renderedIcon(std::function<QPixmap(QSize)> draw, QList<QSize> sizes)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new RenderedIconEngine(std::move(draw), std::move(sizes)));
}

}  // namespace velmora::widgets
