/*
 * Drives the application picker, the drawn application icons and the question dialogs as a user
 * would, with simulated clicks and keys, and checks what shows and what comes back. The picker
 * tests start from a fixed set of fake applications and read the result as a list of names, so
 * order counts as much as content. Calls that block until the user answers are tested by queuing a
 * zero-delay timer first: it fires inside the dialog's own event loop and answers from there.
 */
#include "platform/fake/fakeinstalledapplications.h"
#include "widgets/applicationicon.h"
#include "widgets/applicationpickerdialog.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::widgets;

namespace {
// The entries are out of alphabetical order, so a list shown in name order proves that the picker
// sorted it. "Web Browser" has "firefox" in its id alone, which lets a search by id be told from
// one by name. Two entries give an icon that can't be found and the others give none.
platform::FakeInstalledApplications fixedApplications()
{
    return platform::FakeInstalledApplications({
        {QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal"), {}, {}, 0},
        {QStringLiteral("org.mozilla.firefox"), QStringLiteral("Web Browser"), {}, QStringLiteral("/nowhere/icon.png"), 0},
        {QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), {}, QStringLiteral("no-such-theme-icon"), 0},
        {QStringLiteral("org.example.Calendar"), QStringLiteral("Calendar"), {}, {}, 0},
        {QStringLiteral("org.example.Maps"), QStringLiteral("Maps"), {}, {}, 0},
    });
}

// Keeps order and duplicates, so comparing the result also checks sorting and that nothing is
// listed twice.
QStringList names(const std::vector<platform::AppIdentity>& apps)
{
    QStringList result;
    for (const auto& app : apps)
        result << app.name;
    return result;
}

// Finds the button by its standard role, because its text changes with the number of choices. The
// picker must contain a button box: the result of the search is used unchecked.
QPushButton* openButton(ApplicationPickerDialog& picker)
{
    return picker.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
}

// Where a user clicks on a row: its check box, or its name.
QPoint clickPoint(QListWidget* list, QListWidgetItem* item, const QString& where)
{
    // The rectangle is in viewport coordinates, so the returned point must be clicked on the
    // list's viewport, not on the list itself.
    const QRect row = list->visualItemRect(item);
    if (where == QStringLiteral("name"))
        return QPoint(row.right() - 20, row.center().y());
    // The style decides where the check box lies, so it gets the row described as the list would
    // draw it. Without the check indicator among the features it would lay out no box, and the
    // icon size and text take part in the same layout.
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = row;
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay
                      | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = list->iconSize();
    option.text = item->text();
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}
}  // namespace

// Holds no state between tests: each one builds its own applications and dialog, with the
// applications declared first so that they outlive the picker.
class PickerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsEveryApplicationByNameWithAnIcon()
    {
        const auto apps = fixedApplications();
        ApplicationPickerDialog picker(apps);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Select Application"));
        QCOMPARE(names(picker.visibleApplications()),
                 QStringList({"Calendar", "Mail", "Maps", "Terminal", "Web Browser"}));
        for (int row = 0; row < picker.list()->count(); ++row)
            QVERIFY(!picker.list()->item(row)->icon().isNull());  // missing icons fall back to ours
    }

    // "MA" finds Mail and Maps whatever the case, and no other name or id here contains those
    // letters in a row. A search of spaces alone counts as no search and leaves all five rows.
    void searchNarrowsByNameOrIdIgnoringCase_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("name") << "MA" << QStringList({"Mail", "Maps"});
        QTest::newRow("id") << "firefox" << QStringList({"Web Browser"});
        QTest::newRow("blank") << "  " << QStringList({"Calendar", "Mail", "Maps", "Terminal", "Web Browser"});
        QTest::newRow("nothing") << "zzz" << QStringList();
    }
    void searchNarrowsByNameOrIdIgnoringCase()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, visible);
        const auto apps = fixedApplications();
        ApplicationPickerDialog picker(apps);
        picker.searchField()->setText(search);
        QCOMPARE(names(picker.visibleApplications()), visible);
    }

    // Terminal is ticked by a click, then hidden by the search "ma" while Maps is ticked by its
    // id. Clearing the search must leave both chosen, and a second click on Terminal must take
    // back that choice alone.
    void choicesSurviveTheSearchAndComeBackTogether()
    {
        const auto apps = fixedApplications();
        ApplicationPickerDialog picker(apps);
        picker.show();
        QVERIFY(!openButton(picker)->isEnabled());

        // This item is used again after the search has been set and cleared, so the test relies on
        // the list keeping its items, not building new ones for each search.
        auto* terminal = picker.list()->findItems(QStringLiteral("Terminal"), Qt::MatchExactly).first();
        QTest::mouseClick(picker.list()->viewport(), Qt::LeftButton, {},
                          picker.list()->visualItemRect(terminal).center());
        QVERIFY(openButton(picker)->isEnabled());
        picker.searchField()->setText(QStringLiteral("ma"));
        picker.setChecked(QStringLiteral("org.example.Maps"), true);
        picker.searchField()->clear();

        const auto chosen = picker.selectedApplications();
        // Maps was ticked last yet comes first: the choice is returned in name order, not in the
        // order of ticking.
        QCOMPARE(names(chosen), QStringList({"Maps", "Terminal"}));
        QCOMPARE(chosen.back().bundleId, QStringLiteral("org.example.Terminal"));

        QTest::mouseClick(picker.list()->viewport(), Qt::LeftButton, {},
                          picker.list()->visualItemRect(terminal).center());
        QCOMPARE(names(picker.selectedApplications()), QStringList{"Maps"});
    }

    void aClickAnywhereOnARowTogglesItOnce_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("check box") << "box";
        QTest::newRow("name") << "name";
        QTest::newRow("space on the current row") << "space";
    }
    // A row toggled twice by one click would end as it began, so the test checks the choice after
    // each action: Mail alone after the first, nothing after the second.
    void aClickAnywhereOnARowTogglesItOnce()
    {
        QFETCH(QString, where);
        const auto apps = fixedApplications();
        ApplicationPickerDialog picker(apps);
        picker.show();
        // The row and its check box need their final places before a click point is worked out
        // from them.
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto* mail = picker.list()->findItems(QStringLiteral("Mail"), Qt::MatchExactly).first();
        auto act = [&] {
            if (where == QStringLiteral("space")) {
                // Space acts on the current row, so Mail is made current first. That step must not
                // tick it by itself, or the key would untick it again.
                picker.list()->setFocus();
                picker.list()->setCurrentItem(mail);
                QTest::keyClick(picker.list(), Qt::Key_Space);
            } else {
                QTest::mouseClick(picker.list()->viewport(), Qt::LeftButton, {}, clickPoint(picker.list(), mail, where));
            }
        };
        act();
        QCOMPARE(names(picker.selectedApplications()), QStringList{"Mail"});
        QCOMPARE(openButton(picker)->text(), QStringLiteral("Open (1)"));
        act();
        QVERIFY(picker.selectedApplications().empty());
        QVERIFY(!openButton(picker)->isEnabled());
        QCOMPARE(openButton(picker)->text(), QStringLiteral("Open"));
    }

    // An application's name of any shape takes one row as tall as the others, on one line, shortened with an
    // ellipsis when the row is too short for it, and the whole name is read by screen readers.
    void aNameOfAnyShapeTakesOneRowLikeTheOthers_data()
    {
        QTest::addColumn<QString>("name");
        QStringList forty;
        for (int i = 1; i <= 40; ++i)
            forty << QStringLiteral("line %1").arg(i);
        QTest::newRow("line breaks") << QStringLiteral("Text\nEditor\r\nPro");
        QTest::newRow("forty lines") << forty.join(QLatin1Char('\n'));
        QTest::newRow("one word of 200 letters") << QString(200, QLatin1Char('W'));
        QTest::newRow("markup") << QStringLiteral("<b>Editor</b> <img src=/x>");
    }
    void aNameOfAnyShapeTakesOneRowLikeTheOthers()
    {
        QFETCH(QString, name);
        const platform::FakeInstalledApplications apps({
            {QStringLiteral("org.example.Editor"), name, {}, {}, 0},
            {QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal"), {}, {}, 0},
        });
        ApplicationPickerDialog picker(apps);
        // The width is set here and checked again at the end, so a name of 200 letters that
        // stretched the dialog would fail.
        picker.resize(420, 480);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QListWidget* list = picker.list();
        QListWidgetItem* odd = nullptr;
        QListWidgetItem* plain = nullptr;
        // The conditional picks which pointer to assign: the row reading exactly "Terminal" goes
        // to plain, any other to odd.
        for (int row = 0; row < list->count(); ++row)
            (list->item(row)->text() == QStringLiteral("Terminal") ? plain : odd) = list->item(row);
        QVERIFY(odd && plain);
        QCOMPARE(list->visualItemRect(odd).height(), list->visualItemRect(plain).height());
        QVERIFY2(!odd->text().contains(QLatin1Char('\n')) && !odd->text().contains(QLatin1Char('\r')), qPrintable(odd->text()));
        // Both sides have runs of white space reduced to one space, so "Text\nEditor\r\nPro"
        // matches a row that reads "Text Editor Pro". A text cut short with an ellipsis would not
        // match, so shortening may happen only in the drawing.
        QCOMPARE(odd->text().simplified(), name.simplified());  // whole for screen readers
        QCOMPARE(picker.width(), 420);
        // The application handed back still has its name exactly as given, line breaks included.
        QCOMPARE(names(picker.visibleApplications()).count(name), 1);
    }

    // A path that can't be loaded and an empty path give the same picture for the same name and
    // id, while another id gives another colour. An icon that does load replaces the disc and the
    // initial.
    void applicationsWithoutAnIconShowTheirInitialOnAColourOfTheirId()
    {
        const QImage mail = applicationImage(QStringLiteral("/nowhere/mail.png"), QStringLiteral("Mail"),
                                             QStringLiteral("org.example.Mail"), 32);
        const QImage maps = applicationImage({}, QStringLiteral("Maps"), QStringLiteral("org.example.Maps"), 32);
        const QPoint discEdge(4, 16);  // inside the disc, clear of the letter
        QCOMPARE(mail.pixelColor(discEdge).rgb(), applicationColor(QStringLiteral("org.example.Mail")).rgb());
        QVERIFY(mail.pixelColor(discEdge) != maps.pixelColor(discEdge));
        QCOMPARE(applicationImage({}, QStringLiteral("Mail"), QStringLiteral("org.example.Mail"), 32), mail);
        int letter = 0;  // white pixels of the initial in the middle
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 24; ++x)
                letter += qGray(mail.pixel(x, y)) > 200;
        QVERIFY(letter > 10);

        QTemporaryDir dir;
        // The file is 16 pixels wide and the picture asked for is 32, so blue at (4, 16) also
        // shows that the icon was enlarged: row 16 lies just below an unscaled one.
        QImage own(16, 16, QImage::Format_ARGB32);
        own.fill(Qt::blue);
        const QString file = dir.filePath(QStringLiteral("own.png"));
        QVERIFY(own.save(file));
        QCOMPARE(applicationImage(file, QStringLiteral("Mail"), QStringLiteral("org.example.Mail"), 32).pixelColor(discEdge),
                 QColor(Qt::blue));
    }

    void selectApplicationsReturnsTheChoiceOrNothing()
    {
        const auto apps = fixedApplications();
        // Queued before the call below, which doesn't return until the picker closes. Mail is
        // ticked before Calendar, and the result is still in name order.
        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<ApplicationPickerDialog*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            picker->setChecked(QStringLiteral("org.example.Mail"), true);
            picker->setChecked(QStringLiteral("org.example.Calendar"), true);
            openButton(*picker)->click();
        });
        const auto chosen = selectApplications(apps);
        QVERIFY(chosen);
        QCOMPARE(names(*chosen), QStringList({"Calendar", "Mail"}));

        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<ApplicationPickerDialog*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            // A row is ticked before the picker is dismissed, to show that cancelling returns no
            // value at all, not the choice made so far.
            picker->setChecked(QStringLiteral("org.example.Mail"), true);
            picker->reject();
        });
        QVERIFY(!selectApplications(apps));
    }

    void aQuestionAnswersWhetherItsStepsAnswerEndedIt_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("the step's") << 0 << true;
        QTest::newRow("the safe") << 1 << false;
    }
    // The same question is put both ways: ask() returns at once and reports through its callback,
    // askAndWait() blocks and returns the answer. Button 0 is the step and button 1 the safe
    // answer, which the text check confirms before the click.
    void aQuestionAnswersWhetherItsStepsAnswerEndedIt()
    {
        QFETCH(int, button);
        QFETCH(bool, answer);
        QWidget window;
        window.show();
        std::optional<bool> result;
        ask({QStringLiteral("Send feedback?"), QStringLiteral("The log is attached."), QStringLiteral("Send Now"),
             QStringLiteral("Cancel")},
            [&](bool step) { result = step; }, &window);
        QVERIFY(!result);  // returns at once
        auto* alert = window.findChild<QMessageBox*>();
        QVERIFY(alert);
        QCOMPARE(alert->windowModality(), Qt::WindowModal);
        QCOMPARE(alert->buttons().at(button)->text(), button == 0 ? QStringLiteral("Send Now") : QStringLiteral("Cancel"));
        alert->buttons().at(button)->click();
        // Runs the event loop until the callback has come, since it need not have run by the time
        // the click returns.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, answer);

        QTimer::singleShot(0, [button] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(alert);
            alert->buttons().at(button)->click();
        });
        QCOMPARE(askAndWait({QStringLiteral("Remove the workflow?"), QString(), QStringLiteral("Yes"), QStringLiteral("No")}),
                 answer);
    }

    // Every question, run modally or over a window, opens with the keys and the default on its safe answer:
    // a Return meant for what asked keeps. The arrows move between the two answers, wherever the platform
    // puts each, and no further.
    void aQuestionOpensOnItsSafeAnswer_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("answer");
        // Each sequence of keys runs for both kinds of question. Focus starts on the safe answer,
        // so "away" has nowhere to go and Return still gives false. A second "toward" stays on the
        // step, where wrapping round would give false.
        for (const bool modal : {true, false}) {
            const char* kind = modal ? "modal" : "over a window";
            QTest::addRow("%s: Return", kind) << modal << QStringList{"Return"} << false;
            QTest::addRow("%s: Enter", kind) << modal << QStringList{"Enter"} << false;
            QTest::addRow("%s: away from the step", kind) << modal << QStringList{"away", "Return"} << false;
            QTest::addRow("%s: to the step", kind) << modal << QStringList{"toward", "Return"} << true;
            QTest::addRow("%s: to the step and on", kind) << modal << QStringList{"toward", "toward", "Return"} << true;
            QTest::addRow("%s: to the step and back", kind) << modal << QStringList{"toward", "away", "Return"} << false;
        }
    }
    void aQuestionOpensOnItsSafeAnswer()
    {
        QFETCH(bool, modal);
        QFETCH(QStringList, keys);
        QFETCH(bool, answer);
        const Question question{QStringLiteral("Delete?"), QString(), QStringLiteral("Delete"), QStringLiteral("Keep")};
        const auto answerByKeys = [keys] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(alert);
            // A failed check returns from this lambda early. In the modal case the box would then
            // stay open and askAndWait() would never return, so the guard dismisses it.
            const auto leftOpen = qScopeGuard([alert] {
                if (alert->isVisible())
                    alert->reject();
            });
            QCOMPARE(alert->defaultButton()->text(), QStringLiteral("Keep"));
            QVERIFY(alert->focusWidget());
            QCOMPARE(qobject_cast<QAbstractButton*>(alert->focusWidget())->text(), QStringLiteral("Keep"));
            QAbstractButton* step = alert->buttons().at(0);
            // Platforms order the buttons differently, so the side is read from their positions.
            // With the step on the left, "toward" is the Left key and "away" the Right key; with
            // it on the right, the two swap.
            const bool stepOnTheLeft = step->x() < alert->defaultButton()->x();
            for (const QString& key : keys) {
                // The focused widget is looked up anew for each key, because an arrow may have
                // moved the focus. Enter is sent as the keypad's key, Return as the main one.
                if (key == "Return" || key == "Enter")
                    QTest::keyClick(alert->focusWidget(), key == "Enter" ? Qt::Key_Enter : Qt::Key_Return,
                                    key == "Enter" ? Qt::KeypadModifier : Qt::NoModifier);
                else
                    QTest::keyClick(alert->focusWidget(), (key == "toward") == stepOnTheLeft ? Qt::Key_Left : Qt::Key_Right);
            }
            QVERIFY(!alert->isVisible());
        };
        std::optional<bool> result;
        QWidget window;
        if (modal) {
            QTimer::singleShot(0, answerByKeys);
            result = askAndWait(question);
        } else {
            window.show();
            ask(question, [&](bool step) { result = step; }, &window);
            // The box over a window doesn't block, so the test waits for it to show before sending
            // keys directly, with no timer.
            QVERIFY(QTest::qWaitForWindowExposed(window.findChild<QMessageBox*>()));
            answerByKeys();
            QTRY_VERIFY(result.has_value());
        }
        QCOMPARE(*result, answer);
    }
};

// Creates the application object that widgets need and runs each test slot, once per row where a
// slot of the same name ending in _data supplies rows. The include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(PickerTest)
#include "picker_test.moc"
