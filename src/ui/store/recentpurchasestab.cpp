/*
 * Asks the store service for the user's orders and shows them as cards, keeping the last good
 * answer in m_recentOrders. That stored answer decides whether a failed load leaves cards
 * standing, and it is what a card's index points into when its receipt opens. The stale note, the
 * empty-list text and the grid share one area, so the order in which they are shown and hidden
 * matters.
 */
#include "ui/store/recentpurchasestab.h"

#include "foundation/executor.h"
#include "store/storeservice.h"
#include "ui/store/cardgrid.h"
#include "ui/store/listloadingsign.h"
#include "ui/store/productdetailspopup.h"
#include "ui/store/productcard.h"
#include "ui/store/receiptpopup.h"
#include "ui/store/stalelistnote.h"
#include "ui/store/storeviewparts.h"
#include "widgets/errormessageview.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::storeui {

// The services are held by reference and must outlive the tab. The note is built from m_grid, so
// m_grid has to stay declared before it.
RecentPurchasesTab::RecentPurchasesTab(const StoreScreenServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_grid(new CardGrid(this)),
      m_noOrderText(new QLabel(QStringLiteral("No purchases yet."), this)),
      m_staleNote(new StaleListNote(m_grid, QStringLiteral("Could not load your purchases."),
                                    QStringLiteral("Could not read your points, so your purchases were not loaded."),
                                    this)),
      m_receiptPopup(new ReceiptPopup(services.images, services.openUrl, this)),
      m_loading(new ListLoadingSign(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The note must sit directly in this box layout: it changes its own stretch there when it
    // takes the grid's place.
    layout->addWidget(m_staleNote);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_noOrderText, 1, Qt::AlignCenter);
    m_noOrderText->setStyleSheet(QStringLiteral("color: #AAB;"));
    m_noOrderText->hide();
    connect(m_grid, &CardGrid::cardActivated, this, &RecentPurchasesTab::showReceiptPopup);
    connect(m_receiptPopup, &ReceiptPopup::closeRequested, m_receiptPopup, &StorePopup::dismiss);
}

void RecentPurchasesTab::setPopupHost(QWidget* host, int top)
{
    m_popupHost = host;
    m_popupTop = top;
}

// The answer is handed to the main queue, and the guard is tested there, just before use, because
// the tab may be destroyed while the request runs.
void RecentPurchasesTab::loadRecentOrders()
{
    QPointer<RecentPurchasesTab> guard(this);
    showWaiting();
    m_services.service.loadAllRecentOrders(
        [guard](std::optional<store::RecentOrders> answer, bool success, std::optional<QString> message) {
            mainQueue().async([guard, answer = std::move(answer), success, message = std::move(message)]() mutable {
                if (guard)
                    guard->showAnswer(std::move(answer), success, std::move(message));
            });
        });
}

void RecentPurchasesTab::showAnswer(std::optional<store::RecentOrders> answer, bool success,
                                     std::optional<QString> message)
{
    // Comes before the cancellation check, or a cancelled load would leave the sign showing.
    m_loading->setShown(false);
    if (store::wasCancelled(success, message))
        return;
    // Success without an answer counts as a failure. On a first load m_recentOrders is empty and
    // the note replaces the grid; after an earlier success it stands above the old cards.
    if (!success || !answer) {
        m_staleNote->loadFailed(message.value_or(store::storetext::kOrdersFailed), m_recentOrders.has_value());
        return;
    }
    // Must precede the visibility changes below: it can show the grid again, which an empty list
    // then hides.
    m_staleNote->loadSucceeded();
    m_recentOrders = std::move(answer);
    const auto& orders = m_recentOrders->orders;
    m_grid->reload(orders ? int(orders->size()) : 0, [this, &orders](int index, ProductCard* card) {
        const store::Order& order = orders->at(std::size_t(index));
        const store::Product product = order.product.value_or(store::Product{});
        fillProductInfo({card->productName(), card->productInfo(), nullptr, card->productImageView()}, product,
                        ProductCard::kPictureSize, m_services.images);
        card->points()->setText(pointsText(order.pointsSpent));
        card->setAccessibleName(product.name.value_or(QString()));
        card->setPriceBoxColor(QColor(0x55, 0x5B, 0x63));
    });
    // An answer with no list at all gives zero cards but not this text.
    m_noOrderText->setVisible(orders && orders->empty());
    m_grid->setVisible(!m_noOrderText->isVisible());
    Q_EMIT ordersShown();
}

void RecentPurchasesTab::showWaiting()
{
    m_staleNote->listAsked();
    m_loading->setShown(true);
}

void RecentPurchasesTab::showNotRefreshed()
{
    m_loading->setShown(false);
    m_staleNote->markStale(m_recentOrders.has_value());
}

void RecentPurchasesTab::clearRecentOrders()
{
    m_recentOrders.reset();
    m_staleNote->reset();
    m_loading->setShown(false);
    m_grid->clear();
    m_noOrderText->hide();
    // Needed after an empty list, which hid the grid without the note knowing.
    m_grid->show();
    // The inner popup goes first, so the focus returns to a receipt that is still visible.
    m_receiptPopup->details()->dismiss();
    m_receiptPopup->dismiss();
}

void RecentPurchasesTab::showReceiptPopup(int index)
{
    if (!m_recentOrders || !m_recentOrders->orders || index < 0 || index >= int(m_recentOrders->orders->size())
        || !m_popupHost)
        return;
    const auto user = m_services.user();
    m_receiptPopup->setOrder(m_recentOrders->orders->at(std::size_t(index)),
                             ReceiptBuyer{user ? user->email : std::nullopt, user ? user->fullname : std::nullopt});
    m_receiptPopup->fillOrder();
    m_receiptPopup->present(m_popupHost, m_popupTop);
}

}  // namespace velmora::storeui
