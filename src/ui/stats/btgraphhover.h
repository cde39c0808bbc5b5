#pragma once
#include <QFrame>

class QLabel;

namespace velmora {

// The small box beside a hovered best-times stroke or the now-dot: a colour mark, a title and the hours.
class BTGraphHover : public QFrame {
    Q_OBJECT
public:
    explicit BTGraphHover(QWidget* parent = nullptr);

    QFrame* graphTypeIndicator = nullptr;
    QLabel* hoverText = nullptr;
    QLabel* graphTitle = nullptr;

    void setIndicatorColor(const QColor& color);
};

}  // namespace velmora
