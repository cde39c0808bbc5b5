#pragma once
#include "widgets/pkbaseview.h"

class QVariantAnimation;

namespace velmora::widgets {

// A ring whose arc grows and shrinks while the whole ring turns; each stroke cycle starts where the
// previous arc ended.
class MaterialProgress : public IndeterminateAnimation {
    Q_OBJECT
public:
    explicit MaterialProgress(QWidget* parent = nullptr);

    // -1 (the default) means automatic: a tenth of the ring's radius. NaN counts as automatic, other
    // negative widths as 0.
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    double effectiveLineWidth() const;
    double ringRadius() const { return width() * 0.5 * 0.75; }
    // Radians, kept across stops and starts.
    double currentRotation() const { return m_currentRotation; }
    QColor strokeColor() const { return m_strokeColor; }
    // The visible part of the ring, as fractions of the full circle.
    double strokeStart() const;
    double strokeEnd() const;

protected:
    void applyAppearance() override;
    void paintIndicator(QPainter& painter) override;
    void startAnimating() override;
    void stopAnimating() override;
    // The end of a stroke cycle, run out or cut short by a stop.
    virtual void strokeCycleDidStop();
    void setStrokeColor(const QColor& color);

private:
    QVariantAnimation* m_animationGroup;
    QVariantAnimation* m_rotationAnimation;
    double m_lineWidth = -1.0;
    double m_currentRotation = 0.0;
    QColor m_strokeColor;
};

// The program's loading indicator: a MaterialProgress on a clear background whose every later stroke
// cycle takes a random colour of one of two fixed palettes: the one that stands out from the background
// the indicator stands on.
class Rainbow : public MaterialProgress {
    Q_OBJECT
public:
    explicit Rainbow(QWidget* parent = nullptr);

    // 16 light colours, for a dark background.
    static const QList<QColor>& lightColors();
    // 17 dark colours (black among them), for a light background.
    static const QList<QColor>& darkColors();
    // The colour behind the indicator: that of the nearest of it and its parents that fills its background
    // (a window always does).
    QColor backdrop() const;
    // The palette the next stroke cycles take, chosen by backdrop().
    const QList<QColor>& colours() const;

protected:
    void strokeCycleDidStop() override;
};

}  // namespace velmora::widgets
