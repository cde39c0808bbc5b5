#pragma once
#include <QWidget>

namespace velmora::widgets {

// The base of the form views: the hosting screen calls setupView() once after building the view and
// focusView() each time the view becomes the visible step.
class BaseView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void setupView() {}
    virtual void focusView() {}
};

}  // namespace velmora::widgets
