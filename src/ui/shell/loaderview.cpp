#include "ui/shell/loaderview.h"

#include <QPainter>
#include <QTimer>

namespace velmora {

LoaderView::LoaderView(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setFixedSize(40, 40);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
    hide();
}

void LoaderView::setAnimate(bool animate)
{
    m_animate = animate;
    setVisible(animate);
    if (animate) {
        raise();
        m_timer->start();
    } else {
        m_timer->stop();
    }
}

void LoaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x4c, 0x8b, 0xf5), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(rect().adjusted(4, 4, -4, -4), -m_angle * 16, 270 * 16);
}

}  // namespace velmora
