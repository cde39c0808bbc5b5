#pragma once
#include <QLabel>

namespace velmora::widgets {

// A label that behaves like a link: the pointing-hand cursor over it, and a click emits clicked().
class ClickableLabelTextField : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabelTextField(const QString& text = QString(), QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};


}  // namespace velmora::widgets
