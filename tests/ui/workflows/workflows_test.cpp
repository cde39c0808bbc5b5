// The workflows screen on a real database file, offscreen: the limit of five applications, renaming,
// deleting a workflow, and moving an application between workflows as the tracker then finds it.
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/notificationcenter.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "platform/installedapplications.h"
#include "tracking/workflowhelper.h"
#include "ui/workflows/workflownamewrapperview.h"
#include "ui/workflows/workflowviewcontroller.h"
#include "widgets/backgroundview.h"
#include "widgets/elidinglineedit.h"
#include "widgets/screencheck.h"

#include "support/focusmark.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QScrollArea>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <deque>

using namespace velmora;

namespace {

platform::AppIdentity app(int n)
{
    platform::AppIdentity a;
    a.bundleId = QStringLiteral("org.example.App%1").arg(n);
    a.name = QStringLiteral("App %1").arg(n);
    a.path = QStringLiteral("/usr/share/applications/%1.desktop").arg(a.bundleId);
    return a;
}

std::vector<platform::AppIdentity> apps(const QList<int>& numbers)
{
    std::vector<platform::AppIdentity> result;
    for (int n : numbers)
        result.push_back(app(n));
    return result;
}

class NoApplications final : public platform::InstalledApplications {
public:
    std::vector<platform::AppIdentity> list() const override { return {}; }
    std::optional<platform::AppIdentity> applicationAt(const QString&) const override { return std::nullopt; }
};

// Answers the question that shows by Return on what holds its keys; a question left open is cancelled.
void answerTheQuestionByReturn()
{
    QWidget* question = QApplication::activeModalWidget();
    QVERIFY(question);
    const auto leftOpen = qScopeGuard([question] {
        if (question->isVisible())
            question->close();
    });
    QVERIFY(question->focusWidget());
    QTest::keyClick(question->focusWidget(), Qt::Key_Return);
}

QStringList appIds(const WorkflowInfo& workflow)
{
    QStringList ids;
    for (const auto& a : workflow.workflowApps)
        ids << a->appID.value_or(QString());
    return ids;
}

// One screen on its own database file, with the dialogs answered by the test, or with the program's own
// questions.
struct Fixture {
    QTemporaryDir folder;
    ManualClock clock{1'800'000'000};
    std::shared_ptr<SettableSignedInState> signedIn = std::make_shared<SettableSignedInState>();
    DBManager db{folder.path(), signedIn, clock};
    UserDefaults defaults{folder.filePath(QStringLiteral("Velmora.conf"))};
    WorkflowHelper helper{db, defaults, clock, mainQueue()};
    std::deque<std::vector<platform::AppIdentity>> choices;
    QStringList alerts;  // "message: informative"
    bool confirmAnswer = true;
    std::unique_ptr<WorkflowViewController> screen;

    explicit Fixture(bool programQuestions = false)
    {
        WorkflowDialogs dialogs;
        dialogs.chooseApplications = [this](QWidget*) -> std::optional<std::vector<platform::AppIdentity>> {
            if (choices.empty())
                return std::nullopt;
            auto next = choices.front();
            choices.pop_front();
            return next;
        };
        dialogs.showAlert = [this](const QString& m, const QString& i, QWidget*) { alerts << m + ": " + i; };
        dialogs.confirm = [this](const QString&, const QString&, QWidget*) { return confirmAnswer; };
        if (programQuestions) {
            static NoApplications none;
            dialogs.confirm = WorkflowDialogs::standard(none).confirm;
        }
        screen = std::make_unique<WorkflowViewController>(WorkflowServices{[this]() -> DBManager& { return db; }, [this] { return &helper; }, defaults, clock, dialogs});
        screen->resize(700, 600);
        screen->show();
        screen->screenDidAppear();
    }

    WorkflowCollectionViewItem* card(int index) { return screen->cards().at(size_t(index)); }
    WorkflowItemView* plusTile(int index)
    {
        auto& tiles = card(index)->itemViews;
        auto found = tiles.find(WorkflowCollectionViewItem::addNewKey);
        return found == tiles.end() ? nullptr : found->second;
    }
    // Chooses `chosen` in the picker opened by the plus tile of card `index`.
    void choose(int index, const QList<int>& chosen)
    {
        choices.push_back(apps(chosen));
        WorkflowItemView* tile = plusTile(index);
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    }
    // Lets the writes handed to the database queue land, and the ids they hand to the main thread arrive.
    void landWrites()
    {
        db.sharedDatabaseQueue().inDatabase([](Connection&) {});
        QCoreApplication::processEvents();
    }
    // The workflows as a fresh load from the file sees them, once the writes handed over have landed.
    std::vector<WorkflowPtr> stored()
    {
        landWrites();
        return WorkflowInfo::getAllWorkflows(db);
    }
};

}  // namespace

class WorkflowsTest : public QObject {
    Q_OBJECT
private slots:
    void limitOfFiveApplications_data();
    void limitOfFiveApplications();
    void renameWorkflow_data();
    void renameWorkflow();
    void newWorkflowTakesTheNameTypedOnTheLastCard();
    void aLongNameIsCutAtItsEndWithTheWholeNameAsTooltip();
    void deleteWorkflow();
    void applicationMovedBetweenWorkflowsIsFoundInItsNewOne();
    void cardsFollowTheListReloadedForAnotherUserState();
    void aNameBeingTypedStaysThroughAReloadAndIsSaved();
    void panelsAndDone();
    void keyboardAndScreenReaderBuildAWorkflow();
    void thePlusTileShowsTheFocus();
    void keyboardRemovesAnApplicationAndDeletesAWorkflow();
};

void WorkflowsTest::limitOfFiveApplications_data()
{
    QTest::addColumn<QList<int>>("first");   // chosen on the "New Flow" card
    QTest::addColumn<QList<int>>("second");  // then chosen on the first card, when any
    QTest::addColumn<QStringList>("expectedApps");
    QTest::addColumn<QStringList>("expectedAlerts");

    auto ids = [](const QList<int>& numbers) {
        QStringList result;
        for (int n : numbers)
            result << app(n).bundleId;
        return result;
    };
    QTest::newRow("3 then 3") << QList<int>{1, 2, 3} << QList<int>{4, 5, 6} << ids({1, 2, 3})
                              << QStringList{"Error: Maximum 2 apps can be added to the workflow."};
    QTest::newRow("6 at once") << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{} << QStringList{}
                               << QStringList{"Error: Maximum 5 apps can be added to a workflow."};
    QTest::newRow("exactly 5 on the last card") << QList<int>{1, 2, 3, 4, 5} << QList<int>{} << ids({1, 2, 3, 4, 5})
                                                << QStringList{};
    QTest::newRow("a duplicate is skipped") << QList<int>{1, 2, 3} << QList<int>{4, 1} << ids({1, 2, 3, 4})
                                            << QStringList{"Info: This app is already in your workflow 😊."};
    QTest::newRow("the same app twice in one choice") << QList<int>{1, 1, 2} << QList<int>{} << ids({1, 2})
                                                      << QStringList{"Info: This app is already in your workflow 😊."};
    QTest::newRow("a duplicate counts before it is skipped")
        << QList<int>{1, 2, 3, 4} << QList<int>{5, 1} << ids({1, 2, 3, 4})
        << QStringList{"Error: Maximum 1 app can be added to the workflow."};
}

void WorkflowsTest::limitOfFiveApplications()
{
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(QStringList, expectedApps);
    QFETCH(QStringList, expectedAlerts);

    Fixture f;
    QCOMPARE(f.screen->cards().size(), size_t(1));
    f.choose(0, first);
    if (!second.isEmpty())
        f.choose(0, second);

    QCOMPARE(f.alerts, expectedAlerts);
    const auto stored = f.stored();
    if (expectedApps.isEmpty()) {
        QVERIFY(stored.empty());
        QCOMPARE(f.screen->userWorkflows().size(), size_t(0));
        return;
    }
    QCOMPARE(stored.size(), size_t(1));
    QCOMPARE(appIds(*stored[0]), expectedApps);
    QCOMPARE(*stored[0]->workflowType, WorkflowInfo::UserType);
    QCOMPARE(*stored[0]->workflowName, QStringLiteral("New Flow"));
    QCOMPARE(appIds(*f.screen->userWorkflows().at(0)), expectedApps);

    // The chain: one tile per application, the last at the bottom, and a plus tile only below five.
    WorkflowCollectionViewItem* card = f.card(0);
    const auto tiles = card->tilesInOrder();
    const bool full = expectedApps.size() == 5;
    QCOMPARE(tiles.size(), size_t(expectedApps.size() + (full ? 0 : 1)));
    QCOMPARE(tiles.front()->size(), QSize(60, 65));
    QCOMPARE(tiles.front()->wfItemLevel, WorkflowItemLevel::Top);
    QCOMPARE(tiles.back()->wfItemLevel, WorkflowItemLevel::Bottom);
    QCOMPARE(tiles.back()->isPlusTile(), !full);
    for (size_t i = 1; i < tiles.size(); ++i)
        QCOMPARE(tiles[i]->y(), tiles[i - 1]->geometry().bottom() + 1);
    QCOMPARE(f.plusTile(0) == nullptr, full);
    // A workflow with applications lets the user start another one.
    QCOMPARE(f.screen->cards().size(), size_t(2));
    QCOMPARE(f.card(1)->nameTextField()->text(), QStringLiteral("New Flow"));
}

void WorkflowsTest::renameWorkflow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expectedName");
    QTest::newRow("a new name") << QStringLiteral("Deep Work") << QStringLiteral("Deep Work");
    QTest::newRow("an emptied name") << QString() << QStringLiteral("Add Name");
}

void WorkflowsTest::renameWorkflow()
{
    QFETCH(QString, typed);
    QFETCH(QString, expectedName);

    Fixture f;
    f.choose(0, {1});
    QLineEdit* field = f.card(0)->nameTextField();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("Add Name"));
    QCOMPARE(field->selectedText(), QStringLiteral("Add Name"));  // typing replaces it
    QTest::keyClicks(field, typed);
    QVERIFY(f.screen->isEditingAnyWorkflowName);
    QVERIFY(!f.screen->allowsArrowKeyTabSwitch());
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!f.screen->isEditingAnyWorkflowName);
    QVERIFY(f.screen->allowsArrowKeyTabSwitch());

    const auto stored = f.stored();
    QCOMPARE(stored.size(), size_t(1));
    QCOMPARE(*stored[0]->workflowName, expectedName);
    QCOMPARE(*stored[0]->workflowType, WorkflowInfo::UserType);
    QCOMPARE(appIds(*stored[0]), QStringList{app(1).bundleId});
}

void WorkflowsTest::newWorkflowTakesTheNameTypedOnTheLastCard()
{
    Fixture f;
    QLineEdit* field = f.card(0)->nameTextField();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Writing"));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(f.stored().empty());  // nothing stored before applications are added

    f.choose(0, {1, 2});
    const auto stored = f.stored();
    QCOMPARE(stored.size(), size_t(1));
    QCOMPARE(*stored[0]->workflowName, QStringLiteral("Writing"));
}

void WorkflowsTest::aLongNameIsCutAtItsEndWithTheWholeNameAsTooltip()
{
    Fixture f;
    f.choose(0, {1});
    auto* field = qobject_cast<widgets::ElidingLineEdit*>(f.card(0)->nameTextField());
    QVERIFY(field);
    const QString longName = QStringLiteral("Quarterly report writing with spreadsheets and mail");
    field->setText(longName);
    QVERIFY(field->isElided());
    QCOMPARE(ScreenCheck::readToolTip(field->toolTip()), longName);

    field->setText(QStringLiteral("Mail"));
    QVERIFY(!field->isElided());
    QVERIFY(field->toolTip().isEmpty());
}

void WorkflowsTest::deleteWorkflow()
{
    Fixture f;
    f.choose(0, {1, 2});
    f.choose(1, {3});
    QCOMPARE(f.screen->userWorkflows().size(), size_t(2));

    f.confirmAnswer = false;
    f.card(0)->deleteWorkflowButtonClicked();
    QCOMPARE(f.stored().size(), size_t(2));

    f.confirmAnswer = true;
    f.card(0)->deleteWorkflowButtonClicked();
    QCOMPARE(f.screen->userWorkflows().size(), size_t(1));
    QCOMPARE(f.screen->cards().size(), size_t(2));
    QCOMPARE(f.card(0)->workflowItem->workflowApps.size(), size_t(1));

    // The deleted workflow's applications belong to no workflow any more, in memory or on file.
    for (const int n : {1, 2}) {
        QVERIFY(!f.helper.findWorkflow(app(n).bundleId).first);
        for (const auto& workflow : f.stored())
            QVERIFY(!appIds(*workflow).contains(app(n).bundleId));
    }
    f.landWrites();
    WorkflowHelper nextStart(f.db, f.defaults, f.clock, mainQueue());
    QVERIFY(!nextStart.findWorkflow(app(1).bundleId).first);

    // A workflow started now holds only what is added to it.
    f.choose(1, {4});
    const auto stored = f.stored();
    QCOMPARE(stored.size(), size_t(2));
    QCOMPARE(appIds(*stored[1]), QStringList{app(4).bundleId});
}

void WorkflowsTest::applicationMovedBetweenWorkflowsIsFoundInItsNewOne()
{
    Fixture f;
    f.choose(0, {1, 2});
    f.choose(1, {3});
    const WorkflowPtr first = f.screen->userWorkflows().at(0);
    const WorkflowPtr second = f.screen->userWorkflows().at(1);
    QCOMPARE(f.helper.findWorkflow(app(1).bundleId).first, first);

    WorkflowItemView* tile = f.card(0)->itemViews.at(app(1).bundleId);
    tile->deleteButton()->click();
    f.choose(1, {1});

    QCOMPARE(appIds(*first), QStringList{app(2).bundleId});
    QCOMPARE(appIds(*second), (QStringList{app(3).bundleId, app(1).bundleId}));
    f.landWrites();
    auto [found, foundApp] = f.helper.findWorkflow(app(1).bundleId);
    QCOMPARE(found, second);
    QVERIFY(foundApp);
    QCOMPARE(*foundApp->workflowID, second->id);

    // And so by the tracker of the next start, which loads the list from the file.
    WorkflowHelper nextStart(f.db, f.defaults, f.clock, mainQueue());
    auto [reloaded, reloadedApp] = nextStart.findWorkflow(app(1).bundleId);
    QVERIFY(reloaded);
    QCOMPARE(reloaded->id, second->id);

    // Removing the last application of a workflow removes the workflow.
    f.card(0)->itemViews.at(app(2).bundleId)->deleteButton()->click();
    QCOMPARE(f.screen->userWorkflows().size(), size_t(1));
    QCOMPARE(f.stored().size(), size_t(1));
}

void WorkflowsTest::cardsFollowTheListReloadedForAnotherUserState()
{
    Fixture f;
    f.choose(0, {1});
    f.choose(1, {2});
    // As the tracker does on a sign-in or sign-out: new objects in the list.
    f.landWrites();
    f.helper.reloadWorkflows();
    NotificationCenter::defaultCenter().post(notifications::UserStateDidChange);
    QTRY_COMPARE(f.card(0)->workflowItem, f.helper.getWorkflows().at(0));

    f.card(0)->deleteWorkflowButtonClicked();
    QVERIFY(!f.helper.findWorkflow(app(1).bundleId).first);
    f.card(0)->itemViews.at(app(2).bundleId)->deleteButton()->click();
    QVERIFY(!f.helper.findWorkflow(app(2).bundleId).first);
    QVERIFY(f.helper.getWorkflows().empty());
    QVERIFY(f.stored().empty());
}

// The list reloaded while a name is being typed (the start's look for a stored user, a sign-in): the name
// stays as typed on its workflow's card, and is saved when the typing ends.
void WorkflowsTest::aNameBeingTypedStaysThroughAReloadAndIsSaved()
{
    Fixture f;
    f.choose(0, {1});
    f.landWrites();
    QLineEdit* field = f.card(0)->nameTextField();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Draft"));

    f.helper.reloadWorkflows();
    NotificationCenter::defaultCenter().post(notifications::UserStateDidChange);
    QTRY_COMPARE(f.card(0)->workflowItem, f.helper.getWorkflows().at(0));
    QCOMPARE(field->text(), QStringLiteral("Draft"));
    QTest::keyClicks(field, QStringLiteral("ing"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(*f.stored().at(0)->workflowName, QStringLiteral("Drafting"));
    QCOMPARE(*f.helper.getWorkflows().at(0)->workflowName, QStringLiteral("Drafting"));
}

void WorkflowsTest::panelsAndDone()
{
    // A signed-out user who has signed in on this computer before gets no "New Flow" card.
    {
        Fixture f;
        f.defaults.setValue(WorkflowHelper::HaveAnyUserLoggedInKey, true);
        f.screen->hide();
        f.screen->show();
        f.screen->screenDidAppear();
        QCOMPARE(f.screen->cards().size(), size_t(0));
        QVERIFY(!f.screen->noWorkFlowBackgroundView()->isHidden());
        QCOMPARE(f.screen->noWorkflowLabel()->text(), QStringLiteral("Sign in to access your workflows."));
    }

    Fixture f;
    QVERIFY(!f.screen->noWorkFlowBackgroundView()->isHidden());
    QVERIFY(f.screen->doneButtonBackgroundView()->isHidden());
    f.choose(0, {1});
    QVERIFY(f.screen->noWorkFlowBackgroundView()->isHidden());
    QVERIFY(!f.screen->doneButtonBackgroundView()->isHidden());

    int posts = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(notifications::UserDidDoneWorkflow, nullptr,
                                                                       nullptr, [&](const auto&) { ++posts; });
    f.screen->backButton()->click();
    QCOMPARE(posts, 1);
    QVERIFY(!f.defaults.boolean(WorkflowViewController::doneButtonTriggeredKey));
    f.screen->doneButton()->click();
    QCOMPARE(posts, 2);
    QVERIFY(f.defaults.boolean(WorkflowViewController::doneButtonTriggeredKey));
    NotificationCenter::defaultCenter().removeObserver(token);

    f.choose(0, {2});
    QVERIFY(f.screen->doneButtonBackgroundView()->isHidden());
}

namespace {

// The widgets Tab stops on, from `start` until the chain comes back to it.
QList<QWidget*> tabStops(QWidget* start)
{
    QList<QWidget*> stops;
    start->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == start || stops.contains(now))
            break;
        stops << now;
    }
    return stops;
}

bool inAccessibleTree(QAccessibleInterface* root, QObject* object, int depth = 0)
{
    if (!root || depth > 30)
        return false;
    if (root->object() == object)
        return true;
    for (int i = 0; i < root->childCount(); ++i) {
        if (inAccessibleTree(root->child(i), object, depth + 1))
            return true;
    }
    return false;
}

}  // namespace

void WorkflowsTest::keyboardAndScreenReaderBuildAWorkflow()
{
    Fixture f;
    f.screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.screen.get()));

    // Tab reaches the plus tile, and stops only on what a screen reader can name.
    const QList<QWidget*> stops = tabStops(f.screen->backButton());
    QVERIFY(stops.contains(f.plusTile(0)));
    for (QWidget* stop : stops) {
        QVERIFY2(!qobject_cast<QScrollArea*>(stop), "the area holding the cards takes the focus");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(stop);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(), stop->metaObject()->className());
    }

    // A screen reader finds it as a button it can press.
    WorkflowItemView* plus = f.plusTile(0);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(plus);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Add applications"));
    QVERIFY(inAccessibleTree(QAccessible::queryAccessibleInterface(f.screen.get()), plus));
    QVERIFY(accessible->actionInterface());
    QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // Return opens the picker; the keys stay on the card's next plus tile, where Space opens it again.
    f.choices.push_back(apps({1}));
    plus->setFocus(Qt::TabFocusReason);
    QTest::keyClick(plus, Qt::Key_Return);
    QVERIFY(f.choices.empty());
    QCOMPARE(appIds(*f.stored().at(0)), QStringList{app(1).bundleId});
    QVERIFY(f.plusTile(0));
    QVERIFY(f.plusTile(0)->hasFocus());
    f.choices.push_back(apps({2}));
    QTest::keyClick(f.plusTile(0), Qt::Key_Space);
    QVERIFY(f.choices.empty());
    QCOMPARE(appIds(*f.stored().at(0)), (QStringList{app(1).bundleId, app(2).bundleId}));

    // The screen reader's press does the same on the card that starts the next workflow.
    QVERIFY(f.plusTile(1));
    f.choices.push_back(apps({3}));
    QAccessible::queryAccessibleInterface(f.plusTile(1))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QVERIFY(f.choices.empty());
    QCOMPARE(f.stored().size(), size_t(2));
}

void WorkflowsTest::keyboardRemovesAnApplicationAndDeletesAWorkflow()
{
    Fixture f(true);
    f.screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.screen.get()));
    f.choose(0, {1, 2});
    WorkflowCollectionViewItem* card = f.card(0);

    // Down the card: its name, its delete button, each application, the plus tile.
    auto* deleteWorkflow = card->nameWrapperView()->deleteWorkflowButton();
    const auto tiles = card->tilesInOrder();
    const QList<QWidget*> stops = tabStops(card->nameTextField());
    const QList<QWidget*> down{deleteWorkflow, tiles[0], tiles[1], tiles[2]};
    QCOMPARE(stops.mid(0, 4), down);
    QCOMPARE(QAccessible::queryAccessibleInterface(tiles[0])->text(QAccessible::Name), QStringLiteral("App 1"));

    // An application's tile shows the focus and its delete button; Delete removes it, the keys go on at
    // the card's plus tile.
    tiles[0]->setFocus(Qt::TabFocusReason);
    QVERIFY(tiles[0]->deleteButton()->isVisible());
    const QString fault = testsupport::focusMarkFault(tiles[0]);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QTest::keyClick(tiles[0], Qt::Key_Delete);
    QCOMPARE(appIds(*f.stored().at(0)), QStringList{app(2).bundleId});
    QVERIFY(f.plusTile(0)->hasFocus());

    // The delete button shows while the name has the keys; Tab reaches it and Space deletes the workflow.
    card->nameTextField()->setFocus(Qt::TabFocusReason);
    QVERIFY(deleteWorkflow->isVisible());
    QTest::keyClick(card->nameTextField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(deleteWorkflow));
    // "Confirm Delete" opens on No: the key pressed once more, as a quick double press does, keeps the
    // workflow; Yes is one arrow away.
    QTimer::singleShot(0, answerTheQuestionByReturn);
    QTest::keyClick(deleteWorkflow, Qt::Key_Space);
    QCOMPARE(f.stored().size(), size_t(1));
    QTimer::singleShot(0, [] {
        auto* question = QApplication::activeModalWidget();
        QVERIFY(question && question->focusWidget());
        const auto answers = question->findChildren<QAbstractButton*>();
        const auto yes = std::find_if(answers.begin(), answers.end(), [](auto* a) { return a->text() == "Yes"; });
        QVERIFY(yes != answers.end());
        QTest::keyClick(question->focusWidget(), (*yes)->x() < question->focusWidget()->x() ? Qt::Key_Left : Qt::Key_Right);
        answerTheQuestionByReturn();
    });
    QTest::keyClick(deleteWorkflow, Qt::Key_Space);
    QVERIFY(f.stored().empty());
}

void WorkflowsTest::thePlusTileShowsTheFocus()
{
    Fixture f;
    f.screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.screen.get()));
    const QString fault = testsupport::focusMarkFault(f.plusTile(0));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(WorkflowsTest)
#include "workflows_test.moc"
