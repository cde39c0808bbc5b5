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
// cycle takes a random colour of one of two fixed palettes.
class Rainbow : public MaterialProgress {
    Q_OBJECT
public:
    explicit Rainbow(QWidget* parent = nullptr);

    // The light palette (16 colours) when true, the dark one (17, black among them) when false.
    bool onLightOffDark() const { return m_onLightOffDark; }
    void setOnLightOffDark(bool onLight) { m_onLightOffDark = onLight; }
    static const QList<QColor>& lightColors();
    static const QList<QColor>& darkColors();

protected:
    void strokeCycleDidStop() override;

private:
    bool m_onLightOffDark = false;
};

}  // namespace velmora::widgets
