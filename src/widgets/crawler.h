#pragma once
#include "widgets/pkbaseview.h"

#include <QList>

class QVariantAnimation;

namespace velmora::widgets {

// Five dots, each smaller than the one before, running round a circle one after the other.
class Crawler : public IndeterminateAnimation {
    Q_OBJECT
public:
    explicit Crawler(QWidget* parent = nullptr);

    static constexpr int dotCount = 5;
    // Dot i's diameter: a fifth of the width less 2 i, never below 0 (such a dot is not drawn).
    double dotSize(int index) const;
    // Where dot i stands now (at the top of the circle while still).
    QPointF dotCentre(int index) const;

protected:
    void paintIndicator(QPainter& painter) override;
    void startAnimating() override;
    void stopAnimating() override;

private:
    QVariantAnimation* m_cycle;
};

}  // namespace velmora::widgets
