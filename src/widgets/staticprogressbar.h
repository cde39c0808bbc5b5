#pragma once
#include <QColor>
#include <QWidget>

namespace velmora::widgets {

// A flat percentage bar over a thinner track, coloured by level: the live scores and the password
// strength.
class StaticProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit StaticProgressBar(QWidget* parent = nullptr);

    QColor backgroundLayerFillColor() const { return m_backgroundLayerFillColor; }
    void setBackgroundLayerFillColor(const QColor& color);
    QColor foregroundLayerFillColor() const { return m_foregroundLayerFillColor; }
    void setForegroundLayerFillColor(const QColor& color);

    // A percentage; 0 or below (and NaN) counts as 0. Coloured high from 66, medium from 33, else low.
    virtual void setProgress(double value);
    // The same, coloured high from 100, medium from 50, else low.
    virtual void setStrengthProgress(double value);

    double progress() const { return m_progress; }
    QRectF trackRect() const;
    // The bar; never wider than the view (above 100 % it would only be cut off by the view's edge).
    QRectF barRect() const;

    QSize sizeHint() const override { return QSize(160, 8); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyProgress(double value, double mediumFrom, double highFrom);

    QColor m_backgroundLayerFillColor = Qt::gray;
    QColor m_foregroundLayerFillColor = Qt::green;
    double m_progress = 0.0;
};

}  // namespace velmora::widgets
