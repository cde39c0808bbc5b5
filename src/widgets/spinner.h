#pragma once
#include "widgets/pkbaseview.h"

#include <QList>
#include <QSizeF>

class QVariantAnimation;

namespace velmora::widgets {

// Bars around a circle, fading from the first; the fade steps round from bar to bar.
class Spinner : public IndeterminateAnimation {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr);

    QSizeF starSize() const { return m_starSize; }
    void setStarSize(const QSizeF& size);
    bool roundedCorners() const { return m_roundedCorners; }
    void setRoundedCorners(bool rounded);
    double distance() const { return m_distance; }
    void setDistance(double distance);
    // Kept between 1 and 360: the step between bars is 360 / count degrees (whole degrees).
    int starCount() const { return m_starCount; }
    void setStarCount(int count);
    // Seconds per turn; a value that is not positive and finite keeps the previous one.
    double duration() const { return m_duration; }
    void setDuration(double seconds);
    bool clockwise() const { return m_clockwise; }
    void setClockwise(bool clockwise);

    // Each bar's angle in degrees (clockwise on screen unless `clockwise` flips it) and its opacity.
    QList<double> barAngles() const { return m_barAngles; }
    QList<double> barOpacities() const { return m_barOpacities; }
    // The rotation steps in radians, one per bar.
    QList<double> keyFrameValues() const { return m_keyFrameValues; }

protected:
    void applyAppearance() override;
    void paintIndicator(QPainter& painter) override;
    void startAnimating() override;
    void stopAnimating() override;

private:
    QVariantAnimation* m_animation;
    QSizeF m_starSize{6.0, 15.0};
    bool m_roundedCorners = true;
    double m_distance = 20.0;
    int m_starCount = 10;
    double m_duration = 1.0;
    bool m_clockwise = false;
    QList<double> m_barAngles;
    QList<double> m_barOpacities;
    QList<double> m_keyFrameValues;
    int m_step = 0;
};

}  // namespace velmora::widgets
