#pragma once
// The products tab: the products the user's enterprise offers for their country, affordable ones with the
// high colour (a neutral one while the user's points are not known), and the purchase that starts from a
// card. After a purchase it closes the popup, shows the receipt, takes the wallet the server computed (never
// one of its own making) and reloads the products. While the list is on its way the loading sign shows.
#include "store/storerecords.h"
#include "ui/store/storescreenservices.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace velmora::storeui {

class CardGrid;
class ListLoadingSign;
class ProductCard;
class PurchasePopup;
class ReceiptPopup;
class StaleListNote;

class AvailableProductsTab : public QWidget {
    Q_OBJECT
public:
    AvailableProductsTab(const StoreScreenServices& services, QWidget* parent = nullptr);

    // Where the popups are laid, and how far below its top.
    void setPopupHost(QWidget* host, int top);
    // The wallet the screen shows: the cards' colours and the next popup's Buy button go by it.
    void setWallet(const std::optional<store::Wallet>& wallet);
    const std::optional<store::Wallet>& wallet() const { return m_wallet; }

    void loadAllProducts();
    // The products are to be asked for once something they wait on (the wallet) is in: the loading sign shows.
    void showWaiting();
    // The products were not asked for this time (the banner says why): they show as not fresh.
    void showNotRefreshed();
    void clearProducts();
    // Opens the popup for the product at `index`: affordable or not, never while a purchase runs.
    void showPurchasePopup(int index);
    bool isPurchasing() const;
    // Shows a product-list answer: a success replaces the cards, a failure goes to the banner.
    void showAnswer(std::optional<store::StoreProducts> answer, bool success, std::optional<QString> message);

    const std::optional<store::StoreProducts>& storeProducts() const { return m_storeProducts; }
    CardGrid* grid() const { return m_grid; }
    QLabel* noProductsView() const { return m_noProducts; }
    StaleListNote* staleNote() const { return m_staleNote; }
    // Shown while the list is on its way.
    ListLoadingSign* loadingSign() const { return m_loading; }
    PurchasePopup* purchasePopup() const { return m_purchasePopup; }
    ReceiptPopup* receiptPopup() const { return m_receiptPopup; }

Q_SIGNALS:
    // A purchase brought the server's wallet (nothing: the answer had none).
    void purchaseCompleted(const std::optional<velmora::store::Wallet>& wallet);
    // A purchase went out and its answer never came: the wallet must be asked for again.
    void walletUncertain();
    void purchasingChanged(bool purchasing);
    void productsShown();

private:
    const std::vector<store::Product>* products() const;
    void reloadCards();
    void colourPriceBox(ProductCard* card, const store::Product& product) const;
    // Whether the product can be bought with the wallet held: unknown while its points are.
    std::optional<bool> canPurchase(const store::Product& product) const;
    void didPurchase(const store::StoreOrder& order);

    const StoreScreenServices& m_services;
    QPointer<QWidget> m_popupHost;
    int m_popupTop = 0;
    std::optional<store::StoreProducts> m_storeProducts;
    std::optional<store::Wallet> m_wallet;
    CardGrid* m_grid;
    QLabel* m_noProducts;
    StaleListNote* m_staleNote;
    PurchasePopup* m_purchasePopup;
    ReceiptPopup* m_receiptPopup;
    ListLoadingSign* m_loading;
};

}  // namespace velmora::storeui
