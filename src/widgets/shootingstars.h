#pragma once
#include "widgets/pkbaseview.h"

class QVariantAnimation;

namespace velmora::widgets {

// Two bars sweeping left to right across a thin strip, the second half a sweep behind the first.
class ShootingStars : public IndeterminateAnimation {
    Q_OBJECT
public:
    explicit ShootingStars(QWidget* parent = nullptr);

    // The centres of the two bars along the strip.
    double starCentre1() const;
    double starCentre2() const;
    QSizeF starSize() const;

    QSize sizeHint() const override { return QSize(200, 4); }

protected:
    double backgroundCornerRadius() const override { return 0.0; }
    void paintIndicator(QPainter& painter) override;
    void startAnimating() override;
    void stopAnimating() override;

private:
    QVariantAnimation* sweep(QObject* parent);

    QVariantAnimation* m_animation1;
    QVariantAnimation* m_animation2;
    QVariantAnimation* m_tempAnimation;
};

}  // namespace velmora::widgets
