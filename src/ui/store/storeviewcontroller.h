#pragma once
// The store tab of the master window. For a signed-in user: a header (name, the enterprise's store title
// with the country's flag, picture), the wallet line, the "Products" and "Recent purchases" tab buttons and
// the selected tab, whose list loads 0.1 s after it is shown. For anybody else a signed-out page; without
// a configured product server one sentence, and nothing is sent. What one user saw is cleared before the
// next user is shown anything.
#include "foundation/clock.h"
#include "foundation/notificationcenter.h"
#include "store/storerecords.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/store/storescreenservices.h"

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace velmora::widgets {
class ImageView;
}

namespace velmora::storeui {

class AvailableProductsTab;
class RecentPurchasesTab;

class StoreViewController : public BaseViewController {
    Q_OBJECT
public:
    // Popups lie this far below the screen's top, under the header.
    static constexpr int kPopupTop = 47;

    explicit StoreViewController(const StoreScreenServices& services, QWidget* parent = nullptr);
    ~StoreViewController() override;

    void updateForUserState();
    void updateStoreHeader();
    void updateWalletPoints();
    void switchTab();
    // The tab buttons' action: a click on the selected tab's button sends nothing.
    void segmentAction(QPushButton* sender);
    bool allowsArrowKeyTabSwitch() const override;
    // Escape goes to the popup in front (the purchase question, the popup, a receipt or its details).
    bool takeEscape() override;

    const std::optional<store::Wallet>& wallet() const { return m_wallet; }
    // The wallet the screen shows, in the wallet line and on the products tab alike.
    void setWallet(const std::optional<store::Wallet>& wallet);
    bool productsSelected() const { return m_lastClickedButton == m_productButton; }

    QStackedWidget* pages() const { return m_pages; }
    QWidget* storePage() const { return m_storePage; }
    QWidget* signedOutPage() const { return m_signedOutPage; }
    QWidget* noServerPage() const { return m_noServerPage; }
    QLabel* nameField() const { return m_nameField; }
    QLabel* storeName() const { return m_storeName; }
    QLabel* availablePoints() const { return m_availablePoints; }
    widgets::ImageView* profileImageView() const { return m_profileImage; }
    QPushButton* productButton() const { return m_productButton; }
    QPushButton* recentOrdersButton() const { return m_recentOrdersButton; }
    QPushButton* signInButton() const { return m_signInButton; }
    AvailableProductsTab* productsTab() const { return m_productsTab; }
    RecentPurchasesTab* ordersTab() const { return m_ordersTab; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadWallet(bool thenSwitchTab);
    void showAvailableProducts();
    void showRecentOrders();
    // The selected tab without a load: its list shows as not fresh.
    void showSelectedTabNotRefreshed();
    void scheduleLoad(std::function<void()> load);
    void setSelected(QPushButton* button, bool selected);
    void clearUserContent();
    void countryDidLoad();
    void setPurchasing(bool purchasing);

    const StoreScreenServices& m_services;
    std::optional<store::Wallet> m_wallet;
    std::optional<QString> m_userCountry;
    std::optional<QString> m_shownUserId;
    bool m_purchasing = false;
    QString m_walletFailure;  // what the banner says of the last failed wallet load, until one succeeds
    TimerPtr m_loadTimer;
    std::vector<ScopedObserver> m_observers;

    QStackedWidget* m_pages;
    QWidget* m_storePage;
    QWidget* m_signedOutPage;
    QWidget* m_noServerPage;
    QLabel* m_nameField;
    QLabel* m_storeName;
    QLabel* m_availablePoints;
    widgets::ImageView* m_profileImage;
    QPushButton* m_productButton;
    QPushButton* m_recentOrdersButton;
    QPushButton* m_lastClickedButton;
    QPushButton* m_signInButton;
    QStackedWidget* m_content;
    AvailableProductsTab* m_productsTab;
    RecentPurchasesTab* m_ordersTab;
};

// "🇩🇪 ACME LABS STORE" for two ASCII letters, "ACME LABS STORE" for anything else.
QString storeTitle(const QString& companyName, const std::optional<QString>& countryCode);

}  // namespace velmora::storeui
