#pragma once
// The recent-purchases tab: the user's orders as cards; a card opens its receipt. While the list is on its
// way the loading sign shows; a failed load keeps the cards shown; "No purchases yet." stands only for an
// empty list the server sent.
#include "store/storerecords.h"
#include "ui/store/storescreenservices.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace velmora::storeui {

class CardGrid;
class ListLoadingSign;
class ReceiptPopup;
class StaleListNote;

class RecentPurchasesTab : public QWidget {
    Q_OBJECT
public:
    RecentPurchasesTab(const StoreScreenServices& services, QWidget* parent = nullptr);

    void setPopupHost(QWidget* host, int top);
    void loadRecentOrders();
    // The orders are to be asked for once something they wait on (the wallet) is in: the loading sign shows.
    void showWaiting();
    // The orders were not asked for this time (the banner says why): they show as not fresh.
    void showNotRefreshed();
    void clearRecentOrders();
    void showReceiptPopup(int index);
    // Shows an order-list answer: a success replaces the cards, a failure goes to the banner.
    void showAnswer(std::optional<store::RecentOrders> answer, bool success, std::optional<QString> message);

    const std::optional<store::RecentOrders>& recentOrders() const { return m_recentOrders; }
    CardGrid* grid() const { return m_grid; }
    QLabel* noOrderText() const { return m_noOrderText; }
    StaleListNote* staleNote() const { return m_staleNote; }
    // Shown while the list is on its way.
    ListLoadingSign* loadingSign() const { return m_loading; }
    ReceiptPopup* receiptPopup() const { return m_receiptPopup; }

Q_SIGNALS:
    void ordersShown();

private:

    const StoreScreenServices& m_services;
    QPointer<QWidget> m_popupHost;
    int m_popupTop = 0;
    std::optional<store::RecentOrders> m_recentOrders;
    CardGrid* m_grid;
    QLabel* m_noOrderText;
    StaleListNote* m_staleNote;
    ReceiptPopup* m_receiptPopup;
    ListLoadingSign* m_loading;
};

}  // namespace velmora::storeui
