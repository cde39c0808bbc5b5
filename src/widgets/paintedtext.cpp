/*
 * Renders a widget into a paint device without pixels, whose engine turns drawing calls into text
 * entries and bounding rectangles. QPainter reports a changed state before the drawing it affects,
 * so the engine keeps the latest transform and pen and applies them to what follows. The device
 * takes its size and resolution from the widget, and the engine writes into a list that
 * recordPainting() owns and returns.
 */
#include "widgets/paintedtext.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QWidget>

namespace velmora::widgets {

namespace {

class RecordingEngine final : public QPaintEngine {
public:
    // Claims every feature, so that QPainter hands over untransformed coordinates with the
    // transform as state, rather than emulating what the engine lacks. The mapping in shape() and
    // drawTextItem() counts on this.
    explicit RecordingEngine(PaintedItems& items) : QPaintEngine(QPaintEngine::AllFeatures), m_items(items) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        // Only the parts flagged as dirty carry news; the others keep the value stored earlier.
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }
    void drawPixmap(const QRectF& area, const QPixmap&, const QRectF&) override { shape(area); }
    void drawImage(const QRectF& area, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { shape(area); }
    void drawTiledPixmap(const QRectF& area, const QPixmap&, const QPointF&) override { shape(area); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        shape(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            shape(rects[i]);
    }
    void drawEllipse(const QRectF& area) override { shape(area); }
    void drawPath(const QPainterPath& path) override { shape(path.boundingRect()); }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        if (m_pen.style() == Qt::NoPen || m_pen.color().alpha() == 0)
            return;  // nothing shows
        // The point lies on the baseline, so the box starts one ascent above it: y 20 with ascent
        // 12 and descent 3 gives a box from 8 to 23.
        const QRectF area(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        m_items.texts.push_back({item.text(), m_transform.mapRect(area), item.font(), m_pen.color()});
    }

private:
    // Lines are ignored: rules between rows and underlines never take a text's room.
    void shape(const QRectF& area) { m_items.shapes.push_back(m_transform.mapRect(area)); }

    PaintedItems& m_items;
    QTransform m_transform;
    QPen m_pen;
};

class Recorder final : public QPaintDevice {
public:
    Recorder(const QWidget* widget, PaintedItems& items) : m_widget(widget), m_engine(items) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        // One pixel per unit, so that a high-density screen does not scale the recorded places.
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDepth: return 32;
        // The widget's size and resolution, so that fonts measure alike.
        case PdmWidth: return m_widget->width();
        case PdmHeight: return m_widget->height();
        case PdmWidthMM: return m_widget->widthMM();
        case PdmHeightMM: return m_widget->heightMM();
        case PdmNumColors: return m_widget->colorCount();
        case PdmDpiX: return m_widget->logicalDpiX();
        case PdmDpiY: return m_widget->logicalDpiY();
        case PdmPhysicalDpiX: return m_widget->physicalDpiX();
        case PdmPhysicalDpiY: return m_widget->physicalDpiY();
        }
        return 0;
    }

private:
    const QWidget* m_widget;
    // Mutable because paintEngine() is const but has to hand out an engine that can be written to.
    mutable RecordingEngine m_engine;
};

}  // namespace

PaintedItems recordPainting(QWidget* widget)
{
    PaintedItems items;
    Recorder recorder(widget, items);
    // The flags are passed empty because the default ones include DrawChildren, which would record
    // the child widgets as well.
    widget->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    return items;
}

}  // namespace velmora::widgets
