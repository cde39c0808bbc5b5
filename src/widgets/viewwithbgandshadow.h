#pragma once
#include <QWidget>

namespace velmora::widgets {

// A panel in the named colour "bottom-bar-color" with corners rounded by 6 points and a soft shadow
// below it.
class ViewWithBGAndShadow : public QWidget {
    Q_OBJECT
public:
    explicit ViewWithBGAndShadow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora::widgets
