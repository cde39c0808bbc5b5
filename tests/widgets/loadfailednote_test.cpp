// The note that takes the place of a list the server did not give: it swaps itself with the list, and a
// return asks once for what failed.
#include "widgets/loadfailednote.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

using velmora::widgets::LoadFailedNote;

namespace {

// A shown screen with a list and the note that stands in for it.
struct Screen {
    QWidget window;
    QWidget* list = new QWidget;
    LoadFailedNote* note = new LoadFailedNote(QStringLiteral("Your teams"));
    int retries = 0;

    Screen()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(note);
        note->standInFor(list);
        window.show();
    }
    std::function<void()> retry()
    {
        return [this] { ++retries; };
    }
    // Which of the two shows.
    bool listShown() const { return list->isVisible() && !note->isVisible(); }
    bool noteShown() const { return note->isVisible() && !list->isVisible(); }
};

}  // namespace

class LoadFailedNoteTest : public QObject {
    Q_OBJECT
private slots:
    void aNewNoteLeavesTheListShownAndSaysItsSentence()
    {
        Screen screen;
        QVERIFY(screen.listShown());
        QCOMPARE(screen.note->text(), QStringLiteral("Your teams could not be loaded. Come back to this tab to try again."));
    }

    // What happens to the list, the note and the retry as the screen reports its loads and the user comes back.
    void theNoteAndTheListSwapAsTheLoadsGo_data()
    {
        QTest::addColumn<QString>("steps");  // f: failed with a retry, n: failed without one, l: loaded, r: came back
        QTest::addColumn<bool>("noteShown");
        QTest::addColumn<int>("retries");
        QTest::newRow("a failure") << "f" << true << 0;
        QTest::newRow("a failure, then a load") << "fl" << false << 0;
        QTest::newRow("a failure, then a return") << "fr" << false << 1;
        QTest::newRow("a return asks once") << "frr" << false << 1;
        QTest::newRow("a failed retry says so again") << "frf" << true << 1;
        QTest::newRow("and is asked for again") << "frfr" << false << 2;
        QTest::newRow("a loaded list asks nothing on return") << "flr" << false << 0;
        QTest::newRow("a failure without a retry stays on return") << "nr" << true << 0;
        QTest::newRow("until a load") << "nrl" << false << 0;
    }

    void theNoteAndTheListSwapAsTheLoadsGo()
    {
        QFETCH(QString, steps);
        QFETCH(bool, noteShown);
        QFETCH(int, retries);
        Screen screen;
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'f':
                screen.note->failed(screen.retry());
                break;
            case 'n':
                screen.note->failed();
                break;
            case 'l':
                screen.note->loaded();
                break;
            case 'r':
                LoadFailedNote::retryFailedWithin(screen.window);
                break;
            }
        }
        QCOMPARE(screen.noteShown(), noteShown);
        QCOMPARE(screen.listShown(), !noteShown);
        QCOMPARE(screen.retries, retries);
    }

    // A retry that fails at once (an answer from the cache) leaves the note shown.
    void aRetryThatFailsAtOnceLeavesTheNoteShown()
    {
        Screen screen;
        std::function<void()> load;
        load = [&] { screen.note->failed(load); };
        load();
        QVERIFY(screen.note->retryIfFailed());
        QVERIFY(screen.noteShown());
    }
};

QTEST_MAIN(LoadFailedNoteTest)
#include "loadfailednote_test.moc"
