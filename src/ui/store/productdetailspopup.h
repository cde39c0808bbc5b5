#pragma once
// A product's details over its receipt: picture, name, price and description, refilled at every showing.
#include "store/storerecords.h"
#include "ui/store/storepopup.h"

#include <optional>

class QLabel;
class QPushButton;

namespace velmora::server {
class ImageLoader;
}
namespace velmora::widgets {
class ImageView;
}

namespace velmora::storeui {

class ProductDetailsPopup : public StorePopup {
    Q_OBJECT
public:
    static constexpr QSize kPictureSize{140, 132};

    explicit ProductDetailsPopup(server::ImageLoader& images, QWidget* parent = nullptr);

    void setProduct(const std::optional<store::Product>& product) { m_product = product; }
    // Refills every field from the product; without one the fields are emptied.
    void fillProductInfo();

    QLabel* productName() const { return m_name; }
    QLabel* productPrice() const { return m_price; }
    QLabel* productDetails() const { return m_details; }
    widgets::ImageView* productImage() const { return m_picture; }
    QPushButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

private:
    server::ImageLoader& m_images;
    std::optional<store::Product> m_product;
    widgets::ImageView* m_picture;
    QLabel* m_name;
    QLabel* m_price;
    QLabel* m_details;
    QPushButton* m_close;
};

}  // namespace velmora::storeui
