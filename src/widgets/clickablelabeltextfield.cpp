/*
 * A text label that reports mouse presses as a signal.
 */
#include "widgets/clickablelabeltextfield.h"

#include <QMouseEvent>

namespace velmora::widgets {

ClickableLabelTextField::ClickableLabelTextField(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabelTextField::mousePressEvent(QMouseEvent* event)
{
    // Any button counts, and the signal comes on press, not release.
    event->accept();
    Q_EMIT clicked();
}

}  // namespace velmora::widgets
