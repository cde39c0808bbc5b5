#pragma once
#include <QWidget>

class QTimer;

namespace velmora {

// The master window's loader: a small turning arc, drawn only while animate is true.
class LoaderView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool animate READ animate WRITE setAnimate)
public:
    explicit LoaderView(QWidget* parent = nullptr);
    bool animate() const { return m_animate; }
    void setAnimate(bool animate);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_animate = false;
    int m_angle = 0;
    QTimer* m_timer;
};

}  // namespace velmora
