#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

namespace velmora::widgets {

// Shows an image scaled to fit (aspect kept) and centred; optionally clipped to a circle with a border,
// and turned about the view's centre (a gauge's needle drawn from the centre of a square image).
class ImageView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)
public:
    explicit ImageView(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    void setCircular(bool circular, double borderWidth = 0.0, const QColor& borderColor = Qt::white);
    bool isCircular() const { return m_circular; }
    // Degrees, clockwise, about the view's centre.
    double rotation() const { return m_rotation; }
    void setRotation(double degrees);
    // Where the image is drawn before any rotation.
    QRectF imageRect() const;
    // The size the view asks its layout for (none unless set); a layout short of room may give it less.
    void setPreferredSize(QSize size);
    QSize sizeHint() const override;
    // The size in pixels a picture needs to fill the view sharply: the view's size (its preferred size until a
    // layout has given it one) at the screen's scale.
    QSize pictureSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    bool m_circular = false;
    double m_borderWidth = 0.0;
    QColor m_borderColor = Qt::white;
    double m_rotation = 0.0;
    QSize m_preferredSize;
};

}  // namespace velmora::widgets
