#pragma once
// The receipt of one order: picture, name, description, points spent, where the receipt was mailed, the
// buyer, the date, the order number, the coupon code with its copy button, the product page (web links
// only) and the product's details. Every field is refilled at each showing; it sends nothing.
#include "store/storerecords.h"
#include "ui/store/storepopup.h"

#include <QUrl>

#include <functional>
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

class ProductDetailsPopup;

struct ReceiptBuyer {
    std::optional<QString> email;
    std::optional<QString> fullname;
};

class ReceiptPopup : public StorePopup {
    Q_OBJECT
public:
    static constexpr QSize kPictureSize{140, 132};

    ReceiptPopup(server::ImageLoader& images, std::function<bool(const QUrl&)> openUrl, QWidget* parent = nullptr);

    void setOrder(const store::Order& order, const ReceiptBuyer& buyer);
    // Fills every field from the order.
    void fillOrder();

    void copyCouponCode();
    void openProductLink();
    void showProductDetails();

    QLabel* productName() const { return m_productName; }
    QLabel* itemDetails() const { return m_itemDetails; }
    QLabel* pointSpent() const { return m_pointSpent; }
    QLabel* emailDetails() const { return m_emailDetails; }
    QLabel* userName() const { return m_userName; }
    QLabel* orderDate() const { return m_orderDate; }
    QLabel* orderNumber() const { return m_orderNumber; }
    QLabel* itemName() const { return m_itemName; }
    QLabel* couponCode() const { return m_couponCode; }
    QWidget* couponRow() const { return m_couponRow; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* productLinkButton() const { return m_link; }
    QPushButton* detailsButton() const { return m_detailsButton; }
    QPushButton* closeButton() const { return m_close; }
    widgets::ImageView* productImage() const { return m_picture; }
    ProductDetailsPopup* details() const { return m_details; }

Q_SIGNALS:
    void closeRequested();

private:
    server::ImageLoader& m_images;
    std::function<bool(const QUrl&)> m_openUrl;
    std::optional<store::Order> m_order;
    ReceiptBuyer m_buyer;
    widgets::ImageView* m_picture;
    QLabel* m_productName;
    QLabel* m_itemDetails;
    QLabel* m_pointSpent;
    QLabel* m_emailDetails;
    QLabel* m_userName;
    QLabel* m_orderDate;
    QLabel* m_orderNumber;
    QLabel* m_itemName;
    QWidget* m_couponRow;
    QLabel* m_couponCode;
    QPushButton* m_copy;
    QPushButton* m_link;
    QPushButton* m_detailsButton;
    QPushButton* m_close;
    ProductDetailsPopup* m_details;
};

}  // namespace velmora::storeui
