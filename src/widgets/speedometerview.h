#pragma once
#include "widgets/backgroundview.h"

class QVariantAnimation;

namespace velmora::widgets {

class ImageView;

// The teams screen's gauge: a dial and a needle that turns about its foot at the dial's centre.
class SpeedoMeterView : public BackgroundView {
    Q_OBJECT
public:
    explicit SpeedoMeterView(QWidget* parent = nullptr);

    ImageView* needleView() const { return m_needleView; }
    // Positive turns clockwise from straight up; -135 is the leftmost (0 %) and 135 the rightmost
    // (100 %) position. A value that is not a number is ignored.
    virtual void rotateNeedle(double degrees);
    // Where the needle is turning to (or stands).
    double needleAngle() const { return m_targetAngle; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageView* m_needleView;
    QVariantAnimation* m_animation;
    double m_targetAngle = 0.0;
};

}  // namespace velmora::widgets
