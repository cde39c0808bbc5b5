#pragma once
#include <QWidget>

namespace velmora::widgets {

class ImageView;

// A white circular badge with an application icon in it, the icon at 70% of the badge's size.
class TaskIconImageView : public QWidget {
    Q_OBJECT
public:
    explicit TaskIconImageView(QWidget* parent = nullptr);
    ImageView* imageView() const { return m_imageView; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageView* m_imageView;
};

}  // namespace velmora::widgets
