// Velmora: the tray application. Builds the desktop services, hands over to the application delegate,
// and runs the termination steps when the user quits or the session ends.
#include "accountwiring.h"
#include "account/productuserserver.h"
#include "account/socketmanagerchannel.h"
#include "account/usersnapshot.h"
#include "foundation/clock.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "platform/linux/appcastupdatechecker.h"
#include "platform/linux/dbuslaunchersignal.h"
#include "platform/linux/dbuslocalnotifications.h"
#include "platform/linux/dbussingleinstance.h"
#include "platform/linux/gnomedonotdisturb.h"
#include "platform/linux/keychainsecretstore.h"
#include "platform/linux/urlschemehandler.h"
#include "platform/linux/linuxdeviceidentity.h"
#include "platform/linux/xdgloginitems.h"
#include "platform/platformservices.h"
#include "deviceregistration.h"
#include "server/network.h"
#include "server/networkmonitor.h"
#include "server/networkthread.h"
#include "server/opendevicemanager.h"
#include "server/serverservices.h"
#include "server/serversettings.h"
#include "livesyncsetup.h"
#include "teams/serverteammembersbackend.h"
#include "teams/serverteamsbackend.h"
#include "teams/teampointsrecorder.h"
#include "server/besttimeshelper.h"
#include "server/imageloader.h"
#include "teams/teamrequests.h"
#include "ui/teams/teammembersfactory.h"
#include "ui/teams/teamscreens.h"
#include "ui/teams/teamstab.h"
#include "terminationsignals.h"
#include "exitdeadline.h"
#include "database/dbmanager.h"
#include "tracking/activitytracking.h"
#include "tracking/workflowhelper.h"
#include "ui/shell/appdelegate.h"
#include "ui/shell/applicationactions.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/screenfactories.h"
#include "ui/shell/shellports.h"
#include "ui/shell/statusbarcontroller.h"
#include "ui/shell/velmoraapplication.h"
#include "ui/signin/routedoauthcallbacks.h"
#include "ui/signin/signinscreens.h"
#include "ui/signin/signinwindow.h"
#include "account/emailaccountcalls.h"
#include "account/linkedinloginprovider.h"
#include "ui/feedback/feedbackopener.h"
#include "ui/stats/statsscreens.h"
#include "ui/store/storescreen.h"
#include "server/imageloader.h"
#include "server/reachabilitymanager.h"
#include "server/restclient.h"
#include "store/storeservice.h"
#include "mail/emailutils.h"
#include "mail/sesmailer.h"
#include "foundation/logsetup.h"
#include "ui/workflows/workflowsscreen.h"
#include "widgets/activewindowfollowsfocus.h"
#include "widgets/errormessageview.h"
#include "widgets/focusmarkstyle.h"
#include "widgets/onelinefields.h"
#include "widgets/presshandling.h"
#include "ui/profile/accountprofile.h"
#include "ui/profile/profiletab.h"
#include "account/serverprofilerequests.h"
#include "profilewiring.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDBusConnection>
#include <QIcon>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using namespace velmora;

namespace {

// Notices a quit as Qt is asked for it, before the event loop returns.
class QuitNoticer : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
            ExitWatchdog::arm(0);
        return false;
    }
};

// The termination steps, by the exit's deadline.
bool terminate(AppDelegate& delegate, bool displayGone = false)
{
    ExitWatchdog::stepsStarted();
    const bool storedEverything = delegate.applicationWillTerminate(ExitWatchdog::terminationDeadline(), displayGone);
    ExitWatchdog::stepsDone(storedEverything);
    return storedEverything;
}

}  // namespace

int main(int argc, char* argv[])
{
    // First of all: a logout or Ctrl+C while the program starts (seconds on a loaded machine) ends it
    // through the termination steps of what has started by then, not by the signal's default action.
    ExitWatchdog::install();
    TerminationSignals::install();
    VelmoraApplication app(argc, argv);
    // Every quit (the tray's, the onboarding's, the one a signal asks for) starts the exit's deadline.
    QuitNoticer quitNoticer;
    app.installEventFilter(&quitNoticer);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app, [] {
        QApplication::quit();
        // A question of the start sequence waits in a loop of its own.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(
        QIcon::fromTheme(AppDelegate::appId, QIcon(QStringLiteral(":/org.velmora.Velmora.svg"))));
    widgets::installFocusMarks();
    widgets::installPressHandling();
    widgets::installOneLineFields();
    widgets::installMultiLineFields();
    widgets::installActiveWindowFollowsFocus();

    platform::DBusSingleInstance singleInstance;
    if (!singleInstance.claim(AppDelegate::appId)) {
        // A browser starts the program with a sign-in callback: the running instance takes it, no window shows.
        const QStringList urls = QApplication::arguments().mid(1).filter(QRegularExpression(QStringLiteral("^velmora:")));
        for (const QString& url : urls)
            singleInstance.askToOpenUrl(AppDelegate::appId, url);
        if (urls.isEmpty())
            singleInstance.askToShowWindow(AppDelegate::appId);
        return 0;
    }
    platform::UrlSchemeHandler::install(AppDelegate::appId, kCallbackScheme, QCoreApplication::applicationFilePath());
    if (!QDBusConnection::sessionBus().isConnected())
        LOG_WARNING("Velmora: no D-Bus session; notifications and do-not-disturb are off....");

    auto input = platform::createInputMonitor();
    auto workspace = platform::createWorkspace();
    auto accessibility = platform::createAccessibilityPermission(input.get());
    auto virtualDesktops = platform::createVirtualDesktops();
    auto systemTray = platform::createSystemTrayHost();
    platform::DBusLocalNotifications notifications;
    platform::GnomeDoNotDisturb doNotDisturb;
    platform::XdgLoginItems loginItems(platform::XdgLoginItems::defaultLauncherPath());
    platform::DBusLauncherSignal launcherSignal;
    platform::AppcastUpdateChecker updateChecker(UserDefaults::standard());
    platform::KeychainSecretStore secrets;
    platform::LinuxDeviceIdentity deviceIdentity;
    // The statistics screens are made with the master window, before the start sequence runs; what they
    // need of the delegate is looked up when they first need it.
    AppDelegate* started = nullptr;

    // Server access: REST on the network thread, reachability, the device's registration; requests carry
    // the access token the account service keeps in its snapshot.
    const auto userSnapshot = std::make_shared<UserSnapshot>();
    // The team queries read the same token, anew for every request.
    Network::shared().setAccessTokenSource(userSnapshot.get());
    const ScopedObserver teamAnswersOfOneUser =
        Network::shared().clearCacheOnUserStateChanges(NotificationCenter::defaultCenter());
    server::ServerServices serverServices(server::ServerServicesSetup{
        server::NetworkThread::shared(), UserDefaults::standard(), secrets, deviceIdentity, *userSnapshot,
        systemClock(), mainQueue(), NotificationCenter::defaultCenter(), server::createSystemNetworkMonitor()});
    ServerDeviceRegistration deviceRegistration(serverServices.devices());

    // The account service is made before tracking starts, so the first rows already carry the stored user.
    ProductUserServer productServer(serverServices, UserDefaults::standard(), *userSnapshot, *userSnapshot);
    SocketManagerChannel liveChannel(&LiveSync::sharedSocketManager);
    ShellAccountView accountView([&started] { return started ? &started->notificationService() : nullptr; });
    AccountService accountService(AccountService::Services{
        UserDefaults::standard(), systemClock(), mainQueue(), NotificationCenter::defaultCenter(), secrets,
        productServer, liveChannel, accountView,
        [&started] {
            if (started && started->tracking())
                started->tracking()->workflows().performDataMigrationUponFirstLogin();
        },
        server::ServerSettings(UserDefaults::standard()).networkTimerScale(), userSnapshot});
    accountService.loadAccessToken(nullptr);
    // Pictures, too, belong to the sign-in they were asked for. Followed once the service has restored the
    // stored user, whose pictures the cache holds from the last run.
    const ScopedObserver picturesOfOneSignIn = server::ImageLoader::shared().followSignIn(
        [userSnapshot] { return userSnapshot->signInGeneration(); }, NotificationCenter::defaultCenter());
    ShellAccount account(accountService);
    // LinkedIn sign-in: one provider per attempt, its pages in the sign-in window, callbacks through the router.
    LinkedInSettings linkedInSettings(UserDefaults::standard(), &secrets);
    linkedInSettings.load();
    OAuthCallbackRouter oauthRouter;
    SignInWindow signInWindow(QStringLiteral("LinkedIn"));
    // The sign-in window took the focus, which hid the master window; the user comes back to where they were.
    QObject::connect(&signInWindow, &SignInWindow::attemptEnded, &app, [&started] {
        if (started && started->statusBar())
            started->statusBar()->showStatusPopover();
    });
    const auto linkedInProvider = [&]() -> server::Checked<std::shared_ptr<RegistrationProvider>> {
        const auto config = linkedInSettings.config();
        if (!config)
            return server::Checked<std::shared_ptr<RegistrationProvider>>::failure(config.error);
        return server::Checked<std::shared_ptr<RegistrationProvider>>::ok(std::make_shared<LinkedinLoginProvider>(
            LinkedInServices{serverServices.rest(), serverServices.checksumKey(), secrets, oauthRouter, signInWindow,
                             systemClock()},
            *config));
    };
    const EmailAccountCalls emailAccount(serverServices.rest(), UserDefaults::standard(), productServer.utils());
    registerSignInScreens(
        ScreenFactories::shared(),
        SignInServices{accountService, emailAccount, UserDefaults::standard(), systemClock(),
                       NotificationCenter::defaultCenter(),
                       [&devices = serverServices.devices()] { return devices.getOpenDeviceAccessToken(); },
                       [&accountView](bool shown) { shown ? accountView.showLoader() : accountView.hideLoader(); },
                       [&liveChannel] { liveChannel.dropSocket(); },
                       [](const QUrl& url) { QDesktopServices::openUrl(url); }, linkedInProvider,
                       [&linkedInSettings, window = QPointer<SignInWindow>(&signInWindow)](bool shown) {
                           // A window program waits for the click only while the button can be used.
                           if (window)
                               window->setStandbyWanted(shown && linkedInSettings.config()
                                                        && server::ServerSettings(UserDefaults::standard()).baseUrl());
                       },
                       [&linkedInSettings] { return bool(linkedInSettings.config()); }});
    // Feedback goes by mail with the keychain's secret; the one feedback window is made at its first opening.
    EmailUtils::setMailer(std::make_shared<SesMailer>(UserDefaults::standard(), &secrets));
    FeedbackOpener feedback(
        FeedbackServices{UserDefaults::standard(),
                         [&accountService] {
                             const auto& user = accountService.activeUser();
                             return user ? user->email : QString();
                         },
                         {}, {}},
        NotificationCenter::defaultCenter(), [] { return logging::joinDebugLog(); });
    RoutedOAuthCallbacks oauth(oauthRouter);
    registerStatsScreens(
        ScreenFactories::shared(),
        StatsScreenServices{
            [&started] { return started ? started->tracking() : nullptr; },
            []() -> DBManager& { return DBManager::shared(); },
            [&account] { return account.getUserState(); },
            [] { return MasterWindowController::exists() ? MasterWindowController::shared().contentViewController() : nullptr; },
            [&started](StatsLevel level) {
                if (started && started->statusBar())
                    started->statusBar()->updateStatusItemIcon(level);
            },
            [&started] { return started ? started->teamPoints() : nullptr; }, UserDefaults::standard(), systemClock(),
            [&feedback](QWidget* sender) { feedback.sendDebugLog(sender); }});
    // The workflows screen likewise looks the workflow list up once the tracking has started.
    auto installedApplications = platform::createInstalledApplications();
    registerWorkflowsScreen(WorkflowServices{
        []() -> DBManager& { return DBManager::shared(); },
        [&started]() -> WorkflowHelper* {
            return started && started->tracking() ? &started->tracking()->workflows() : nullptr;
        },
        UserDefaults::standard(), systemClock(), WorkflowDialogs::standard(*installedApplications)});

    // The teams tab: the team list and top members over GraphQL, statistics over the live channel, ranked
    // pages and best times over REST; the screens that change teams over REST, asking first in the master
    // window's confirmation popup.
    RankedMembersRequester rankedPages(serverServices.rest(), *userSnapshot, mainQueue());
    server::BestTimesHelper bestTimes(serverServices.rest(), *userSnapshot, *userSnapshot);
    ServerTeamsBackend teamsBackend(ServerTeamsBackend::Services{
        []() -> GraphQLClient& { return Network::shared().graphQLClient(); }, &LiveSync::sharedSocketManager,
        UserDefaults::standard(), rankedPages, bestTimes, server::ImageLoader::shared(),
        [&productServer] { return productServer.isConfigured(); }});
    TeamRequests teamRequests(serverServices.rest(), mainQueue());
    auto master = [] { return MasterWindowController::exists() ? MasterWindowController::shared().contentViewController() : nullptr; };
    TeamScreens teamManagement(TeamScreensServices{
        teamRequests, teamsBackend, UserDefaults::standard(), [&account] { return account.getUserState(); },
        [master] { return master() ? master()->confirmationPopup() : nullptr; }});
    ServerTeamMembersBackend teamMembersBackend([]() -> GraphQLClient& { return Network::shared().graphQLClient(); },
                                                teamRequests);
    teamManagement.setMembersScreenFactory(teamMembersScreenFactory(
        teamMembersBackend, [](const QUrl& url, QSize shown, std::function<void(QImage)> done) {
            server::ImageLoader::shared().load(url, shown, [done = std::move(done)](QImage image, QString) { done(std::move(image)); });
        }));
    registerTeamsScreen(TeamsServices{
        teamsBackend, UserDefaults::standard(), systemClock(), NotificationCenter::defaultCenter(),
        [&account] { return account.getUserState(); },
        [] { return MasterWindowController::exists() ? MasterWindowController::shared().contentViewController() : nullptr; },
        teamManagement, server::ServerSettings(UserDefaults::standard()).networkTimerScale()});

    // The profile tab and its settings menu.
    profile::AccountProfile profileAccount(accountService);
    profile::ServerProfileRequests profileRequests(serverServices, productServer, *userSnapshot, mainQueue());
    const ProfileScreenExtras extras = programProfileExtras(*installedApplications);
    profile::registerProfileScreen(
        ScreenFactories::shared(),
        profile::ProfileScreenServices{profileAccount, profileRequests, NotificationCenter::defaultCenter(), mainQueue(),
                                       secrets, extras.channelConnected, extras.sendProfileViewNotice,
                                       extras.localLifetimeStats, extras.mostActiveTasks, extras.appPathForName,
                                       extras.applicationIcon, extras.loadPicture,
                                       [&accountService, &linkedInProvider] {
                                           // Connecting LinkedIn is the same sign-in as on the registration screen.
                                           if (accountService.isLoginOrRegisterInProgress())
                                               return;
                                           const auto provider = linkedInProvider();
                                           if (provider)
                                               accountService.registerWithProvider(*provider);
                                           else if (auto* banner = widgets::sharedErrorMessageView())
                                               banner->show(provider.error, MessageType::Error, 5);
                                       },
                                       {},
                                       [&linkedInSettings] { return bool(linkedInSettings.config()); }},
        profile::SettingsMenuServices{
            profileAccount, profileRequests, UserDefaults::standard(), UserDefaults::sharedSuite(),
            NotificationCenter::defaultCenter(), loginItems, doNotDisturb, updateChecker,
            [&feedback](QWidget* sender) { feedback.sendDebugLog(sender); },
            [&started](QWidget* sender) {
                if (started)
                    started->applicationActions().showAbout(sender);
            },
            [&started] {
                if (started)
                    started->applicationActions().quit();
            },
            [] { return bool(server::ServerSettings(UserDefaults::standard()).baseUrl()); }});

    // The store tab asks the product server through the store service with the account's token and user.
    store::StoreService storeService(serverServices.rest(), *accountService.snapshot(), *accountService.snapshot(),
                                     [&serverServices] { return serverServices.reachability().reachableFlag(); });
    const StoreScreenServices storeScreenServices{
        storeService,
        [&account] { return account.getUserState(); },
        [&accountService]() -> std::optional<StoreUser> {
            const auto& user = accountService.activeUser();
            if (!user)
                return std::nullopt;
            StoreUser shown{user->id, user->fullname, user->email, std::nullopt, std::nullopt};
            if (user->enterprise)
                shown.companyName = user->enterprise->companyName;
            if (user->profileimage && user->profileimage->formats && user->profileimage->formats->thumbnail)
                shown.thumbnailUrl = user->profileimage->formats->thumbnail->url;
            return shown;
        },
        [&accountService] { accountService.setupCountry(); },
        UserDefaults::standard(),
        systemClock(),
        NotificationCenter::defaultCenter(),
        server::ImageLoader::shared(),
        [](const QUrl& url) { return QDesktopServices::openUrl(url); }};
    registerStoreScreen(ScreenFactories::shared(), storeScreenServices);

    AppDelegate delegate(ShellPlatform{*accessibility, *input, *workspace, notifications, doNotDisturb, loginItems,
                                       launcherSignal, singleInstance, updateChecker, *virtualDesktops,
                                       *systemTray},
                         ShellPorts{account, deviceRegistration, oauth, accountService.snapshot(),
                                    [&accountService, &devices = serverServices.devices()]() -> std::unique_ptr<DataSynchroniser> {
                                        return makeLiveSync(DBManager::shared(), UserDefaults::standard(), accountService, devices);
                                    },
                                    [](DBManager& database) -> std::unique_ptr<TeamPointsSaver> {
                                        return std::make_unique<TeamPointsRecorder>(UserDefaults::standard(), database);
                                    }},
                         systemClock(), UserDefaults::standard());
    started = &delegate;
    // The channel needs a device id: once a registration succeeds, a channel still waiting for one opens.
    serverServices.devices().setRegisteredHandler([] {
        if (VelmoraSocketManager* channel = LiveSync::sharedSocketManager())
            channel->deviceRegistered();
    });
    // After a sleep the channel may be dead without knowing it: a ping at once finds out.
    QObject::connect(workspace.get(), &platform::Workspace::didWake, &app, [] {
        if (VelmoraSocketManager* channel = LiveSync::sharedSocketManager())
            channel->didWake();
    });
    // A termination signal skips what is left of the start; Qt's quit does nothing before the event loop runs.
    if (!TerminationSignals::requested()) {
        if (!delegate.applicationDidFinishLaunching()) {
            logging::flush();
            return 1;
        }
    }
    if (!TerminationSignals::requested()) {
        serverServices.start();
        DBManager::shared().setDeviceServerIdProvider(
            [&devices = serverServices.devices()] { return devices.deviceId(); });
        for (const QString& argument : QApplication::arguments().mid(1))
            delegate.handleGetURL(argument);
        QObject::connect(&singleInstance, &platform::SingleInstance::openUrlRequested, &app,
                         [&delegate](const QString& url) { delegate.handleGetURL(url); });
    }
    // Qt ends the process with status 1 as soon as it sees the display gone; the workspace reports the
    // first notice, its own connection's or Qt's, before that: the termination steps run then (or, when a
    // quit has started them, go on from where they wait), and the program leaves with Qt's status. It leaves at once: tearing down Qt and Xlib over a dead connection
    // while other threads still run is what could fail, and what can be stored is stored by then.
    QObject::connect(workspace.get(), &platform::Workspace::displayLost, &app, [&] {
        ExitWatchdog::arm(1);
        LOG_ERROR("Velmora: the display is gone, running the termination steps....");
        const bool storedEverything = terminate(delegate, true);
        singleInstance.release();
        LOG_INFO(storedEverything ? QStringLiteral("Velmora: everything is stored, ending with status 1....")
                                  : QStringLiteral("Velmora: ending with status 1, the writes named above are lost...."));
        logging::flush();
        std::fflush(nullptr);
        std::_Exit(1);
    });
    const int status = TerminationSignals::requested() ? 0 : app.exec();
    ExitWatchdog::arm(status);
    terminate(delegate);
    singleInstance.release();
    // The services below go in turn as main returns, and a request still in flight would complete into
    // them: the network thread ends first, and what it still had is dropped.
    server::NetworkThread::shared().stop();
    return status;
}
