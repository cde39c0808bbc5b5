/*
 * Builds the receipt's widgets once and fills them from a stored copy of one order. The owner
 * stores the order with setOrder, calls fillOrder to put it on the labels, then presents the
 * popup; storing alone changes nothing on screen. The buttons work from that stored order, not
 * from the labels' text. The details popup is a child that opens over the receipt, while closing
 * the receipt is left to its owner through closeRequested.
 */
#include "ui/store/receiptpopup.h"

#include "foundation/countednoun.h"
#include "foundation/enums.h"
#include "foundation/log.h"
#include "server/serverfigures.h"
#include "ui/store/productdetailspopup.h"
#include "ui/store/storeviewparts.h"
#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"
#include "widgets/errormessageview.h"
#include "widgets/imageview.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::storeui {

namespace {

// With no shared banner the message is dropped, so callers need no check of their own.
void showBanner(const QString& message, MessageType type)
{
    if (auto* banner = widgets::sharedErrorMessageView())
        banner->show(message, type, 5);
}

}  // namespace

ReceiptPopup::ReceiptPopup(server::ImageLoader& images, std::function<bool(const QUrl&)> openUrl, QWidget* parent)
    : StorePopup(parent), m_images(images), m_openUrl(std::move(openUrl)), m_picture(new widgets::ImageView),
      m_productName(new widgets::ElidingLabel), m_itemDetails(productDescription()), m_pointSpent(new QLabel),
      m_emailDetails(new widgets::ElidingLabel), m_userName(new widgets::ElidingLabel), m_orderDate(new QLabel),
      m_orderNumber(new widgets::ElidingLabel), m_itemName(new widgets::ElidingLabel),
      m_couponRow(new QWidget), m_couponCode(new widgets::ElidingLabel), m_copy(new QPushButton(QStringLiteral("Copy"))),
      m_link(new QPushButton(QStringLiteral("Product page"))), m_detailsButton(new QPushButton(QStringLiteral("Details"))),
      m_close(new QPushButton(QStringLiteral("Close"))), m_details(new ProductDetailsPopup(images, this))
{
    m_picture->setFixedSize(kPictureSize);
    // These labels take text from the order and the buyer. A QLabel left on its default guesses
    // whether its text is rich text, so a name with tags in it would be rendered as markup.
    widgets::usePlainText({m_productName, m_itemDetails, m_pointSpent, m_emailDetails, m_userName, m_orderDate,
                           m_orderNumber, m_itemName, m_couponCode});
    QFont heading = m_productName->font();
    heading.setPointSize(15);
    heading.setBold(true);
    m_productName->setFont(heading);
    m_itemDetails->setStyleSheet(QStringLiteral("color: #555;"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_picture);
    auto* titles = new QVBoxLayout;
    titles->addWidget(m_productName);
    titles->addWidget(m_itemDetails, 1);
    titles->addWidget(m_pointSpent);
    top->addLayout(titles, 1);

    // The caption, the code and the button share one widget, so fillOrder shows or hides them with
    // one call.
    auto* couponLayout = new QHBoxLayout(m_couponRow);
    couponLayout->setContentsMargins(0, 0, 0, 0);
    couponLayout->addWidget(new QLabel(QStringLiteral("Coupon code:")));
    couponLayout->addWidget(m_couponCode, 1);
    couponLayout->addWidget(m_copy);

    auto* facts = new QFormLayout;
    facts->addRow(QStringLiteral("Item:"), m_itemName);
    facts->addRow(QStringLiteral("Name:"), m_userName);
    facts->addRow(QStringLiteral("Date:"), m_orderDate);
    facts->addRow(QStringLiteral("Order number:"), m_orderNumber);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_link);
    buttons->addWidget(m_detailsButton);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = panelLayout();
    layout->addLayout(top);
    layout->addWidget(m_emailDetails);
    layout->addLayout(facts);
    layout->addWidget(m_couponRow);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Return and Escape both end in Close: present() puts the focus on the default button, and
    // StorePopup clicks the escape button when no inner popup is in front.
    setDefaultButton(m_close);
    setEscapeButton(m_close);
    connect(m_close, &QPushButton::clicked, this, &ReceiptPopup::closeRequested);
    connect(m_copy, &QPushButton::clicked, this, &ReceiptPopup::copyCouponCode);
    connect(m_link, &QPushButton::clicked, this, &ReceiptPopup::openProductLink);
    connect(m_detailsButton, &QPushButton::clicked, this, &ReceiptPopup::showProductDetails);
    connect(m_details, &ProductDetailsPopup::closeRequested, m_details, &StorePopup::dismiss);
}

// Copies are kept, so an open receipt doesn't depend on the list its order came from, which a
// reload replaces.
void ReceiptPopup::setOrder(const store::Order& order, const ReceiptBuyer& buyer)
{
    m_order = order;
    m_buyer = buyer;
}

// Absent values become empty text, so nothing of the order shown before is left standing. With no
// order stored it returns early and the labels stay as they are.
void ReceiptPopup::fillOrder()
{
    if (!m_order)
        return;
    const store::Order& order = *m_order;
    const store::Product product = order.product.value_or(store::Product{});
    const QString name = product.name.value_or(QString());
    m_productName->setText(name);
    widgets::setPlainToolTip(m_productName, name);
    m_itemDetails->setText(product.productDescription.value_or(QString()));
    widgets::setPlainToolTip(m_itemDetails, m_itemDetails->text());
    m_pointSpent->setText(nounFor(order.pointsSpent, QStringLiteral("Point spent"), QStringLiteral("Points spent"))
                          + QStringLiteral(": ") + figures::wholeText(order.pointsSpent));
    m_emailDetails->setText(m_buyer.email ? QStringLiteral("A receipt is sent to ") + *m_buyer.email : QString());
    m_userName->setText(m_buyer.fullname.value_or(QString()));
    m_orderDate->setText(orderDateText(order.createdAt));
    m_orderNumber->setText(order.orderNumber.value_or(QString()));
    m_itemName->setText(name);
    showPicture(m_picture, product.pictureUrl(), kPictureSize, m_images);
    m_couponRow->setVisible(order.couponCode.has_value());
    m_couponCode->setText(order.couponCode.value_or(QString()));
    m_link->setVisible(order.affiliateLink && isWebUrl(*order.affiliateLink));
}

void ReceiptPopup::copyCouponCode()
{
    // An empty code is treated like a missing one, so the clipboard keeps what it held.
    if (!m_order || !m_order->couponCode || m_order->couponCode->isEmpty()) {
        showBanner(QStringLiteral("Can't copy the coupon code, please close the popup and try again."), MessageType::Error);
        return;
    }
    QGuiApplication::clipboard()->setText(*m_order->couponCode);
    showBanner(QStringLiteral("The coupon code copied!!"), MessageType::Info);
}

void ReceiptPopup::openProductLink()
{
    // The method is public, so it repeats the check that hides the button. An empty m_openUrl must
    // stop here too: calling an empty std::function throws std::bad_function_call.
    if (!m_order || !m_order->affiliateLink || !isWebUrl(*m_order->affiliateLink) || !m_openUrl)
        return;
    LOG_DEBUG(QStringLiteral("Opening affiliate URL for product: ") + *m_order->affiliateLink);
    if (m_openUrl(QUrl(*m_order->affiliateLink)))
        LOG_DEBUG(QStringLiteral("Opened affiliate URL for product: ")
                  + (m_order->product ? m_order->product->name.value_or(QStringLiteral("nil")) : QStringLiteral("nil")));
}

void ReceiptPopup::showProductDetails()
{
    // An order without a product hands over nullopt instead of skipping the call, so the product
    // of an earlier receipt isn't passed off as this one's.
    m_details->setProduct(m_order ? m_order->product : std::nullopt);
    m_details->fillProductInfo();
    // With the receipt as host and a top of 0 the details cover it whole, and its panel is
    // disabled until they are dismissed.
    m_details->present(this, 0);
}

}  // namespace velmora::storeui
