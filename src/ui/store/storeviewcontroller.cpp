/*
 * Runs the store screen: it picks one of three pages from the server settings and the user's
 * state, then fills the store page step by step. Showing that page asks for the wallet; the
 * answer, moved to the main queue, switches to the selected tab, and that schedules the load of
 * the tab's list. m_lastClickedButton decides which tab is the selected one, while the buttons'
 * "selected" property records which one is drawn that way. m_shownUserId ties a wallet answer to
 * its user: an answer asked for under another id is dropped.
 */
#include "ui/store/storeviewcontroller.h"

#include "account/sessionkeys.h"
#include "foundation/constants.h"
#include "foundation/countednoun.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "foundation/velmorautils.h"
#include "server/serverfigures.h"
#include "server/serversettings.h"
#include "store/storeservice.h"
#include "ui/shell/tabdisplay.h"
#include "ui/store/availableproductstab.h"
#include "ui/store/recentpurchasestab.h"
#include "ui/store/storepopup.h"
#include "ui/store/storeviewparts.h"
#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"
#include "widgets/errormessageview.h"
#include "widgets/imageview.h"
#include "widgets/startingkeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::storeui {

namespace {

constexpr TimeInterval kListLoadDelay = 0.1;
constexpr QSize kProfileSize{40, 40};

QLabel* centredText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #DDE;"));
    return label;
}

}  // namespace

QString storeTitle(const QString& companyName, const std::optional<QString>& countryCode)
{
    const QString name = companyName.toUpper() + QStringLiteral(" STORE");
    // The test for a missing code comes first, since the second test and the flag below read its
    // value.
    if (!countryCode || !VelmoraUtils::isCountryCode(*countryCode))
        return name;
    // The code is put in capitals for the flag, so "de" and "DE" give the same title.
    return VelmoraUtils::getFlagEmoji(countryCode->toUpper()) + QLatin1Char(' ') + name;
}

// Members are initialised in the order the class declares them, so m_productButton exists by the
// time m_lastClickedButton copies it, and the products tab starts as the selected one. Widgets
// made here without a parent get one when a layout or a stacked widget takes them in.
StoreViewController::StoreViewController(const StoreScreenServices& services, QWidget* parent)
    : BaseViewController(parent), m_services(services), m_pages(new QStackedWidget(this)), m_storePage(new QWidget),
      m_signedOutPage(new QWidget), m_noServerPage(new QWidget), m_nameField(new widgets::ElidingLabel),
      m_storeName(new widgets::ElidingLabel), m_availablePoints(new QLabel), m_profileImage(new widgets::ImageView),
      m_productButton(new QPushButton(QStringLiteral("Products"))),
      m_recentOrdersButton(new QPushButton(QStringLiteral("Recent purchases"))), m_lastClickedButton(m_productButton),
      m_signInButton(new QPushButton(QStringLiteral("Sign in"))), m_content(new QStackedWidget),
      m_productsTab(new AvailableProductsTab(services)), m_ordersTab(new RecentPurchasesTab(services))
{
    resize(600, 660);  // the master window takes this size; the screen gets what its header and tab bar leave
    widgets::usePlainText({m_nameField, m_storeName});
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_pages);

    // The store page: header, wallet line, tab buttons, content.
    m_profileImage->setFixedSize(kProfileSize);
    m_profileImage->setCircular(true, 1.0);
    QFont title = m_storeName->font();
    title.setPointSize(14);
    title.setBold(true);
    m_storeName->setFont(title);
    m_storeName->setStyleSheet(QStringLiteral("color: white;"));
    m_nameField->setStyleSheet(QStringLiteral("color: #CCD;"));
    m_availablePoints->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_availablePoints->setStyleSheet(QStringLiteral("color: white;"));
    // updateWalletPoints wraps the figure in bold tags, which need rich text.
    m_availablePoints->setTextFormat(Qt::RichText);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 4, 12, 0);
    header->addWidget(m_profileImage);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(m_storeName);
    names->addWidget(m_nameField);
    header->addLayout(names, 1);
    header->addWidget(m_availablePoints);
    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(12, 0, 12, 0);
    for (QPushButton* button : {m_productButton, m_recentOrdersButton}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        tabs->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, button] { segmentAction(button); });
    }
    tabs->addStretch(1);
    m_content->addWidget(m_productsTab);
    m_content->addWidget(m_ordersTab);
    auto* storeLayout = new QVBoxLayout(m_storePage);
    storeLayout->setContentsMargins(0, 0, 0, 0);
    storeLayout->setSpacing(4);
    storeLayout->addLayout(header);
    storeLayout->addLayout(tabs);
    storeLayout->addWidget(m_content, 1);

    auto* signedOutLayout = new QVBoxLayout(m_signedOutPage);
    signedOutLayout->addStretch(1);
    signedOutLayout->addWidget(centredText(QStringLiteral("Sign in to spend your points in the store."), m_signedOutPage));
    signedOutLayout->addWidget(m_signInButton, 0, Qt::AlignHCenter);
    signedOutLayout->addStretch(1);
    m_signInButton->setAutoDefault(true);
    // The button opens no sign-in itself: it posts UserDidLogout and leaves the rest to that
    // notification's observers.
    connect(m_signInButton, &QPushButton::clicked, this,
            [this] { m_services.notifications.post(notifications::UserDidLogout); });

    auto* noServerLayout = new QVBoxLayout(m_noServerPage);
    noServerLayout->addWidget(centredText(server::serverNotSetUpMessage(), m_noServerPage));

    m_pages->addWidget(m_storePage);
    m_pages->addWidget(m_signedOutPage);
    m_pages->addWidget(m_noServerPage);
    // Until the first show event picks a page, the one that tells nothing of a user is current.
    m_pages->setCurrentWidget(m_signedOutPage);

    setSelected(m_productButton, true);
    setSelected(m_recentOrdersButton, false);
    // Both tabs lay their popups on this screen and not on themselves. takeEscape and
    // allowsArrowKeyTabSwitch count on that when they look for the frontmost popup here.
    m_productsTab->setPopupHost(this, kPopupTop);
    m_ordersTab->setPopupHost(this, kPopupTop);

    connect(m_productsTab, &AvailableProductsTab::purchasingChanged, this, &StoreViewController::setPurchasing);
    connect(m_productsTab, &AvailableProductsTab::purchaseCompleted, this,
            [this](const std::optional<store::Wallet>& wallet) {
                // A purchase may bring the new wallet with it. When it does not, the wallet is
                // asked for again, with false so that the list is not loaded a second time.
                if (wallet)
                    setWallet(wallet);
                else
                    loadWallet(false);
            });
    connect(m_productsTab, &AvailableProductsTab::walletUncertain, this, [this] { loadWallet(false); });

    // The handlers use a bare `this`, so their registrations are held in m_observers, a member
    // that goes when the screen does. They are delivered on the main queue because they change
    // widgets.
    auto observe = [this](const QString& name, std::function<void()> handler) {
        m_observers.emplace_back(m_services.notifications,
                                 m_services.notifications.addObserver(name, nullptr, &mainQueue(),
                                                                      [handler](const Notification&) { handler(); }));
    };
    // The lists, receipts, questions and pictures of a sign-in that ended are gone before the next user sees
    // the store.
    observe(notifications::SignInDidChange, [this] {
        clearUserContent();
        forgetScaledPictures();
        // A hidden screen stays cleared and sends nothing here; showEvent picks the page and loads
        // the wallet when it is next shown.
        if (isVisible())
            updateForUserState();
    });
    observe(notifications::UserEnterpriseStateDidChange, [this] { updateForUserState(); });
    observe(notifications::DidLoadCountry, [this] { countryDidLoad(); });
}

StoreViewController::~StoreViewController() = default;

void StoreViewController::showEvent(QShowEvent* event)
{
    BaseViewController::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show made by the program, such as a tab switch, refreshes the store.
    if (!event->spontaneous())
        updateForUserState();
}

void StoreViewController::updateForUserState()
{
    // Tested before anything else, so that without a configured server neither the country lookup
    // nor the wallet request below is reached.
    if (!m_services.service.isConfigured()) {
        clearUserContent();
        m_pages->setCurrentWidget(m_noServerPage);
        return;
    }
    // Noted before setupCountry runs, so that countryDidLoad can compare the code it finds with
    // the one from before. With "DE" noted here and "FR" found later, the selected list is loaded
    // again if the wallet is already in.
    m_userCountry = m_services.defaults.optionalString(sessionkeys::countryCode);
    const bool signedIn = tabDisplayFor(m_services.userState()) == TabDisplay::SignedIn;
    // The user is asked for only in a signed-in state. A signed-in state without a user ends on
    // the signed-out page too.
    const auto user = signedIn ? m_services.user() : std::nullopt;
    if (!user) {
        clearUserContent();
        m_pages->setCurrentWidget(m_signedOutPage);
        // The keyboard starts on the way to sign in, where Return or Space presses it, unless a tab switch
        // left it on the Store button.
        if (widgets::keysAreFreeFor(this))
            widgets::focusIfShown(m_signInButton);
        return;
    }
    // The same user coming back keeps the lists and the wallet on show while they are refreshed;
    // another id clears them. The id is set after the clearing because clearUserContent resets it.
    if (m_shownUserId != user->id) {
        clearUserContent();
        m_shownUserId = user->id;
    }
    m_pages->setCurrentWidget(m_storePage);
    if (m_services.setupCountry)
        m_services.setupCountry();
    updateStoreHeader();
    loadWallet(true);
}

// Brings the screen back to showing nobody. With the id reset, a wallet answer still on its way
// for the old user no longer matches and is dropped, unless the same user is shown again first.
void StoreViewController::clearUserContent()
{
    m_shownUserId.reset();
    setWallet(std::nullopt);
    m_productsTab->clearProducts();
    m_ordersTab->clearRecentOrders();
    m_nameField->clear();
    m_storeName->clear();
    m_storeName->setToolTip(QString());
    m_profileImage->setImage(placeholderPicture(kProfileSize));
    // Lets go of the timer of a list load that was still waiting out its delay for this user.
    m_loadTimer.reset();
}

void StoreViewController::updateStoreHeader()
{
    const auto user = m_services.user();
    if (!user)
        return;
    m_nameField->setText(user->fullname.value_or(QString()));
    // Without a company name the title stays as it was, which is empty after clearUserContent.
    if (user->companyName) {
        m_storeName->setText(storeTitle(*user->companyName, m_services.defaults.optionalString(sessionkeys::countryCode)));
        widgets::setPlainToolTip(m_storeName, user->companyName->toUpper());
    }
    showPicture(m_profileImage, user->thumbnailUrl, kProfileSize, m_services.images);
}

// With thenSwitchTab the answer goes on to show and load the selected tab, as on entering the
// store. Without it only the figures are refreshed and the list is left alone.
void StoreViewController::loadWallet(bool thenSwitchTab)
{
    QPointer<StoreViewController> guard(this);
    // The id as it is now travels with the request, to be compared with the shown one when the
    // answer arrives.
    const std::optional<QString> requestedFor = m_shownUserId;
    // The selected list is asked for once the wallet is in; its loading sign shows from now.
    if (thenSwitchTab) {
        if (productsSelected())
            m_productsTab->showWaiting();
        else
            m_ordersTab->showWaiting();
    }
    m_services.service.loadWallet([guard, requestedFor, thenSwitchTab](std::optional<store::Wallet> wallet, bool success,
                                                                       std::optional<QString> message) {
        // The answer is moved to the main queue before any widget is touched. The guard and the id
        // are tested there, at the moment of use, since the screen may have gone or changed its
        // user in between.
        mainQueue().async([guard, requestedFor, thenSwitchTab, wallet = std::move(wallet), success, message]() {
            // An answer for a user who is no longer shown is dropped.
            if (!guard || guard->m_shownUserId != requestedFor)
                return;
            // The sign-in ended: the store starts afresh for whoever comes next.
            if (store::wasCancelled(success, message))
                return;
            auto* banner = widgets::sharedErrorMessageView();
            // A success that brings no wallet is treated as a failure. The wallet read before, if
            // there is one, stays in place and its figures stay on show.
            if (!success || !wallet) {
                guard->m_walletFailure = message.value_or(store::storetext::kWalletFailed);
                if (banner)
                    banner->show(guard->m_walletFailure, MessageType::Error, widgets::ErrorMessageView::untilReplaced);
                // The list was to be loaded after the wallet: what the tab shows is not fresh.
                if (thenSwitchTab)
                    guard->showSelectedTabNotRefreshed();
                return;
            }
            // The banner is shared, so the message to take back is named by its text;
            // m_walletFailure keeps that text for this purpose.
            if (banner && !guard->m_walletFailure.isEmpty())
                banner->withdraw(guard->m_walletFailure);
            guard->m_walletFailure.clear();
            // The wallet goes in before the switch, so the products tab has it when its list is
            // loaded.
            guard->setWallet(wallet);
            if (thenSwitchTab)
                guard->switchTab();
        });
    });
}

// m_wallet is changed only here, which keeps the screen, the products tab and the wallet line in
// step.
void StoreViewController::setWallet(const std::optional<store::Wallet>& wallet)
{
    m_wallet = wallet;
    m_productsTab->setWallet(wallet);
    updateWalletPoints();
}

void StoreViewController::updateWalletPoints()
{
    // One line serves both tabs, with the points available on the products tab and the points
    // spent on the other, so it is rewritten at each switch.
    const bool products = productsSelected();
    // No wallet read (yet): its figures are unknown.
    const auto points = !m_wallet ? figures::Figure() : products ? m_wallet->availablePoints : m_wallet->spentPoints;
    // A figure of 1 takes the first form, "point available", and 250 the second, "points
    // available".
    const QString noun =
        products ? nounFor(points.whole(), QStringLiteral("point available"), QStringLiteral("points available"))
                 : nounFor(points.whole(), QStringLiteral("total point spent"), QStringLiteral("total points spent"));
    m_availablePoints->setText(QStringLiteral("<b>%1</b> %2").arg(figures::wholeText(points.whole()), noun));
}

void StoreViewController::segmentAction(QPushButton* sender)
{
    // The buttons are disabled during a purchase as well, but this method is public and can be
    // called directly.
    if (m_purchasing)
        return;
    // Must be set before switchTab, which reads it through productsSelected. A click made while
    // the wallet is loading thus also decides which tab the answer opens.
    m_lastClickedButton = sender;
    // Asks the property and not m_lastClickedButton, which the line above has just changed to the
    // sender.
    if (!sender->property("selected").toBool())
        switchTab();
}

// Does not test whether the tab is already on show, so countryDidLoad can use it to load the
// selected list again.
void StoreViewController::switchTab()
{
    if (productsSelected()) {
        setSelected(m_productButton, true);
        setSelected(m_recentOrdersButton, false);
        showAvailableProducts();
    } else {
        setSelected(m_recentOrdersButton, true);
        setSelected(m_productButton, false);
        showRecentOrders();
    }
}

// Leaves buttons, wallet line and page as switchTab would, but schedules no load.
void StoreViewController::showSelectedTabNotRefreshed()
{
    setSelected(m_productButton, productsSelected());
    setSelected(m_recentOrdersButton, !productsSelected());
    updateWalletPoints();
    if (productsSelected()) {
        m_content->setCurrentWidget(m_productsTab);
        m_productsTab->showNotRefreshed();
    } else {
        m_content->setCurrentWidget(m_ordersTab);
        m_ordersTab->showNotRefreshed();
    }
}

void StoreViewController::showAvailableProducts()
{
    updateWalletPoints();
    m_content->setCurrentWidget(m_productsTab);
    scheduleLoad([this] { m_productsTab->loadAllProducts(); });
}

void StoreViewController::showRecentOrders()
{
    updateWalletPoints();
    m_content->setCurrentWidget(m_ordersTab);
    scheduleLoad([this] { m_ordersTab->loadRecentOrders(); });
}

// `load` holds a bare `this`, so the guard is tested before it runs. There is one m_loadTimer for
// both tabs: a newer request takes the place of the one before it.
void StoreViewController::scheduleLoad(std::function<void()> load)
{
    QPointer<StoreViewController> guard(this);
    m_loadTimer = m_services.clock.schedule(kListLoadDelay, false, [guard, load = std::move(load)] {
        if (guard)
            load();
    });
}

void StoreViewController::setSelected(QPushButton* button, bool selected)
{
    // The property is state as well as looks: segmentAction reads it to ignore a click on the tab
    // already shown.
    button->setProperty("selected", selected);
    button->setStyleSheet(selected ? QStringLiteral("color: white; font-weight: bold; border-bottom: 2px solid white;")
                                   : QStringLiteral("color: #AEB4C2;"));
}

void StoreViewController::countryDidLoad()
{
    const auto country = m_services.defaults.optionalString(sessionkeys::countryCode);
    // Without a wallet there is no list to load again, so at most the title changes.
    if (!m_wallet) {
        // The products load once the wallet is in, with this code: it is not new to them then, and the
        // title shows it already.
        if (country != m_userCountry && m_shownUserId)
            updateStoreHeader();
        m_userCountry = country;
        return;
    }
    if (country == m_userCountry) {
        LOG_INFO("User's country is same so nothing to do...");
    } else {
        LOG_INFO("User's country has changed, reloading products...");
        // The title carries the country's flag, and switchTab loads the list of whichever tab is
        // selected.
        updateStoreHeader();
        switchTab();
    }
    // Stored after the comparison; stored earlier, each code would look unchanged.
    m_userCountry = country;
}

// Holds the user on the current tab while a purchase runs. The flag also stops segmentAction and
// the switching by arrow keys.
void StoreViewController::setPurchasing(bool purchasing)
{
    m_purchasing = purchasing;
    m_productButton->setEnabled(!purchasing);
    m_recentOrdersButton->setEnabled(!purchasing);
}

bool StoreViewController::allowsArrowKeyTabSwitch() const
{
    // A popup over the store (the purchase question among them) keeps the arrows for its own answers.
    return !m_purchasing && !StorePopup::frontmostIn(this);
}

bool StoreViewController::takeEscape()
{
    // The popups are laid on this screen.
    StorePopup* popup = StorePopup::frontmostIn(this);
    if (popup)
        popup->escape();
    // True whenever a popup is shown, even if its escape button was disabled and nothing was
    // pressed.
    return popup != nullptr;
}

}  // namespace velmora::storeui
