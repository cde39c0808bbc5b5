#pragma once
#include "foundation/enums.h"
#include "foundation/notificationcenter.h"

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QStackedWidget;

namespace velmora {

class AccountPort;
class BaseViewController;
class ConfirmationPopup;
namespace widgets {
class BackgroundView;
class ErrorMessageView;
class Rainbow;
}  // namespace widgets

// The content of the master window: the mascot, the message banner, every screen in one tab view, the
// row of tab buttons, and the loader with its fade overlay that screens show while a server request runs.
// Screens other than the statistics are made when their tab is first selected, so a program that sits in
// the tray keeps none of them.
class MasterViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int statsTag = 500;
    static constexpr int storeTag = 200;
    static constexpr int teamsTag = 300;
    static constexpr int personalStatsTag = 250;
    static constexpr int profileTag = 150;

    explicit MasterViewController(AccountPort& account, QWidget* parent = nullptr);
    ~MasterViewController() override;

    // The window's title while the tab is shown, "Velmora — Statistics": what a screen reader announces.
    static QString windowTitle(TabIdentifier tab);

    // Registers the registration, sign-in, profile, teams, workflows and store screens (made at their first
    // selection), creates the confirmation popup, and starts observing the account and workflow notifications.
    void loadScreens();

    void addTab(BaseViewController* screen, TabIdentifier tab);
    // A tab whose screen `make` creates when the tab is first selected.
    void addTabOnDemand(TabIdentifier tab, std::function<BaseViewController*()> make);
    // The tab's screen, made now if it was waiting for its first selection; null for a tab without one.
    BaseViewController* screen(TabIdentifier tab);
    TabIdentifier currentTabID() const;
    void selectTab(TabIdentifier tab);
    void changeTab(QAbstractButton* sender);
    // What a click on the tab's button does; a tab without a button is selected with every button off.
    void clickTab(TabIdentifier tab);
    void refreshSelectedTab();
    // A sign-in, a registration or an account's confirmation has finished, or the sign-in screen's Back was
    // pressed: from the sign-in and registration screens the window goes on to the Week tab, however they were
    // reached; any other tab is selected again.
    void showTabAfterSignInScreens();
    void showPersonalStatsTab();
    // The left or right arrow: the neighbouring tab along the tab bar, without wrapping; its button takes the keys.
    void switchToAdjacentTab(bool toLeft);
    void userDidLogout();
    // The mascot follows the Productivity level; absent scores show the low mascot.
    void updateMascotImage(const std::optional<std::map<StatsType, StatsLevel>>& levels);

    // The loader and its overlay together: what a screen shows while a server request runs.
    void showLoader(bool shown);
    // Escape while the loader covers the window for a sign-in that waits in the sign-in window: the sign-in
    // is cancelled. True when it was.
    bool cancelRunningSignIn();
    // Whether Left and Right switch tabs now: not while the screen shown keeps them, nor while the
    // confirmation popup asks (the arrows move between its answers).
    bool arrowsSwitchTabs() const;
    // Escape for the screen shown, before the window: true when it closed a popup of its own.
    bool visibleScreenTookEscape();

    // The content never asks for more than `size` (the window's room on its screen): the screen shown gets
    // the height the mascot, banner and tab buttons leave and the width inside the margins, and one that
    // asks for more scrolls, wraps or shortens inside.
    void limitSize(QSize size);

    QAbstractButton* tabButton(int tag) const;
    const std::vector<QAbstractButton*>& tabIconButtons() const { return m_tabIconButtons; }
    QString mascotImageName() const { return m_mascotImageName; }

    // The screens made so far, by tab.
    std::map<QString, BaseViewController*> viewControllers;
    QMap<QString, QRect> viewControllerSizes;
    widgets::ErrorMessageView* errorMessageView = nullptr;
    QLabel* mascotImageView = nullptr;
    QStackedWidget* tabView = nullptr;
    QWidget* buttonsWrapperView = nullptr;
    widgets::BackgroundView* fadeAnimatedView = nullptr;
    widgets::Rainbow* loaderView = nullptr;
    BaseViewController* registrationScreen = nullptr;
    BaseViewController* profileScreen = nullptr;
    BaseViewController* signInScreen = nullptr;
    BaseViewController* teamsViewController = nullptr;
    QWidget* teamAlertViewController = nullptr;
    // The confirmation popup, when the factory made the program's own.
    ConfirmationPopup* confirmationPopup() const;
    BaseViewController* workflowViewController = nullptr;
    BaseViewController* storeViewController = nullptr;
    bool isShowingLoginView = false;
    BaseViewController* visibleViewController = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void switchAllTabButtonsOff();
    // Keys on the tab bar or in the screen about to be hidden go to the button of the tab `shown`; a screen
    // that starts the keys on a control of its own takes them from there as it shows.
    void keepKeysOnTheTabBar(TabIdentifier shown);
    // Back on the sign-in screen leads to the registration screen with no tab switch: keys in the screen that
    // goes are let go, so that the screen that comes takes them as it would where nothing holds them.
    void letKeysGoIntoTheScreen();
    void setMascotImage(const QString& name);
    void observe(const QString& name, std::function<void()> reaction);
    BaseViewController** namedScreen(TabIdentifier tab);

    AccountPort& m_account;
    std::vector<QAbstractButton*> m_tabIconButtons;
    std::map<TabIdentifier, std::function<BaseViewController*()>> m_screenMakers;
    std::vector<ScopedObserver> m_observers;
    QString m_mascotImageName;
};

}  // namespace velmora
