/*
 * Exercises two small shell windows through their public widgets and checks what the user would
 * read on them. The about window is built by its controller from temporary settings and a clock
 * moved by hand. The info popover is one shared object, so both popover tests work on the same
 * instance and have to leave it closed.
 */
#include "foundation/manualclock.h"
#include "foundation/version.h"
#include "shelltestsupport.h"
#include "ui/shell/aboutwindow.h"
#include "ui/shell/infopopover.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace velmora;

class SmallWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void aboutShowsVersionBuildAndTheYearItWasFirstOpened()
    {
        test::TemporaryDefaults defaults;
        // With the privacy address set and no terms address, the two buttons must end up in
        // opposite states.
        defaults.defaults->setValue(AboutWindow::privacyPolicyUrlKey, "https://legal.example/privacy-policy/1");
        ManualClock clock(QDateTime(QDate(2031, 5, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
        AboutWindowController controller(*defaults.defaults, clock);
        AboutWindow* window = controller.window();
        QCOMPARE(window->versionString->text(), QStringLiteral("Version %1 (%2)").arg(appVersion(), buildNumber()));
        QCOMPARE(window->copyrightString->text(), QStringLiteral("© 2031 Velmora"));
        QVERIFY(window->privacyButton->isEnabled());
        QVERIFY(!window->termsButton->isEnabled());
        // 400 days after 1 May 2031 is 4 June 2032, so a year read afresh would show 2032. The
        // controller has to hand back the same window with 2031 still on it.
        clock.advance(400 * 86400.0);
        QCOMPARE(controller.window(), window);
        QCOMPARE(window->copyrightString->text(), QStringLiteral("© 2031 Velmora"));
    }

    void infoPopoverButtonsReportTheirTag()
    {
        auto& popover = InfoPopover::shared();
        popover.addButton("No", 0);
        popover.addButton("Yes", 1);
        std::vector<bool> answers;
        QPushButton anchor("i");
        anchor.show();
        popover.showPopover("Focus: how long you stay with one workflow.", &anchor, [&](bool answer) { answers.push_back(answer); });
        QVERIFY(popover.isVisible());
        QCOMPARE(popover.infoTextField->text(), QStringLiteral("Focus: how long you stay with one workflow."));
        popover.popoverButtonClicked(1);
        QVERIFY(!popover.isVisible());
        popover.showPopover("again", &anchor, [&](bool answer) { answers.push_back(answer); });
        // Showing it while it is already shown closes it, yet takes over the new text and
        // callback. The click on 0 then reaches this callback, which turns false into true; the
        // "again" callback would have added false.
        popover.showPopover("replaced while shown", &anchor, [&](bool answer) { answers.push_back(!answer); });
        QVERIFY(!popover.isVisible());
        QCOMPARE(popover.infoTextField->text(), QStringLiteral("replaced while shown"));
        popover.popoverButtonClicked(0);
        QCOMPARE(answers, (std::vector<bool>{true, true}));
    }

    void infoPopoverIsDarkFitsItsTextAndMovesToAnotherInfoButton()
    {
        auto& popover = InfoPopover::shared();
        QWidget window;
        window.resize(400, 200);
        auto* first = new QPushButton("?", &window);
        auto* second = new QPushButton("?", &window);
        first->setGeometry(40, 20, 20, 20);
        second->setGeometry(300, 20, 20, 20);
        InfoPopover::markAsInfoButton(second);
        int secondClicks = 0;
        QObject::connect(second, &QPushButton::clicked, [&] {
            ++secondClicks;
            popover.showPopover("Second.", second, [](bool) {});
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        popover.showPopover("Short.", first, [](bool) {});
        QVERIFY(popover.isVisible());
        QVERIFY(popover.infoTextField->width() < 100);  // as wide as its text
        const QPoint anchorCentre = first->mapToGlobal(first->rect().center());
        QVERIFY(qAbs(popover.geometry().center().x() - anchorCentre.x()) <= 2);
        const QImage picture = popover.grab().toImage();
        QVERIFY(qGray(picture.pixel(picture.width() / 2, 3)) < 80);  // the dark appearance

        // The click is sent to the popover itself, at the place of the second button's centre in
        // the popover's coordinates. The popover must pass it on, and exactly once, for the
        // counter to reach 1.
        const QPoint onSecond = popover.mapFromGlobal(second->mapToGlobal(second->rect().center()));
        QTest::mouseClick(&popover, Qt::LeftButton, {}, onSecond);
        QCOMPARE(secondClicks, 1);
        QTRY_VERIFY(popover.isVisible());
        QCOMPARE(popover.infoTextField->text(), QStringLiteral("Second."));
        // The shared popover outlives this test, while its anchor buttons are locals, so it is
        // closed before they go.
        popover.close();
    }
};

QTEST_MAIN(SmallWindowsTest)
#include "smallwindows_test.moc"
