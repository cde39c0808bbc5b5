#pragma once
#include "widgets/pkbaseview.h"

class QVariantAnimation;

namespace velmora::widgets {

// An arc turning round a faint circle.
class RotatingArc : public IndeterminateAnimation {
    Q_OBJECT
public:
    explicit RotatingArc(QWidget* parent = nullptr);

    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    // Percent of the full circle, kept between 0 and 100.
    int arcLength() const { return m_arcLength; }
    void setArcLength(int percent);
    bool clockWise() const { return m_clockWise; }
    void setClockWise(bool clockWise);

    double radius() const { return width() * 0.5 * 0.75; }
    // Degrees the arc covers, clockwise from three o'clock.
    double arcSpan() const { return m_arcLength * 360.0 / 100.0; }
    double circleAlpha() const { return m_circleAlpha; }

protected:
    void applyAppearance() override;
    void paintIndicator(QPainter& painter) override;
    void startAnimating() override;
    void stopAnimating() override;

private:
    QVariantAnimation* m_rotationAnimation;
    double m_strokeWidth = 5.0;
    int m_arcLength = 35;
    bool m_clockWise = true;
    double m_circleAlpha = 0.5;
    bool m_turnsClockwise = true;  // the direction taken when the motion started
};

}  // namespace velmora::widgets
