/*
 * Runs the product list and the purchase flow of the store. A load goes from loadAllProducts()
 * through the service to the main queue, where showAnswer() stores the list and rebuilds the
 * cards. An activated card goes through showPurchasePopup() to the purchase popup, whose success
 * signal leads to didPurchase(), the receipt and a new load. The wallet arrives separately through
 * setWallet(), so list and wallet may come in either order, and the colours are worked out again
 * whenever one of them changes.
 */
#include "ui/store/availableproductstab.h"

#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/redact.h"
#include "store/storeservice.h"
#include "ui/store/cardgrid.h"
#include "ui/store/listloadingsign.h"
#include "ui/store/productdetailspopup.h"
#include "ui/store/productcard.h"
#include "ui/store/purchasepopup.h"
#include "ui/store/receiptpopup.h"
#include "ui/store/stalelistnote.h"
#include "ui/store/storeviewparts.h"
#include "widgets/controlhelpers.h"
#include "widgets/errormessageview.h"
#include "widgets/startingkeys.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::storeui {

// Holds the services by reference, so they must outlive the tab. The stale note is given m_grid,
// which therefore has to stay declared before it in the class, since members are initialised in
// declaration order.
AvailableProductsTab::AvailableProductsTab(const StoreScreenServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_grid(new CardGrid(this)),
      m_noProducts(new QLabel(QStringLiteral("Your enterprise offers no products here yet."), this)),
      m_staleNote(new StaleListNote(m_grid, QStringLiteral("Could not load the products."),
                                    QStringLiteral("Could not read your points, so the products were not loaded."),
                                    this)),
      m_purchasePopup(new PurchasePopup(services.service, services.images, this)),
      m_receiptPopup(new ReceiptPopup(services.images, services.openUrl, this)),
      m_loading(new ListLoadingSign(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_staleNote);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_noProducts, 1, Qt::AlignCenter);
    m_noProducts->setStyleSheet(QStringLiteral("color: #AAB;"));
    m_noProducts->hide();
    connect(m_grid, &CardGrid::cardActivated, this, &AvailableProductsTab::showPurchasePopup);
    connect(m_purchasePopup, &PurchasePopup::cancelRequested, m_purchasePopup, &StorePopup::dismiss);
    connect(m_purchasePopup, &PurchasePopup::purchased, this, &AvailableProductsTab::didPurchase);
    connect(m_purchasePopup, &PurchasePopup::busyChanged, this, &AvailableProductsTab::purchasingChanged);
    connect(m_purchasePopup, &PurchasePopup::purchaseFailed, this, [this](const QString& message, bool unconfirmed) {
        // The shared banner may be absent; the wallet signal below goes out all the same.
        if (auto* banner = widgets::sharedErrorMessageView())
            banner->show(message, MessageType::Error, 5);
        if (unconfirmed)
            Q_EMIT walletUncertain();
    });
    connect(m_receiptPopup, &ReceiptPopup::closeRequested, m_receiptPopup, &StorePopup::dismiss);
}

void AvailableProductsTab::setPopupHost(QWidget* host, int top)
{
    // Held as a QPointer, so a destroyed host reads as null and no popup is presented.
    m_popupHost = host;
    m_popupTop = top;
}

bool AvailableProductsTab::isPurchasing() const { return m_purchasePopup->isBusy(); }

// Null means that no list is held, which differs from an empty list. The pointer leads into
// m_storeProducts and must not be kept across a new answer or clearProducts().
const std::vector<store::Product>* AvailableProductsTab::products() const
{
    if (!m_storeProducts || !m_storeProducts->data || !m_storeProducts->data->products)
        return nullptr;
    return &*m_storeProducts->data->products;
}

void AvailableProductsTab::loadAllProducts()
{
    // The answer may arrive after the tab is gone. The guard is tested inside the main queue's
    // call, on the thread where widgets live, so the tab cannot be destroyed between test and use.
    QPointer<AvailableProductsTab> guard(this);
    showWaiting();
    m_services.service.loadAllProducts(
        [guard](std::optional<store::StoreProducts> answer, bool success, std::optional<QString> message) {
            mainQueue().async([guard, answer = std::move(answer), success, message = std::move(message)]() mutable {
                if (guard)
                    guard->showAnswer(std::move(answer), success, std::move(message));
            });
        });
}

void AvailableProductsTab::showAnswer(std::optional<store::StoreProducts> answer, bool success,
                                       std::optional<QString> message)
{
    LOG_INFO(QStringLiteral("Done loading products: ") + redact::redactedText(message.value_or(QStringLiteral("nil"))));
    // Taken down before any return, so cancelled and failed loads do not leave the sign standing.
    m_loading->setShown(false);
    // A cancelled load leaves the cards and the note as they were.
    if (store::wasCancelled(success, message))
        return;
    // A success without an answer is treated as a failure. The earlier products stay in place, and
    // the note is told whether there are any.
    if (!success || !answer) {
        m_staleNote->loadFailed(message.value_or(store::storetext::kProductsFailed), m_storeProducts.has_value());
        return;
    }
    m_staleNote->loadSucceeded();
    m_storeProducts = std::move(answer);
    // Judged before the cards go: the keys on a card that goes move on to wherever its window sends them.
    const bool keysFree = !m_popupHost || widgets::keysAreFreeFor(m_popupHost);
    reloadCards();
    const auto* list = products();
    // An answer that carries no list at all does not count as empty, so the label stays hidden.
    m_noProducts->setVisible(list && list->empty());
    m_grid->setVisible(!m_noProducts->isVisible());
    // The keyboard starts on the first card when nothing holds it or it is in the store already (not when
    // a tab switch left it on the Store button), unless a popup holds it.
    if (keysFree && !m_grid->cards().empty() && !m_purchasePopup->isVisible() && !m_receiptPopup->isVisible())
        widgets::focusIfShown(m_grid->cards().front());
    Q_EMIT productsShown();
}

void AvailableProductsTab::showWaiting()
{
    m_staleNote->listAsked();
    m_loading->setShown(true);
}

void AvailableProductsTab::showNotRefreshed()
{
    m_loading->setShown(false);
    m_staleNote->markStale(m_storeProducts.has_value());
}

void AvailableProductsTab::reloadCards()
{
    const auto* list = products();
    m_grid->reload(list ? int(list->size()) : 0, [this, list](int index, ProductCard* card) {
        const store::Product& product = list->at(std::size_t(index));
        fillProductInfo({card->productName(), card->productInfo(), card->points(), card->productImageView()}, product,
                        ProductCard::kPictureSize, m_services.images);
        card->setAccessibleName(product.name.value_or(QString()));
        colourPriceBox(card, product);
    });
}

void AvailableProductsTab::colourPriceBox(ProductCard* card, const store::Product& product) const
{
    // Without a price, or while the points are not known, the box says nothing of affordability.
    const auto affordable = product.price ? store::affordability(m_wallet, product.price) : std::nullopt;
    // This tests whether affordability is known; the value inside, read below, says whether the
    // points suffice.
    if (!affordable)
        card->setPriceBoxColor(QColor(0xB0, 0xB4, 0xBA));
    else
        card->setPriceBoxColor(*affordable ? highValueBarColor() : lowValueBarColor());
}

std::optional<bool> AvailableProductsTab::canPurchase(const store::Product& product) const
{
    // A product without a price or an id gets a firm no, whatever the wallet. Otherwise the result
    // may be empty, meaning not known yet.
    if (!product.price || !product.id)
        return false;
    return store::affordability(m_wallet, product.price);
}

void AvailableProductsTab::setWallet(const std::optional<store::Wallet>& wallet)
{
    // Kept even when there are no products yet, so that cards built later are coloured by it.
    m_wallet = wallet;
    const auto* list = products();
    if (!list)
        return;
    const auto& cards = m_grid->cards();
    // Bounded by both sizes, so neither the cards nor the products are read past their end.
    for (std::size_t i = 0; i < cards.size() && i < list->size(); ++i)
        colourPriceBox(cards[i], list->at(i));
    // A popup opened before the points were known (or as they were) goes by the points now read.
    if (m_purchasePopup->isVisible() && m_purchasePopup->product())
        m_purchasePopup->setCanPurchase(canPurchase(*m_purchasePopup->product()));
}

// Drops the list and closes every popup, including the details opened from the receipt; m_wallet
// is kept.
void AvailableProductsTab::clearProducts()
{
    m_storeProducts.reset();
    m_staleNote->reset();
    m_loading->setShown(false);
    m_grid->clear();
    m_noProducts->hide();
    // An empty list may have hidden the grid, so it is shown again for the next load.
    m_grid->show();
    m_purchasePopup->dismiss();
    m_receiptPopup->details()->dismiss();
    m_receiptPopup->dismiss();
}

void AvailableProductsTab::showPurchasePopup(int index)
{
    const auto* list = products();
    // An index outside the present list is ignored, as is a call before the popup host is set.
    if (isPurchasing() || !list || index < 0 || index >= int(list->size()) || !m_popupHost)
        return;
    // Works on a copy, so canPurchase is set for the popup and not in the stored list. If the
    // wallet changes while the popup is open, setWallet() updates it.
    store::Product product = list->at(std::size_t(index));
    product.canPurchase = canPurchase(product);
    m_purchasePopup->setProduct(product);
    m_purchasePopup->fillProductInfo();
    m_purchasePopup->present(m_popupHost, m_popupTop);
}

void AvailableProductsTab::didPurchase(const store::StoreOrder& order)
{
    m_purchasePopup->dismiss();
    const auto user = m_services.user();
    // The receipt is shown even if the answer lacks the order or no user is known; those details
    // are then left empty.
    m_receiptPopup->setOrder(order.order.value_or(store::Order{}),
                             ReceiptBuyer{user ? user->email : std::nullopt, user ? user->fullname : std::nullopt});
    m_receiptPopup->fillOrder();
    if (m_popupHost)
        m_receiptPopup->present(m_popupHost, m_popupTop);
    // Without a wallet in the answer the old one stays here, but the signal still carries the
    // empty value so that listeners can tell.
    if (order.calculatedWallet)
        m_wallet = order.calculatedWallet;
    Q_EMIT purchaseCompleted(order.calculatedWallet);
    // Comes after the wallet is set, so the new cards are coloured by the points left. While the
    // receipt is open, showAnswer() leaves the keyboard focus alone.
    loadAllProducts();
}

}  // namespace velmora::storeui
