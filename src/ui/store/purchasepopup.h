#pragma once
// The purchase popup: one product with Buy and Cancel, and the confirmation asked before points are spent.
// Buy reads "Not enough points" only for points known to fall short; while they are not read it says so and is
// disabled until they are.
// One purchase at a time: from the confirmation to its answer the popup shows its loader, Buy is disabled
// and nothing it receives starts another request. Cancel stays enabled: it stops the waiting, and the popup
// then says that the purchase could not be confirmed (an answer that still comes with the order shows the
// receipt). A failure keeps the popup open and says why on the popup until the next attempt, and in the
// banner; nothing is retried. The question opens with the keys on its Cancel, Confirm one Tab away; answered
// or left, it hands the keys back to Buy, which asked it; so does the end of a wait through which the popup
// held them.
#include "store/storeservice.h"
#include "ui/store/storepopup.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace velmora::server {
class ImageLoader;
}
namespace velmora::widgets {
class FlatButton;
class ImageView;
}  // namespace velmora::widgets

namespace velmora::storeui {

class PurchasePopup : public StorePopup {
    Q_OBJECT
public:
    static constexpr QSize kPictureSize{210, 190};

    PurchasePopup(const store::StoreService& service, server::ImageLoader& images, QWidget* parent = nullptr);

    // The product shown at the next presentation; refilled there.
    void setProduct(const store::Product& product) { m_product = product; }
    const std::optional<store::Product>& product() const { return m_product; }
    // Refills every field from the product.
    void fillProductInfo();
    // Whether the product shown can be bought changed with the user's points (unknown while they are not read):
    // the Buy button follows, and a question no longer answerable goes.
    void setCanPurchase(std::optional<bool> canPurchase);
    bool isBusy() const { return m_busy; }

    widgets::FlatButton* buyButton() const { return m_buy; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* confirmation() const { return m_confirmation; }
    QLabel* question() const { return m_question; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* confirmCancelButton() const { return m_confirmCancel; }
    QLabel* productName() const { return m_name; }
    QLabel* productPrice() const { return m_price; }
    QLabel* productDetails() const { return m_details; }
    widgets::ImageView* productImage() const { return m_picture; }
    QLabel* loader() const { return m_loader; }
    // The outcome of the last attempt that did not end in a receipt; hidden before the first and while one runs.
    QLabel* outcome() const { return m_outcome; }

Q_SIGNALS:
    void cancelRequested();
    void purchased(const velmora::store::StoreOrder& order);
    // The purchase failed; `unconfirmed` when it went out and no answer came back.
    void purchaseFailed(const QString& message, bool unconfirmed);
    void busyChanged(bool busy);

private:
    bool canBuy() const;
    void showBuyButton();
    // Whether the product could be bought but the user's points are not known.
    bool pointsUnknown() const;
    void enableBuy();
    void buyClicked();
    void showConfirmation(bool shown);
    void giveKeysToBuy();
    void confirmClicked();
    void setBusy(bool busy);
    void stopWaiting();
    void finish(int attempt, std::optional<store::StoreOrder> order, bool success, std::optional<QString> message);
    void fail(const QString& message);

    const store::StoreService& m_service;
    server::ImageLoader& m_images;
    std::optional<store::Product> m_product;
    bool m_busy = false;
    int m_attempt = 0;  // the purchase whose answer is awaited; an answer to an earlier one is late
    widgets::ImageView* m_picture;
    QLabel* m_name;
    QLabel* m_price;
    QLabel* m_details;
    widgets::FlatButton* m_buy;
    QPushButton* m_cancel;
    QLabel* m_loader;
    QLabel* m_outcome;
    QWidget* m_confirmation;
    QLabel* m_question;
    QPushButton* m_confirm;
    QPushButton* m_confirmCancel;
};

}  // namespace velmora::storeui
