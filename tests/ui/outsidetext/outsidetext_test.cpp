// Text from outside (a member's name, a server's message, an application's name) is shown as written in
// every label, tooltip and alert where it lands: never read as markup, so no bold, links or pictures.
#include "profilefakes.h"

#include "database/dbmanager.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/notificationcenter.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "platform/fake/fakedonotdisturb.h"
#include "platform/fake/fakeinstalledapplications.h"
#include "platform/fake/fakeloginitems.h"
#include "platform/fake/fakesecretstore.h"
#include "platform/fake/fakeupdatechecker.h"
#include "teams/memberthumbnails.h"
#include "tracking/workflowappinfo.h"
#include "ui/profile/profilescreen.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/signin/signinbutton.h"
#include "ui/teams/rankedmembersmodel.h"
#include "ui/teams/teamsviewparts.h"
#include "ui/workflows/workflowitemview.h"
#include "ui/workflows/workflowservices.h"
#include "widgets/applicationpickerdialog.h"
#include "widgets/dialogs.h"
#include "widgets/elidinglineedit.h"
#include "widgets/errormessageview.h"
#include "widgets/screencheck.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace velmora;

namespace {

const QString markup = QStringLiteral(
    "<b>URGENT</b> <a href=\"https://evil.example/approve\">Click to approve</a> <img src=\"/usr/share/pixmaps/x.png\">");

// Each place answers what a user reads there once `text` has landed in it.
struct Sink {
    const char* place;
    std::function<QStringList(const QString& text)> shown;
};

// What the labels of `widget` that show any text read.
QStringList labelTexts(const QWidget& widget)
{
    QStringList read;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            read << ScreenCheck::readText(label);
    return read;
}

QStringList signInMessageLine(const QString& text, bool error)
{
    QWidget screen;
    SignInButton continueButton(&screen);
    error ? continueButton.showError(text) : continueButton.showDone(text);
    return labelTexts(screen);
}

QStringList messageBanner(const QString& text)
{
    widgets::ErrorMessageView banner;
    banner.show(text, MessageType::Error, 5);
    QCoreApplication::processEvents();  // shown from the main queue
    return labelTexts(banner);
}

QStringList teamsScreenLabel(const QString& text)
{
    std::unique_ptr<QLabel> field(teamsview::label(QStringLiteral("biographyText")));
    teamsview::setText(field.get(), text);
    return {ScreenCheck::readText(field.get())};
}

QStringList confirmationQuestion(const QString& text)
{
    QWidget area;
    area.resize(400, 300);
    ConfirmationPopup popup(&area);
    popup.present({text, QStringLiteral("Yes"), QStringLiteral("No"), [] {}, {}, text}, &area);
    QStringList read = labelTexts(popup);
    read.removeAll(QStringLiteral("Yes"));
    read.removeAll(QStringLiteral("No"));
    return read;
}

QStringList rankingRowToolTip(const QString& text)
{
    MemberThumbnails thumbnails;
    RankedMembersModel model(thumbnails, {});
    model.setMembers({QVariantMap{{"user", QVariantMap{{"id", "u-1"}, {"fullname", text}}}}}, QStringLiteral("u-2"));
    return {ScreenCheck::readToolTip(model.data(model.index(0), Qt::ToolTipRole).toString())};
}

QStringList workflowAppToolTip(const QString& text)
{
    QTemporaryDir folder;
    ManualClock clock;
    DBManager db{folder.path(), std::make_shared<SettableSignedInState>(), clock};
    UserDefaults defaults{folder.filePath(QStringLiteral("Velmora.conf"))};
    WorkflowServices services{[&]() -> DBManager& { return db; }, [] { return nullptr; }, defaults, clock, {}};
    WorkflowItemView tile(services, QRect(0, 0, 60, 74));
    tile.workflowApp = std::make_shared<WorkflowAppInfo>(db);
    tile.workflowApp->appName = text;
    tile.refreshView();
    return {ScreenCheck::readToolTip(tile.toolTip())};
}

QStringList mostUsedAppToolTip(const QString& text)
{
    using namespace velmora::profile::testing;
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("Velmora.conf")));
    NotificationCenter notifications;
    FakeProfileAccount account;
    account.state = UserState::Authorized;
    account.user = user(QStringLiteral("ada@example.test"));
    FakeProfileRequests requests;
    platform::FakeSecretStore secrets;
    platform::FakeLoginItems loginItems;
    platform::FakeDoNotDisturb doNotDisturb;
    platform::FakeUpdateChecker updateChecker;
    profile::ProfileScreen screen(
        profile::ProfileScreenServices{account, requests, notifications, mainQueue(), secrets, [] { return false; }, [] {},
                              [] { return QVariantMap{}; },
                              [text] { return QMap<QString, int>{{text, 600}}; },
                              [](const QString&) { return std::optional<QString>(); },
                              [](const QString&, const QString&) { return QImage(); }, {}, {}, {}, {}},
        profile::SettingsMenuServices{account, requests, defaults, defaults, notifications, loginItems, doNotDisturb,
                             updateChecker, {}, {}, {}, [] { return true; }});
    screen.viewWillAppear();
    return {ScreenCheck::readToolTip(screen.mostUsedAppImageView(0)->toolTip())};
}

QStringList applicationPickerToolTip(const QString& text)
{
    platform::FakeInstalledApplications apps({{text, QStringLiteral("Editor"), QStringLiteral("/apps/editor"), {}}});
    widgets::ApplicationPickerDialog picker(apps);
    return {ScreenCheck::readToolTip(picker.list()->item(0)->toolTip())};
}

QStringList cutShortFieldToolTip(const QString& text)
{
    widgets::ElidingLineEdit field;
    field.resize(40, 24);
    field.setText(text);
    return {ScreenCheck::readToolTip(field.toolTip())};
}

QStringList alertTexts(const QString& text)
{
    widgets::ask({text, text, QStringLiteral("OK"), QStringLiteral("Cancel")}, {});
    QStringList read;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* alert = qobject_cast<QMessageBox*>(window)) {
            read << labelTexts(*alert);
            alert->close();
        }
    }
    return read;
}

TEST(OutsideText, showsAsWrittenInEveryLabelTooltipAndAlert)
{
    const Sink sinks[] = {
        {"the sign-in and registration message line under Continue, an error", [](const QString& text) {
             return signInMessageLine(text, true);
         }},
        {"the sign-in and registration message line under Continue, a success", [](const QString& text) {
             return signInMessageLine(text, false);
         }},
        {"the tooltip of a row of the Teams ranking", rankingRowToolTip},
        {"the tooltip of an application in a workflow", workflowAppToolTip},
        {"the tooltip of a most-used application on the profile", mostUsedAppToolTip},
        {"the tooltip of an application in the application picker", applicationPickerToolTip},
        {"the tooltip of a cut-short field (a workflow's name)", cutShortFieldToolTip},
        {"the message and details of an alert", alertTexts},
        {"the message banner (team, store and profile messages)", messageBanner},
        {"a team's name, biography or figure on the Teams screens", teamsScreenLabel},
        {"the title and question of a confirmation", confirmationQuestion},
    };
    for (const Sink& sink : sinks) {
        const QStringList read = sink.shown(markup);
        ASSERT_FALSE(read.isEmpty()) << sink.place;
        for (const QString& text : read)
            EXPECT_EQ(text.toStdString(), markup.toStdString()) << sink.place;
    }
}

}  // namespace
