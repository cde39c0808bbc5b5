#pragma once
#include <QFrame>

class QLabel;

namespace velmora {

// The small box beside a hovered day: its date, active time, points and productivity; the no-data box
// shows a fixed line instead.
class GraphHover : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Day, NoData };
    explicit GraphHover(Kind kind, QWidget* parent = nullptr);

    QLabel* monthInfoField = nullptr;
    QLabel* activeTimeInfoField = nullptr;
    QLabel* pointsInfoField = nullptr;
    QLabel* prodInfoField = nullptr;
};

}  // namespace velmora
