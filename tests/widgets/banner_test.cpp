/*
 * Drives an error banner through its public calls and reads back the label's text and colour, with
 * a manual clock in place of real time so that messages run out without waiting. Every test
 * function, and every data row, gets a fresh clock and banner from init(). A message isn't
 * expected on the label the moment show() returns: the tests poll with the QTRY_ macros, or let
 * pending work run, before they look. The shared banner at the end is program-wide state that
 * outlives a single test, so the tests that set it also leave it empty.
 */
#include "foundation/constants.h"
#include "foundation/manualclock.h"
#include "platform/fake/fakeaccessibility.h"
#include "testhelpers.h"
#include "widgets/errormessageview.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/readablecolour.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>
#include <thread>

using namespace velmora;
using namespace velmora::widgets;
using namespace velmora::widgets::test;


class BannerTest : public QObject {
    Q_OBJECT

private:
    // Declared before the banner, so that members destroyed in reverse order would also take the
    // banner first and the clock after it.
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<ErrorMessageView> banner;

    QString text() const { return banner->textField()->text(); }
    QColor colour() const { return banner->textField()->palette().color(QPalette::WindowText); }
    // The kind's colour as the banner shows it: in the shade that reads on what lies behind it.
    QColor shown(const QColor& kind) const { return readableShade(kind, banner->palette().color(QPalette::Window)); }

private Q_SLOTS:
    void init()
    {
        clock = std::make_unique<ManualClock>();
        // The clock has to exist by now, since the banner is built on it.
        banner = std::make_unique<ErrorMessageView>(*clock);
    }
    void cleanup()
    {
        // The reverse order of init(): the banner goes while its clock still exists. A test may
        // have reset the banner already; a second reset() does nothing.
        banner.reset();
        clock.reset();
    }

    void showsTheTextInTheColourOfItsKind_data()
    {
        QTest::addColumn<MessageType>("type");
        // Holds the kind's plain colour. The test passes it through shown() before comparing, as
        // the label may carry a lighter or darker shade of it.
        QTest::addColumn<QColor>("expected");
        QTest::newRow("info") << MessageType::Info << highValueBarColor();
        QTest::newRow("warning") << MessageType::Warning << mediumValueBarColor();
        QTest::newRow("error") << MessageType::Error << lowValueBarColor();
    }
    void showsTheTextInTheColourOfItsKind()
    {
        QFETCH(MessageType, type);
        QFETCH(QColor, expected);
        banner->show(QStringLiteral("Team updated successfully."), type, 5);
        QTRY_COMPARE(text(), QStringLiteral("Team updated successfully."));
        // The kind's colour, in a shade that reads on what lies behind the banner.
        QCOMPARE(colour(), shown(expected));
        // shown() works out the expected shade with readableShade(), so equality alone wouldn't
        // notice a shade that is too faint. The contrast is therefore measured on its own.
        QVERIFY(contrastRatio(colour(), banner->palette().color(QPalette::Window)) >= 4.5);
        QVERIFY(banner->permissionButton()->isHidden());
    }

    void messagesShowAsWritten_data()
    {
        // Each row is text that a label reading rich text would swallow or change: a tag pair, a
        // comment that is never closed, a picture reference.
        QTest::addColumn<QString>("message");
        QTest::newRow("bold") << "<b>x</b>";
        QTest::newRow("comment") << "a<!--";
        QTest::newRow("picture") << "<img src=/x>";
    }
    void messagesShowAsWritten()
    {
        QFETCH(QString, message);
        banner->show(message, MessageType::Error, 5);
        QTRY_COMPARE(text(), message);
        // text() gives back what was set whatever the format, so the comparison above isn't
        // enough: a label that detects rich text would draw a bold x and still return "<b>x</b>".
        QCOMPARE(banner->textField()->textFormat(), Qt::PlainText);
    }

    void aLastingFailureStaysUntilItIsWithdrawnOrTheUserMovesOn()
    {
        banner->show(QStringLiteral("Could not connect to the server."), MessageType::Error, ErrorMessageView::untilReplaced);
        QTRY_COMPARE(text(), QStringLiteral("Could not connect to the server."));
        // An hour passes on the clock and the message stays: untilReplaced sets no end by time.
        clock->advance(3600);
        QApplication::processEvents();
        QCOMPARE(text(), QStringLiteral("Could not connect to the server."));
        // withdraw() takes the text to be taken back. This one names a message that isn't showing;
        // the next call names the one that is.
        banner->withdraw(QStringLiteral("Failed to load products, please try again."));
        banner->withdraw(QStringLiteral("Could not connect to the server."));
        QTRY_COMPARE(text(), QString());

        // Leaving the screen clears a lasting message, never a timed one.
        banner->show(QStringLiteral("Could not connect to the server."), MessageType::Error, ErrorMessageView::untilReplaced);
        banner->clearLasting();
        QTRY_COMPARE(text(), QString());
        // A timed message outlasts both clearLasting() and the withdrawal of some other text, and
        // then still ends by its own time: 5.1 seconds are past its 5.
        banner->show(QStringLiteral("Team updated successfully."), MessageType::Info, 5);
        banner->clearLasting();
        banner->withdraw(QStringLiteral("Could not connect to the server."));
        QApplication::processEvents();
        QCOMPARE(text(), QStringLiteral("Team updated successfully."));
        clock->advance(5.1);
        QTRY_COMPARE(text(), QString());
    }

    void aLongMessageWrapsAtTheBannersWidth()
    {
        banner->resize(460, 60);
        // The banner's own show(), which takes a message, hides QWidget::show(). The cast reaches
        // the one that puts the widget on the display.
        static_cast<QWidget*>(banner.get())->show();
        banner->show(QStringLiteral("Failed. The Internet connection appears to be offline."), MessageType::Error, 5);
        QTRY_COMPARE(text(), QStringLiteral("Failed. The Internet connection appears to be offline."));
        QApplication::processEvents();
        // The label gets the banner's 460 pixels less 8 on either side, 444, with 4 pixels of
        // tolerance: at least 440.
        QVERIFY(banner->textField()->width() >= 460 - 2 * 8 - 4);
        // Fonts differ between machines, so whether the text fits in one line is measured here and
        // not assumed.
        const int needed = banner->textField()->fontMetrics().horizontalAdvance(text());
        if (needed < banner->textField()->width())  // it fits in one line, so it must show in one
            QVERIFY(banner->textField()->heightForWidth(banner->textField()->width())
                    < 2 * banner->textField()->fontMetrics().height());
    }

    // A server's message of any size (one word of 200 letters, 40 lines) never asks for more width than the
    // banner is given, and takes at most the banner's lines; it stays whole for screen readers.
    void aMessageLongerThanTheBannerIsShortenedToItsLines_data()
    {
        QTest::addColumn<QString>("message");
        QStringList lines;
        for (int line = 1; line <= 40; ++line)
            lines << QStringLiteral("Line %1 of what the server said.").arg(line);
        // A word with no space gives word wrapping nowhere to break, so this row presses on the
        // width; the 40 lines press on the height.
        QTest::newRow("one long word") << QString(200, QLatin1Char('W'));
        QTest::newRow("40 lines") << lines.join(QLatin1Char('\n'));
    }
    void aMessageLongerThanTheBannerIsShortenedToItsLines()
    {
        QFETCH(QString, message);
        banner->resize(460, 60);
        static_cast<QWidget*>(banner.get())->show();
        banner->show(message, MessageType::Error, ErrorMessageView::untilReplaced);
        QTRY_COMPARE(text(), message);
        // A layout takes the minimum size hint as the least it may give, so a hint above 460 would
        // push the window wider.
        QVERIFY2(banner->minimumSizeHint().width() <= 460, qPrintable(QString::number(banner->minimumSizeHint().width())));
        const QLabel* field = banner->textField();
        // Measured at the label's inner width of 444 pixels: no higher than maximumLines lines,
        // with 2 pixels of tolerance.
        QVERIFY(field->heightForWidth(460 - 2 * 8) <= ErrorMessageView::maximumLines * field->fontMetrics().lineSpacing() + 2);
        QCOMPARE(field->accessibleName(), message);
    }

    void clearsItselfAfterTheGivenSeconds()
    {
        banner->show(QStringLiteral("Saved."), MessageType::Info, 5);
        QTRY_COMPARE(text(), QStringLiteral("Saved."));
        // Just short of the 5 seconds. Pending work runs before the check, so that a clear that
        // came too early would be seen. The 0.2 seconds below make 5.1.
        clock->advance(4.9);
        drainMainQueue();
        QCOMPARE(text(), QStringLiteral("Saved."));
        clock->advance(0.2);
        QTRY_COMPARE(text(), QString());
        QCOMPARE(colour(), shown(highValueBarColor()));  // the colour stays until the next message
    }

    void aLaterMessageReplacesTheTextAndRestartsTheTime()
    {
        banner->show(QStringLiteral("First"), MessageType::Info, 5);
        drainMainQueue();
        clock->advance(2.0);
        banner->show(QStringLiteral("Second"), MessageType::Error, 5);
        QTRY_COMPARE(text(), QStringLiteral("Second"));
        QCOMPARE(colour(), shown(lowValueBarColor()));
        // 2.0 + 3.5 = 5.5 seconds after the first message but only 3.5 after the second, so a
        // timer left over from the first would clear the wrong text here. Another 1.6 bring the
        // second to 5.1.
        clock->advance(3.5);  // past the first message's end
        drainMainQueue();
        QCOMPARE(text(), QStringLiteral("Second"));
        clock->advance(1.6);
        QTRY_COMPARE(text(), QString());
    }

    void anEmptyMessageChangesNothing()
    {
        banner->show(QStringLiteral("Kept"), MessageType::Warning, 5);
        drainMainQueue();
        clock->advance(1.0);
        // Text, colour and running time all stay those of the first message: 1.0 + 4.1 = 5.1
        // seconds end its 5, and the 60 given here count for nothing.
        banner->show(QString(), MessageType::Error, 60);
        drainMainQueue();
        QCOMPARE(text(), QStringLiteral("Kept"));
        QCOMPARE(colour(), shown(mediumValueBarColor()));
        clock->advance(4.1);
        QTRY_COMPARE(text(), QString());
    }

    void aNegativeTimeOtherThanMinusOneClearsAtOnce()
    {
        banner->show(QStringLiteral("Gone soon"), MessageType::Info, -7);
        drainMainQueue();
        // No time passes; the clock only gets its turn to fire what is already due.
        clock->advance(0.0);
        QTRY_COMPARE(text(), QString());
        QVERIFY(banner->permissionButton()->isHidden());
    }

    void minusOneShowsThePermissionButtonUntilTheNextMessage()
    {
        banner->show(QStringLiteral("System permissions missing - Configure."), MessageType::Error, -1);
        QTRY_VERIFY(!banner->permissionButton()->isHidden());
        // With -1 the text given isn't shown: the button appears and the label stays empty.
        QCOMPARE(text(), QString());
        clock->advance(3600.0);
        drainMainQueue();
        QVERIFY(!banner->permissionButton()->isHidden());

        banner->show(QStringLiteral("Welcome back"), MessageType::Info, 5);
        QTRY_VERIFY(banner->permissionButton()->isHidden());
        QCOMPARE(text(), QStringLiteral("Welcome back"));
        QCOMPARE(colour(), shown(highValueBarColor()));
        // Exactly 5 seconds are enough, so the end itself counts as run out.
        clock->advance(5.0);
        QTRY_COMPARE(text(), QString());
    }

    void clearHidesThePermissionButton()
    {
        banner->show(QStringLiteral("missing"), MessageType::Error, -1);
        QTRY_VERIFY(!banner->permissionButton()->isHidden());
        banner->clear();
        QTRY_VERIFY(banner->permissionButton()->isHidden());
        // Clearing leaves no timer behind that could fire on a later message.
        QCOMPARE(clock->pendingTimers(), 0);
    }

    void thePermissionButtonOpensTheSettingsOnlyWhenRefused()
    {
        platform::FakeAccessibility permission;
        permission.setTrusted(false);
        banner->setAccessibilityPermission(&permission);
        banner->permissionButton()->click();
        QCOMPARE(permission.openSettingsCount(), 1);
        permission.setTrusted(true);
        banner->permissionButton()->click();
        QCOMPARE(permission.openSettingsCount(), 1);
        // The permission is a local of this function, while the banner lives on until cleanup(),
        // so the banner must let go of it before the function ends.
        banner->setAccessibilityPermission(nullptr);
        banner->permissionButton()->click();  // without the service: nothing, no crash
    }

    void messagesFromOtherThreadsArriveInOrder()
    {
        std::thread worker([view = banner.get()] {
            view->show(QStringLiteral("one"), MessageType::Info, 5);
            view->show(QStringLiteral("two"), MessageType::Error, 5);
        });
        // Both calls have returned before the main thread looks, so what is left standing in the
        // end must be the later message, in text and in colour.
        worker.join();
        QTRY_COMPARE(text(), QStringLiteral("two"));
        QCOMPARE(colour(), shown(lowValueBarColor()));
    }

    void theSharedBannerIsEmptyOnceItsViewIsGone()
    {
        // Holds only if no earlier test left a shared banner set.
        QCOMPARE(sharedErrorMessageView(), nullptr);
        setSharedErrorMessageView(banner.get());
        QCOMPARE(sharedErrorMessageView(), banner.get());
        // Destroying the view is enough to empty the shared pointer; nobody has to set it to null.
        banner.reset();
        QCOMPARE(sharedErrorMessageView(), nullptr);
    }

    void aMessageOfTheStartWaitsForTheBannerIsShownOnceAndCanBeTakenBack()
    {
        const QString message = QStringLiteral("Velmora can't write its database, so your history is not being kept.");
        showWhenBannerExists(message, MessageType::Error, 3600);  // before any window exists
        setSharedErrorMessageView(banner.get());
        QTRY_COMPARE(text(), message);
        banner->clear();
        QTRY_COMPARE(text(), QString());
        // Taking the banner away and setting it again stands for a window that is rebuilt. The
        // kept message was used up the first time.
        setSharedErrorMessageView(nullptr);
        setSharedErrorMessageView(banner.get());  // a window made again tells nothing again
        // That nothing appears can't be polled for, so 50 ms of real time go by in which a
        // repeated message could still arrive.
        QTest::qWait(50);
        QCOMPARE(text(), QString());

        showWhenBannerExists(message, MessageType::Error, 3600);  // the banner exists: shown at once
        QTRY_COMPARE(text(), message);
        withdrawFromBanner(QStringLiteral("another message"));
        QTest::qWait(50);
        QCOMPARE(text(), message);
        withdrawFromBanner(message);
        QTRY_COMPARE(text(), QString());
        setSharedErrorMessageView(nullptr);
    }
};

QTEST_MAIN(BannerTest)
#include "banner_test.moc"
