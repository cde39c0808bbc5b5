// The confirmation popup: each showing runs only its own steps, its background takes every click over the
// caller's area and what it covers takes no keys, it opens on its safe answer, and the keyboard focus goes
// back where it was.
#include "ui/shell/confirmationpopup.h"
#include "support/buttonkeys.h"
#include "widgets/presshandling.h"
#include "widgets/screencheck.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;

namespace {

// Shows `window` taking the keys.
bool showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// The leave question, asked by a button that had the keys; `answer` says how it was answered.
struct LeaveAskedByAButton {
    QWidget window;
    QPushButton* opener = new QPushButton("Leave Beta", &window);
    ConfirmationPopup* popup = nullptr;
    QString answer = "open";

    LeaveAskedByAButton()
    {
        window.resize(400, 300);
        (new QVBoxLayout(&window))->addWidget(opener);
        popup = new ConfirmationPopup(&window);
    }
    bool ask()
    {
        if (!showActive(window))
            return false;
        opener->setFocus();
        popup->present({"Are you sure you want to leave this team?", "Leave team", "Keep team",
                        [this] { answer = "confirmed"; }, [this] { answer = "kept"; }});
        return true;
    }
};

}  // namespace

class ConfirmationPopupTest : public QObject {
    Q_OBJECT

private slots:
    // Return presses the focused button, as in the program.
    void initTestCase() { widgets::installPressHandling(testsupport::deliberatePresses()); }

    void eachShowingRunsOnlyItsOwnSteps()
    {
        QWidget window;
        auto* popup = new ConfirmationPopup(&window);
        QStringList steps;
        popup->present({"Are you sure giving out admin role to Ben Example from the team?", "Promote to Admin", "Cancel",
                        [&] { steps << "promote"; }, [&] { steps << "members cancel"; }});
        QCOMPARE(popup->cancelButton()->text(), QStringLiteral("Cancel"));
        popup->cancelButton()->click();
        QVERIFY(!popup->isShowing());

        popup->present({"Are you sure you want to leave this team?", "Leave team", "Keep team", [&] { steps << "leave"; }});
        QCOMPARE(popup->message(), QStringLiteral("Are you sure you want to leave this team?"));
        QCOMPARE(popup->confirmButton()->text(), QStringLiteral("Leave team"));
        QCOMPARE(popup->cancelButton()->text(), QStringLiteral("Keep team"));
        popup->cancelButton()->click();
        QVERIFY(!popup->isShowing());
        popup->confirmButton()->click();  // a stray click after closing does nothing either

        popup->present({"Delete?", "Delete team", "Keep team", [&] { steps << "delete"; }});
        popup->present({"Make public?", "Make Public", "Cancel", [&] { steps << "public"; }});
        popup->confirmButton()->click();
        popup->present({"Remove?", "Delete member", "Keep member", [&] { steps << "remove"; }});
        popup->dismiss();
        QCOMPARE(steps, (QStringList{"members cancel", "public"}));
    }

    void namesFromTheServerShowAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << "<b>x</b>";
        QTest::newRow("comment") << "a<!--";
        QTest::newRow("picture") << "<img src=/x>";
        QTest::newRow("hiding the warning") << "Ben <b>admin rights</b> for this week?<!--";
    }
    void namesFromTheServerShowAsWritten()
    {
        QFETCH(QString, name);
        QWidget window;
        auto* popup = new ConfirmationPopup(&window);
        const QString message = "Make " + name + " the team owner? You will no longer be owner.";
        popup->present({message, "Make owner", "Cancel", [] {}, {}, name});
        QStringList read;
        for (const QLabel* label : popup->findChildren<QLabel*>())
            read << ScreenCheck::readText(label);
        QVERIFY2(read.contains(message), qPrintable(read.join(" | ")));
        QVERIFY2(read.contains(name), qPrintable(read.join(" | ")));
    }

    // A name of any length or shape goes into the question on one line, shortened with an ellipsis to the
    // message's width: the words around it always show, and the whole question is in the tooltip and read
    // by screen readers.
    void aNameInTheQuestionShowsOnOneLineAndTheQuestionWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shortened");
        QStringList lines;
        for (int i = 1; i <= 40; ++i)
            lines << QStringLiteral("line %1").arg(i);
        QTest::newRow("a short name") << QStringLiteral("Ben Example") << false;
        QTest::newRow("one word of 200 letters") << QString(200, QLatin1Char('W')) << true;
        QTest::newRow("forty lines") << lines.join(QLatin1Char('\n')) << true;
        QTest::newRow("three lines") << QStringLiteral("Ada\nLovelace\nByron") << false;
        QTest::newRow("markup") << QStringLiteral("<b>Ben</b> <a href=\"https://example.test\">approve</a>") << false;
    }
    void aNameInTheQuestionShowsOnOneLineAndTheQuestionWhole()
    {
        QFETCH(QString, name);
        QFETCH(bool, shortened);
        QWidget window;
        window.resize(480, 360);
        auto* popup = new ConfirmationPopup(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString question = QStringLiteral("Are you sure you want to remove %1 from the team?");
        popup->present({question, "Delete member", "Keep member", [] {}, {}, {}, name});
        const QString whole = question.arg(name);
        const QString shown = popup->message();
        QVERIFY2(shown.startsWith(QStringLiteral("Are you sure you want to remove "))
                     && shown.endsWith(QStringLiteral(" from the team?")) && !shown.contains(QLatin1Char('\n')),
                 qPrintable(shown));
        QCOMPARE(shown.contains(QChar(0x2026)), shortened);
        auto* message = popup->findChild<QLabel*>(QStringLiteral("AlertMessage"));
        QVERIFY(message);
        QCOMPARE(message->accessibleName(), whole);
        // When the question shows otherwise than written (the name set apart from the words around it), the
        // tooltip shows it whole, or as much as a tooltip shows.
        const QString tip = ScreenCheck::readToolTip(message->toolTip());
        QVERIFY2(shown != question.arg(QChar(0x2068) + name + QChar(0x2069)) ? tip == whole || (tip.endsWith(QChar(0x2026)) && whole.startsWith(tip.chopped(1)))
                                : tip.isEmpty(),
                 qPrintable(tip));
        QTRY_VERIFY(message->height() >= message->heightForWidth(message->width()));
        QVERIFY(message->heightForWidth(message->width()) <= 4 * message->fontMetrics().lineSpacing());
        const QStringList faults = ScreenCheck::faults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void itsBackgroundTakesEveryClickOverTheCallersArea()
    {
        QWidget window;
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        auto* header = new QPushButton("header", &window);
        auto* area = new QWidget(&window);
        layout->addWidget(header);
        layout->addWidget(area);
        auto* underneath = new QPushButton("Settings", area);
        underneath->setGeometry(10, 10, 120, 30);
        auto* popup = new ConfirmationPopup(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicks(underneath, &QPushButton::clicked);
        const QPoint onButton = underneath->mapTo(&window, underneath->rect().center());

        popup->present({"Are you sure?", "Leave team", "Keep team", [] {}}, area);
        QCOMPARE(popup->geometry(), QRect(area->mapTo(&window, QPoint(0, 0)), area->size()));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onButton);
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, onButton);
        QCOMPARE(clicks.count(), 0);

        window.resize(500, 400);
        QTRY_COMPARE(popup->geometry(), QRect(area->mapTo(&window, QPoint(0, 0)), area->size()));

        popup->cancelButton()->click();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, underneath->mapTo(&window, underneath->rect().center()));
        QCOMPARE(clicks.count(), 1);
    }

    // Another tab over the asking screen, or the whole window hidden: the question goes, cancelled, and
    // neither comes back with the screen nor can be confirmed later.
    void itGoesCancelledWithTheScreenThatAsked_data()
    {
        QTest::addColumn<bool>("wholeWindow");
        QTest::newRow("another tab") << false;
        QTest::newRow("window hidden") << true;
    }
    void itGoesCancelledWithTheScreenThatAsked()
    {
        QFETCH(bool, wholeWindow);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tabs = new QStackedWidget(&window);
        auto* screen = new QWidget;
        auto* area = new QWidget(screen);
        (new QVBoxLayout(screen))->addWidget(area);
        tabs->addWidget(screen);
        tabs->addWidget(new QWidget);
        layout->addWidget(tabs);
        auto* popup = new ConfirmationPopup(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList steps;
        popup->present({"Are you sure you want to leave this team?", "Leave team", "Keep team", [&] { steps << "leave"; },
                        [&] { steps << "cancel"; }},
                       area);
        QVERIFY(popup->isVisible());
        if (wholeWindow)
            window.hide();
        else
            tabs->setCurrentIndex(1);
        QCOMPARE(steps, QStringList{"cancel"});
        window.show();
        tabs->setCurrentIndex(0);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!popup->isVisible());
        popup->confirmButton()->click();
        QCOMPARE(steps, QStringList{"cancel"});
    }

    void escapeCancels()
    {
        QWidget window;
        auto* popup = new ConfirmationPopup(&window);
        int cancelled = 0;
        popup->present({"Make public?", "Make Public", "Cancel", [] { QFAIL("confirmed"); }, [&] { ++cancelled; }});
        QTest::keyClick(popup, Qt::Key_Escape);
        QCOMPARE(cancelled, 1);
        QVERIFY(!popup->isShowing());
    }

    // The keys as the program's users press them, the application-wide Return included: the question opens
    // with them on its cancel button, so one more Return keeps; confirming takes a Tab first; Escape cancels;
    // the repeats of a held key answer nothing.
    void keysAnswerOnlyAsMeant_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Return") << QStringList{"Return"} << "kept";
        QTest::newRow("Enter") << QStringList{"Enter"} << "kept";
        QTest::newRow("Space") << QStringList{"Space"} << "kept";
        QTest::newRow("Escape") << QStringList{"Escape"} << "kept";
        QTest::newRow("held Escape") << QStringList{"held Escape"} << "open";
        QTest::newRow("held Return") << QStringList{"held Return"} << "open";
        QTest::newRow("Tab, Return") << QStringList{"Tab", "Return"} << "confirmed";
        QTest::newRow("Tab, Escape") << QStringList{"Tab", "Escape"} << "kept";
    }
    void keysAnswerOnlyAsMeant()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, outcome);
        LeaveAskedByAButton asked;
        QVERIFY(asked.ask());
        static const QMap<QString, Qt::Key> named{{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter},
                                                   {"Space", Qt::Key_Space},   {"Escape", Qt::Key_Escape},
                                                   {"Tab", Qt::Key_Tab}};
        for (const QString& key : keys) {
            const bool held = key.startsWith("held ");
            const Qt::Key code = named.value(held ? key.mid(5) : key);
            if (held) {  // only the repeats reach the question: the first press went elsewhere
                for (int i = 0; i < 3; ++i) {
                    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(), true);
                    QApplication::sendEvent(QApplication::focusWidget(), &press);
                }
            } else {
                QTest::keyClick(QApplication::focusWidget(), code);
            }
        }
        QCOMPARE(asked.answer, outcome);
        QCOMPARE(asked.popup->isShowing(), outcome == "open");
        if (outcome != "open")
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(asked.opener));
    }

    // A click on the shade, or a double-click, keeps the keys on the answer that had them: Return still keeps.
    void clicksOnItsShadeKeepTheKeysOnItsAnswer_data()
    {
        QTest::addColumn<bool>("twice");
        QTest::newRow("a click") << false;
        QTest::newRow("a double-click") << true;
    }
    void clicksOnItsShadeKeepTheKeysOnItsAnswer()
    {
        QFETCH(bool, twice);
        LeaveAskedByAButton asked;
        QVERIFY(asked.ask());
        ConfirmationPopup* popup = asked.popup;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(popup->cancelButton()));
        const QPoint shade = popup->mapTo(&asked.window, QPoint(4, 4));
        if (twice)
            QTest::mouseDClick(asked.window.windowHandle(), Qt::LeftButton, {}, shade);
        else
            QTest::mouseClick(asked.window.windowHandle(), Qt::LeftButton, {}, shade);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(popup->cancelButton()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(asked.answer, QStringLiteral("kept"));
    }

    // While the question shows, Tab goes round its buttons and what lies outside the area it covers, never
    // into the area; answered, the area is as it was, a control its owner disabled still disabled.
    void whatItCoversTakesNoKeys()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tabBar = new QPushButton("Stats", &window);
        auto* area = new QWidget(&window);
        auto* areaLayout = new QVBoxLayout(area);
        auto* remove = new QPushButton("Remove", area);
        auto* deleteTeam = new QPushButton("Delete team", area);
        auto* disabledByOwner = new QPushButton("Save", area);
        disabledByOwner->setEnabled(false);
        areaLayout->addWidget(remove);
        areaLayout->addWidget(deleteTeam);
        areaLayout->addWidget(disabledByOwner);
        layout->addWidget(area);
        layout->addWidget(tabBar);
        auto* popup = new ConfirmationPopup(&window);
        QVERIFY(showActive(window));
        remove->setFocus();

        popup->present({"Remove?", "Delete member", "Keep member", [] {}}, area);
        QSet<QWidget*> reached;
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.insert(QApplication::focusWidget());
        }
        QCOMPARE(reached, (QSet<QWidget*>{popup->cancelButton(), popup->confirmButton(), tabBar}));

        QTest::keyClick(popup, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(remove));
        QVERIFY(area->isEnabled());
        QVERIFY(deleteTeam->isEnabled());
        QVERIFY(!disabledByOwner->isEnabled());
        QTest::keyClick(remove, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(deleteTeam));
    }

    void answeringHandsTheFocusBackBeforeItsStepRuns()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        auto* next = new QPushButton("Next screen", &window);
        layout->addWidget(field);
        layout->addWidget(next);
        auto* popup = new ConfirmationPopup(&window);
        QVERIFY(showActive(window));
        field->setFocus();

        popup->present({"Remove?", "Delete member", "Keep member", [] {}});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(popup->cancelButton()));
        QTest::keyClick(popup->cancelButton(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));

        // A step that moves the focus on keeps it there.
        popup->present({"Remove?", "Delete member", "Keep member", [next] { next->setFocus(); }});
        popup->confirmButton()->click();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(next));
    }
};

QTEST_MAIN(ConfirmationPopupTest)
#include "confirmationpopup_test.moc"
