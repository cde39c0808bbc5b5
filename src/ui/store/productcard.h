#pragma once
// One card of the store's grids: picture, name, description and a price box. A click, Return or Space
// activates it (a held key once); it carries the product's name as its accessible name.
#include <QColor>
#include <QFrame>

class QLabel;

namespace velmora::widgets {
class ImageView;
}

namespace velmora::storeui {

class ProductCard : public QFrame {
    Q_OBJECT
public:
    static constexpr QSize kSize{145, 210};
    static constexpr QSize kPictureSize{145, 110};

    explicit ProductCard(QWidget* parent = nullptr);

    QLabel* productName() const { return m_name; }
    QLabel* productInfo() const { return m_info; }
    QLabel* points() const { return m_points; }
    widgets::ImageView* productImageView() const { return m_picture; }
    // The price box's fill; an invalid colour draws no box.
    void setPriceBoxColor(const QColor& color);
    QColor priceBoxColor() const { return m_priceBoxColor; }

Q_SIGNALS:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    widgets::ImageView* m_picture;
    QLabel* m_name;
    QLabel* m_info;
    QLabel* m_points;
    QColor m_priceBoxColor;
};

}  // namespace velmora::storeui
