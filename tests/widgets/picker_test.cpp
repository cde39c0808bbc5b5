#include "platform/fake/fakeinstalledapplications.h"
#include "widgets/applicationpickerdialog.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::widgets;

namespace {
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

QStringList names(const std::vector<platform::AppIdentity>& apps)
{
    QStringList result;
    for (const auto& app : apps)
        result << app.name;
    return result;
}

QPushButton* openButton(ApplicationPickerDialog& picker)
{
    return picker.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
}
}  // namespace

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

    void choicesSurviveTheSearchAndComeBackTogether()
    {
        const auto apps = fixedApplications();
        ApplicationPickerDialog picker(apps);
        picker.show();
        QVERIFY(!openButton(picker)->isEnabled());

        auto* terminal = picker.list()->findItems(QStringLiteral("Terminal"), Qt::MatchExactly).first();
        QTest::mouseClick(picker.list()->viewport(), Qt::LeftButton, {},
                          picker.list()->visualItemRect(terminal).center());
        QVERIFY(openButton(picker)->isEnabled());
        picker.searchField()->setText(QStringLiteral("ma"));
        picker.setChecked(QStringLiteral("org.example.Maps"), true);
        picker.searchField()->clear();

        const auto chosen = picker.selectedApplications();
        QCOMPARE(names(chosen), QStringList({"Maps", "Terminal"}));
        QCOMPARE(chosen.back().bundleId, QStringLiteral("org.example.Terminal"));

        QTest::mouseClick(picker.list()->viewport(), Qt::LeftButton, {},
                          picker.list()->visualItemRect(terminal).center());
        QCOMPARE(names(picker.selectedApplications()), QStringList{"Maps"});
    }

    void selectApplicationsReturnsTheChoiceOrNothing()
    {
        const auto apps = fixedApplications();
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
            picker->setChecked(QStringLiteral("org.example.Mail"), true);
            picker->reject();
        });
        QVERIFY(!selectApplications(apps));
    }

    void sheetAlertAnswersWhetherTheFirstButtonEndedIt_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("second") << 1 << false;
    }
    void sheetAlertAnswersWhetherTheFirstButtonEndedIt()
    {
        QFETCH(int, button);
        QFETCH(bool, answer);
        QWidget window;
        window.show();
        std::optional<bool> result;
        showSheetAlert(QStringLiteral("Send feedback?"), QStringLiteral("The log is attached."),
                       QStringLiteral("Send Now"), QStringLiteral("Cancel"), [&](bool first) { result = first; },
                       &window);
        QVERIFY(!result);  // returns at once
        auto* alert = window.findChild<QMessageBox*>();
        QVERIFY(alert);
        QCOMPARE(alert->windowModality(), Qt::WindowModal);
        QCOMPARE(alert->buttons().at(button == 0 ? 0 : 1)->text(), button == 0 ? QStringLiteral("Send Now") : QStringLiteral("Cancel"));
        alert->buttons().at(button)->click();
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, answer);
    }

    void confirmAlertIsTrueForYes()
    {
        QTimer::singleShot(0, [] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(alert);
            for (auto* button : alert->buttons())
                if (button->text() == QStringLiteral("Yes"))
                    button->click();
        });
        QVERIFY(showConfirmAlert(QStringLiteral("Remove the workflow?"), QString()));
        QTimer::singleShot(0, [] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(alert);
            for (auto* button : alert->buttons())
                if (button->text() == QStringLiteral("No"))
                    button->click();
        });
        QVERIFY(!showConfirmAlert(QStringLiteral("Remove the workflow?"), QString()));
    }
};

QTEST_MAIN(PickerTest)
#include "picker_test.moc"
