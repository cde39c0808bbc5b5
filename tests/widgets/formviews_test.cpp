// The e-mail and profile-picture form views of the sign-up and sign-in screens, and the request their forms
// send.
#include "testhelpers.h"
#include "widgets/formrequest.h"
#include "widgets/profilepictureview.h"
#include "widgets/usernameview.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora::widgets;
using namespace velmora::widgets::test;

namespace {
// Keeps the calls in the order they arrive, with the optional intact, so that a test can tell
// empty text from no text.
struct RecordingUsernameDelegate final : UsernameViewDelegate {
    QList<std::optional<QString>> changes;
    QList<std::optional<QString>> ends;
    void usernameDidChange(const std::optional<QString>& text) override { changes << text; }
    void usernameDidEndEditing(const std::optional<QString>& text) override { ends << text; }
};

struct RecordingPictureDelegate final : ProfilePictureViewDelegate {
    QList<std::optional<QString>> paths;
    void profilePictureDidChange(const std::optional<QString>& path) override { paths << path; }
};
}  // namespace

// Qt Test runs each private slot as a test of its own. A failed QVERIFY or QCOMPARE returns from
// the slot at once, so the checks below it do not run.
class FormViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyReturnOrEnterEndsTheEmailEditing()
    {
        QWidget window;
        auto* view = new UsernameView(&window);
        auto* other = new QLineEdit(&window);
        RecordingUsernameDelegate delegate;
        view->delegate = &delegate;
        window.show();
        QLineEdit* field = view->emailTextField();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("ab"));
        // Each key reports the whole text so far, not the added letter. The parentheses keep the
        // comma inside the braces from splitting the macro's argument.
        QVERIFY(delegate.changes == (QList<std::optional<QString>>{QStringLiteral("a"), QStringLiteral("ab")}));
        // Neither Tab nor a move of the focus counts as an end. keyClick() sends to the widget it
        // is given, so the Return below arrives although the focus has moved.
        QTest::keyClick(field, Qt::Key_Tab);
        other->setFocus();
        QVERIFY(delegate.ends.isEmpty());
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        field->clear();
        QTest::keyClick(field, Qt::Key_Return);
        // Emptied text still ends the edit, as an empty string held in the optional rather than as
        // nullopt.
        QVERIFY(delegate.ends == (QList<std::optional<QString>>{QStringLiteral("ab"), QStringLiteral("ab"), QString()}));
        QVERIFY(delegate.ends.last().has_value());
    }

    void focusLeavesTheCaretAfterTheText()
    {
        QWidget window;
        auto* view = new UsernameView(&window);
        window.show();
        view->emailTextField()->setText(QStringLiteral("ada@example.test"));
        view->emailTextField()->selectAll();
        view->focusView();
        // Waits, because the selection may be dropped only once events have run. The caret then
        // stands at 16, the length of the address: 3 + 1 + 7 + 1 + 4.
        QTRY_VERIFY(!view->emailTextField()->hasSelectedText());
        QCOMPARE(view->emailTextField()->cursorPosition(), 16);
    }

    void thePictureViewForwardsChangesAndIgnoresEdit()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("me.png"));
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(path));
        ProfilePictureView view;
        RecordingPictureDelegate delegate;
        view.delegate = &delegate;
        view.setupView();
        // Answers at once with the saved file, where a dialog would wait for a user.
        view.userAvatarView()->setPictureChooser([path] { return std::optional<QStringList>(QStringList{path}); });
        view.userAvatarView()->userDidClickAddButton();
        view.userAvatarView()->userDidClickEditButton();
        view.userAvatarView()->userDidClickDeleteButton();
        // Deleting reaches the delegate as nullopt, not as an empty path.
        QVERIFY(delegate.paths == (QList<std::optional<QString>>{path, path, std::nullopt}));
    }

    // A form sends one request at a time: while one runs, another start is refused (the caller sends nothing);
    // once it is answered, the form may send again.
    void aFormsRequestIsRefusedWhileOneRuns()
    {
        FormRequest request(nullptr, {});
        QVERIFY(request.start());
        QVERIFY(request.isRunning());
        QVERIFY(!request.start());
        // The refused start must leave the first run untouched.
        QVERIFY(request.isRunning());
        request.finish();
        QVERIFY(!request.isRunning());
        QVERIFY(request.start());
    }
};

QTEST_MAIN(FormViewsTest)
#include "formviews_test.moc"
