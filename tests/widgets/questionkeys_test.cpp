// A question keeps the keys whatever the clicks, on a desktop whose window manager gives the keys on a click:
// opened by a click or a double-click, and clicked past on the window it blocks, it still takes Tab, Return
// and Escape from its safe answer on. Clicks and keys come from the display (xdotool).
#include "widgets/dialogs.h"
#include "widgets/presshandling.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <optional>

using namespace velmora;

namespace {

bool xdotool(const QStringList& arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0; }

QStringList clickAt(QPoint global, int clicks)
{
    QStringList arguments{"mousemove", QString::number(global.x()), QString::number(global.y()), "click"};
    if (clicks > 1)
        arguments << "--repeat" << QString::number(clicks) << "--delay" << "60";
    return arguments << "1";
}

// The window that asks: its button opens the question over it, as "Create new account" does.
struct AskingWindow {
    QWidget window;
    QPushButton* create = new QPushButton(QStringLiteral("Create new account"));
    std::optional<bool> answer;

    AskingWindow()
    {
        window.setWindowTitle(QStringLiteral("Asking"));
        window.resize(420, 300);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(create);
        QObject::connect(create, &QPushButton::clicked, &window, [this] {
            widgets::ask({QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to create new user?"),
                          QStringLiteral("Yes"), QStringLiteral("No")},
                         [this](bool step) { answer = step; }, &window);
        });
    }
    QMessageBox* question() const { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }
    // The question takes the keys, on its safe answer.
    bool questionHasTheKeys() const
    {
        QMessageBox* asking = question();
        return asking && QApplication::activeWindow() == asking && asking->focusWidget()
               && QApplication::focusWidget() == asking->focusWidget()
               && static_cast<QPushButton*>(asking->focusWidget())->text() == QLatin1String("No");
    }
};

}  // namespace

class QuestionKeysTest : public QObject {
    Q_OBJECT
private slots:
    // `clicks`: "double-click" on the button; "click, then on the window" (a click on the button, then one on
    // the window the question blocks, once the question has the keys). `keys`: pressed then, as xdotool
    // names them.
    void aQuestionKeepsTheKeysWhateverTheClicks_data()
    {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("step");
        QTest::newRow("double-click, Return") << "double-click" << QStringList{"Return"} << false;
        QTest::newRow("double-click, Escape") << "double-click" << QStringList{"Escape"} << false;
        QTest::newRow("click, then on the window, Return") << "click, then on the window" << QStringList{"Return"} << false;
        QTest::newRow("click, then on the window, Escape") << "click, then on the window" << QStringList{"Escape"} << false;
        QTest::newRow("click, then on the window, Tab, Return") << "click, then on the window" << QStringList{"Tab", "Return"} << true;
    }
    void aQuestionKeepsTheKeysWhateverTheClicks()
    {
        QFETCH(QString, clicks);
        QFETCH(QStringList, keys);
        QFETCH(bool, step);
        AskingWindow shown;
        shown.window.show();
        shown.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        const QPoint button = shown.create->mapToGlobal(shown.create->rect().center());
        if (clicks == QLatin1String("double-click")) {
            // The second click comes while the question opens, or once it shows.
            QProcess clicking;
            clicking.start(QStringLiteral("xdotool"), clickAt(button, 2));
            QTRY_VERIFY(clicking.state() == QProcess::NotRunning);
            QCOMPARE(clicking.exitCode(), 0);
        } else {
            QVERIFY(xdotool(clickAt(button, 1)));
            QTRY_VERIFY(shown.questionHasTheKeys());
            // The window manager gives the keys to the window clicked, which the question blocks.
            QSignalSpy keysMoved(qApp, &QGuiApplication::focusWindowChanged);
            QVERIFY(xdotool(clickAt(shown.window.mapToGlobal(QPoint(20, shown.window.height() - 20)), 1)));
            QTRY_VERIFY(std::any_of(keysMoved.cbegin(), keysMoved.cend(), [&shown](const QList<QVariant>& moved) {
                return moved.at(0).value<QWindow*>() == shown.window.windowHandle();
            }));
        }
        QTRY_VERIFY2(shown.questionHasTheKeys(),
                     QApplication::activeWindow() == &shown.window ? "the blocked window has the keys"
                                                                    : "the question does not have the keys");
        QVERIFY(!shown.answer);
        QVERIFY(xdotool(QStringList{"key", "--delay", "100"} + keys));
        QTRY_VERIFY(shown.answer.has_value());
        QCOMPARE(*shown.answer, step);
        QTRY_VERIFY(!shown.question());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    widgets::installPressHandling();
    QuestionKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "questionkeys_test.moc"
