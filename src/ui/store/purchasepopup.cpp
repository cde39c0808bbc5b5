#include "ui/store/purchasepopup.h"

#include "foundation/constants.h"
#include "foundation/countednoun.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/redact.h"
#include "ui/store/storeviewparts.h"
#include "widgets/answerkeys.h"
#include "widgets/controlhelpers.h"
#include "widgets/flatbutton.h"
#include "widgets/imageview.h"
#include "widgets/readablecolour.h"
#include "widgets/wrappinglabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::storeui {

namespace {

const QString kNotAvailable = QStringLiteral("Not available");
const QString kPointsNotKnown = QStringLiteral("Points not known yet");

// Whether the keys of `widget`'s window are on it or inside it (also while another window is in front).
bool keysInside(const QWidget* widget)
{
    const QWidget* keys = widget->window()->focusWidget();
    return keys && (keys == widget || widget->isAncestorOf(keys));
}

constexpr int longestNameInQuestion = 600;

}  // namespace

PurchasePopup::PurchasePopup(const store::StoreService& service, server::ImageLoader& images, QWidget* parent)
    : StorePopup(parent), m_service(service), m_images(images), m_picture(new widgets::ImageView),
      m_name(productHeading()), m_price(new QLabel), m_details(productDescription()), m_buy(new widgets::FlatButton),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))), m_loader(new QLabel(QStringLiteral("Buying…"))),
      m_outcome(new QLabel),
      m_confirmation(new QFrame(this)), m_question(new widgets::WrappingLabel), m_confirm(new QPushButton(QStringLiteral("Confirm"))),
      m_confirmCancel(new QPushButton(QStringLiteral("Cancel")))
{
    givePictureWay(m_picture, kPictureSize, m_details);
    widgets::usePlainText({m_name, m_price, m_details, m_question, m_outcome});
    m_outcome->setObjectName(QStringLiteral("purchaseOutcome"));
    m_outcome->setWordWrap(true);
    m_outcome->setStyleSheet(QStringLiteral("color: ") + widgets::readableShade(lowValueBarColor(), Qt::white).name());
    m_outcome->hide();
    QFont heading = m_name->font();
    heading.setPointSize(15);
    heading.setBold(true);
    m_name->setFont(heading);
    m_details->setStyleSheet(QStringLiteral("color: #555;"));
    m_buy->setMinimumHeight(32);
    m_loader->setVisible(false);

    auto* layout = panelLayout();
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addWidget(m_name);
    layout->addWidget(m_price);
    layout->addWidget(m_details, 1);
    layout->addWidget(m_loader, 0, Qt::AlignHCenter);
    layout->addWidget(m_outcome);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_buy);
    layout->addLayout(buttons);

    m_confirmation->setObjectName(QStringLiteral("storePopupPanel"));
    auto* confirmLayout = new QVBoxLayout(m_confirmation);
    confirmLayout->setContentsMargins(18, 18, 18, 18);
    confirmLayout->addWidget(m_question);
    auto* confirmButtons = new QHBoxLayout;
    confirmButtons->addWidget(m_confirmCancel);
    confirmButtons->addStretch(1);
    confirmButtons->addWidget(m_confirm);
    confirmLayout->addLayout(confirmButtons);
    m_confirmation->hide();

    setDefaultButton(m_buy);
    setEscapeButton(m_cancel);
    widgets::moveArrowsAmongAnswers({m_cancel, m_buy});
    widgets::moveArrowsAmongAnswers({m_confirmCancel, m_confirm});
    connect(m_buy, &QPushButton::clicked, this, &PurchasePopup::buyClicked);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_busy)
            stopWaiting();
        else
            Q_EMIT cancelRequested();
    });
    connect(m_confirm, &QPushButton::clicked, this, &PurchasePopup::confirmClicked);
    connect(m_confirmCancel, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            showConfirmation(false);
    });
}

bool PurchasePopup::canBuy() const
{
    return m_product && m_product->id && !m_product->id->isEmpty() && m_product->price && m_product->canPurchase == true;
}

void PurchasePopup::fillProductInfo()
{
    if (!m_product)
        return;
    showConfirmation(false);
    m_outcome->hide();
    storeui::fillProductInfo({m_name, m_details, m_price, m_picture}, *m_product, kPictureSize, m_images);
    showBuyButton();
}

void PurchasePopup::setCanPurchase(std::optional<bool> canPurchase)
{
    if (!m_product)
        return;
    m_product->canPurchase = canPurchase;
    if (!canBuy())
        showConfirmation(false);
    showBuyButton();
}

void PurchasePopup::showBuyButton()
{
    QFont font = m_buy->font();
    if (!m_product->price || !m_product->id || m_product->id->isEmpty()) {
        font.setPointSize(12);
        m_buy->setText(kNotAvailable);
        m_buy->setButtonColor(QColor(0xD3, 0xD3, 0xD3));
    } else if (m_product->canPurchase == true) {
        font.setPointSize(14);
        m_buy->setText(QStringLiteral("Buy"));
        m_buy->setButtonColor(highValueBarColor());
    } else if (m_product->canPurchase == false) {
        font.setPointSize(12);
        m_buy->setText(QStringLiteral("Not enough points"));
        m_buy->setButtonColor(QColor(0xD3, 0xD3, 0xD3));
    } else {
        // The user's points are not read (yet): they are not known to fall short.
        font.setPointSize(12);
        m_buy->setText(kPointsNotKnown);
        m_buy->setButtonColor(QColor(0xD3, 0xD3, 0xD3));
    }
    m_buy->setFont(font);
    m_buy->setAccessibleName(m_buy->text());
    enableBuy();
}

bool PurchasePopup::pointsUnknown() const
{
    return m_product && m_product->price && m_product->id && !m_product->id->isEmpty() && !m_product->canPurchase;
}

void PurchasePopup::enableBuy()
{
    // Buy takes the keys and presses only while it can act on them: not while a purchase is on its way, nor
    // while the user's points are not known (a screen reader then says it is unavailable). The keys it held
    // stay in the popup, and come back to it when it can act again.
    const bool enabled = !m_busy && !pointsUnknown();
    if (enabled == m_buy->isEnabled())
        return;
    const QWidget* keys = window()->focusWidget();
    if (!enabled && keys == m_buy)
        setFocus(Qt::OtherFocusReason);
    m_buy->setEnabled(enabled);
    if (enabled && keys == this)
        m_buy->setFocus(Qt::OtherFocusReason);
}

void PurchasePopup::buyClicked()
{
    if (m_busy || !canBuy())
        return;
    // However long the product's name, the question ends with the price, a few lines down at most.
    const QString name = m_question->fontMetrics().elidedText(m_product->name.value_or(QString()), Qt::ElideRight,
                                                              longestNameInQuestion);
    const QString price = counted(*m_product->price, QStringLiteral("Point"), QStringLiteral("Points"));
    m_question->setText(QStringLiteral("Buy %1 for %2?").arg(name, price));
    // A new attempt: what the last one ended in is no longer said.
    m_outcome->hide();
    showConfirmation(true);
}

void PurchasePopup::showConfirmation(bool shown)
{
    // The question stands alone in the popup's place, with its own Cancel and Confirm: the product's
    // panel and its buttons come back when it is answered.
    if (shown) {
        panel()->hide();
        const QSize size(qMin(width() - 80, 440), 140);
        m_confirmation->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
        m_confirmation->show();
        m_confirmation->raise();
        // The safe answer, as in every question of the program: a Return meant for Buy, or pressed once more,
        // spends nothing. Confirm is one Tab away.
        setDefaultButton(m_confirmCancel);
        setEscapeButton(m_confirmCancel);
        m_confirmCancel->setFocus();
    } else {
        const bool keysInQuestion = m_confirmation->isVisible() && keysInside(m_confirmation);
        panel()->show();
        setDefaultButton(m_buy);
        setEscapeButton(m_cancel);
        // Before the question hides: Qt would pass the keys on to whatever follows it.
        if (keysInQuestion)
            giveKeysToBuy();
        m_confirmation->hide();
    }
}

void PurchasePopup::giveKeysToBuy()
{
    // Buy opened the question; while a purchase is on its way it is disabled, and the popup holds the keys.
    if (m_buy->isEnabled())
        m_buy->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void PurchasePopup::confirmClicked()
{
    if (m_busy || !canBuy() || !m_confirmation->isVisible())
        return;
    m_outcome->hide();
    setBusy(true);
    showConfirmation(false);
    QPointer<PurchasePopup> guard(this);
    const int attempt = ++m_attempt;
    m_service.buyProduct(*m_product->id, [guard, attempt](std::optional<store::StoreOrder> order, bool success,
                                                           std::optional<QString> message) {
        mainQueue().async([guard, attempt, order = std::move(order), success, message = std::move(message)]() mutable {
            if (guard)
                guard->finish(attempt, std::move(order), success, std::move(message));
        });
    });
}

void PurchasePopup::setBusy(bool busy)
{
    // The keys the popup held through the wait go to Buy when it ends; anywhere else they stay.
    m_busy = busy;
    m_loader->setVisible(busy);
    enableBuy();
    Q_EMIT busyChanged(busy);
}

void PurchasePopup::stopWaiting()
{
    LOG_INFO("Purchase: the user stopped waiting for the answer...");
    setBusy(false);
    fail(store::storetext::kPurchaseUnconfirmed);
}

void PurchasePopup::finish(int attempt, std::optional<store::StoreOrder> order, bool success,
                           std::optional<QString> message)
{
    const bool late = attempt != m_attempt || !m_busy;
    if (late && !(success && order))
        return;  // the user stopped waiting and was told so; only an order still changes what shows
    if (!late)
        setBusy(false);
    if (store::wasCancelled(success, message))
        return;
    if (success && order) {
        Q_EMIT purchased(*order);
        return;
    }
    LOG_DEBUG(QStringLiteral("Purchase failed - ")
              + redact::redactedText(message.value_or(QStringLiteral("no error, strange"))));
    fail(message.value_or(QStringLiteral("Unable to purchase product, please try again.")));
}

void PurchasePopup::fail(const QString& message)
{
    m_outcome->setText(message);
    m_outcome->show();
    Q_EMIT purchaseFailed(message, message == store::storetext::kPurchaseUnconfirmed);
}

}  // namespace velmora::storeui
