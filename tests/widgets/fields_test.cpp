/*
 * Tries out the small input, button and picture widgets through what can be seen of them: text,
 * focus, hidden buttons, pixels, and what their delegates were told. The recording delegates at
 * the top append each call in order, so a test can compare a whole sequence and notice a call too
 * many. installOneLineFields() and installMultiLineFields() set rules for fields across the
 * program and nothing here takes them back, so a new test shouldn't count on fields without them.
 * Tests that follow the keyboard focus through several widgets first wait until their window is
 * active.
 */
#include "testhelpers.h"
#include "widgets/clickablelabeltextfield.h"
#include "widgets/commontextfieldview.h"
#include "widgets/controlhelpers.h"
#include "widgets/backgroundview.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/imagehelpers.h"
#include "widgets/imageview.h"
#include "widgets/loadableview.h"
#include "widgets/onelinefields.h"
#include "widgets/readablecolour.h"
#include "widgets/selectalltextonmousedowntextfield.h"
#include "widgets/taskiconimageview.h"
#include "widgets/useravatarview.h"
#include "widgets/userprofiletextview.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora::widgets;
using namespace velmora::widgets::test;

namespace {
// One plain colour per icon makes it easy to tell which picture a button shows; iconColour() reads
// it back from a pixel near the middle.
QIcon solidIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}
QRgb iconColour(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixel(8, 8); }

// Joins name and text as "FullName=Ada", so one comparison covers both, along with the order and
// number of calls.
struct RecordingFieldDelegate final : CommonTextFieldViewDelegate {
    QStringList changes;
    QStringList ends;
    bool commonTextFieldDidChange(const QString& fieldName, const QString& text) override
    {
        changes << fieldName + QLatin1Char('=') + text;
        return true;
    }
    void commonTextFieldDidEndEditing(const QString& fieldName, const QString& text) override
    {
        ends << fieldName + QLatin1Char('=') + text;
    }
};

struct RecordingProfileDelegate final : UserProfileTextViewDelegate {
    QStringList entered;
    // The state of the line at the moment of the call, since the two ways to save differ: on
    // Return it is still editing, with the save button it is already at rest.
    QList<bool> editingWhenTold;
    int willStart = 0;
    void userWillStartEditing(UserProfileTextView*) override { ++willStart; }
    void userDidEnterText(const QString& text, UserProfileTextView* view) override
    {
        entered << text;
        editingWhenTold << view->isEditing();
    }
};

struct RecordingAvatarDelegate final : UserAvatarViewDelegate {
    // No value means that the picture was removed; a value is the path of the picture that was
    // chosen.
    QList<std::optional<QString>> paths;
    int editClicks = 0;
    void userDidChangeProfilePicture(const std::optional<QString>& path) override { paths << path; }
    void userDidClickEditProfilePicture() override { ++editClicks; }
};
}  // namespace

class FieldsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placeholderIsOnePointSmallerInItsOwnColour()
    {
        QLineEdit field;
        QFont font = field.font();
        font.setPointSizeF(13.0);
        field.setFont(font);
        field.setPlaceholderText(QStringLiteral("E-mail"));
        setPlaceholderColor(&field, Qt::lightGray);
        // The coloured placeholder is a label inside the field and is found by its object name,
        // which is therefore part of what this test relies on.
        auto* label = field.findChild<QLabel*>(QStringLiteral("placeholderLabel"));
        QVERIFY(label);
        // One point below the field's own size: 13 - 1 = 12.
        QCOMPARE(label->font().pointSizeF(), 12.0);
        // Its colour, in a shade that reads on the field.
        QVERIFY(contrastRatio(label->palette().color(QPalette::WindowText), field.palette().color(QPalette::Base))
                >= readableContrast);
        QCOMPARE(label->text(), QStringLiteral("E-mail"));
        // isVisible() is true only when the parents are on display too, so the field must be shown
        // before the label can be checked.
        field.show();
        QVERIFY(label->isVisible());
        field.setText(QStringLiteral("a"));
        QVERIFY(!label->isVisible());

        // With no placeholder text there is nothing to colour, and no label is made.
        QLineEdit empty;
        setPlaceholderColor(&empty, Qt::lightGray);
        QVERIFY(!empty.findChild<QLabel*>());
    }

    void caretGoesAfterTheLastCharacterEvenAfterAnEmoji()
    {
        QLineEdit field;
        field.setText(QStringLiteral("ab") + QString::fromUtf8("\xF0\x9F\x98\x80"));
        field.setCursorPosition(0);
        moveCaretToEnd(&field);
        // The emoji lies outside the basic plane and takes two UTF-16 units, so the end is 2 + 2 =
        // 4. A caret at 3 would stand in the middle of the character.
        QCOMPARE(field.cursorPosition(), 4);
    }

    // Every one-line field holds one line without control characters, wherever it was made, with the caret
    // after what was pasted; a password field holds what it was given.
    void aOneLineFieldHoldsOneLineWithoutControlCharacters_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("held");
        // Two spaces after "Ada": one in place of the pasted line feed, one that was pasted as a
        // space. The last line feed gives the space before "King", and the override and the escape
        // go without a trace.
        const QString oneLine = QStringLiteral("Ada  Lovelace King");
        QTest::newRow("plain field") << QStringLiteral("plain") << oneLine;
        QTest::newRow("form view's field") << QStringLiteral("form") << oneLine;
        QTest::newRow("profile line") << QStringLiteral("profile") << oneLine;
        // Here the line feeds, the override and the escape all stay, since a password changed on
        // its way in would no longer be the one that was pasted.
        QTest::newRow("password field") << QStringLiteral("password") << QStringLiteral("Ada\n Love\u202Elace\x1b\nKing");
    }

    void aOneLineFieldHoldsOneLineWithoutControlCharacters()
    {
        QFETCH(QString, kind);
        QFETCH(QString, held);
        installOneLineFields();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QLineEdit* field = nullptr;
        UserProfileTextView* line = nullptr;
        if (kind == QStringLiteral("form")) {
            auto* view = new CommonTextFieldView;
            layout->addWidget(view);
            field = view->commonTextField();
        } else if (kind == QStringLiteral("profile")) {
            line = new UserProfileTextView;
            layout->addWidget(line);
            field = line->textField();
        } else {
            field = new QLineEdit;
            if (kind == QStringLiteral("password"))
                field->setEchoMode(QLineEdit::Password);
            layout->addWidget(field);
        }
        field->setText(QStringLiteral("AdaKing"));
        window.show();
        if (line)
            line->setEditing(true);
        // Between "Ada" and "King", so that the paste has text on both sides and the caret's place
        // after it can be told from the end of the field.
        field->setCursorPosition(3);
        QGuiApplication::clipboard()->setText(QStringLiteral("\n Love\u202Elace\x1b\n"));
        field->paste();
        QCOMPARE(field->text(), held);
        // The caret stands right before "King": at 14 in the cleaned text, at 16 in the password
        // field, which kept the override and the escape.
        QCOMPARE(field->cursorPosition(), int(held.indexOf(QStringLiteral("King"))));
    }

    // So is a text the program sets, before the field first shows or after.
    void aTextSetByTheProgramIsHeldOnOneLine()
    {
        installOneLineFields();
        QLineEdit field;
        // CR LF counts as one break and so becomes one space, not two. The text is set before the
        // field is first shown and compared after; the next one is set while it shows.
        field.setText(QStringLiteral("Ada\r\nKing\x1b"));
        field.show();
        QCOMPARE(field.text(), QStringLiteral("Ada King"));
        field.setText(QStringLiteral("Ada\nByron"));
        QCOMPARE(field.text(), QStringLiteral("Ada Byron"));
    }

    // A multi-line field keeps its lines and tabs; every other control character goes.
    void aMultiLineTextKeepsItsLinesAndTabsOnly_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("held");
        // The literal is split because a hex escape takes in every hex digit that follows: "\x07c"
        // would be one character. Of the terminal sequence only the escape goes; "[31m" is plain
        // text and stays. The NUL in the middle doesn't end the text.
        QTest::newRow("escape, bell and NUL") << QStringLiteral("a\x1b[31mb\x07" "c\0d") << QStringLiteral("a[31mbcd");
        QTest::newRow("delete and a C1 control") << QStringLiteral("a\x7f" "b\u009b" "c") << QStringLiteral("abc");
        QTest::newRow("line feeds and tabs") << QStringLiteral("\tone\n\ntwo\t\n") << QStringLiteral("\tone\n\ntwo\t\n");
        // CR LF becomes one line feed and a lone CR becomes one too, so "one\r\ntwo" gains no
        // empty line.
        QTest::newRow("CR LF and a lone CR") << QStringLiteral("one\r\ntwo\rthree\r") << QStringLiteral("one\ntwo\nthree\n");
        // Vertical tab, form feed, next line, line separator and paragraph separator each break a
        // line, so they turn into a line feed and aren't dropped.
        QTest::newRow("the other line breaks")
            << QStringLiteral("a\vb\fc\u0085" "d\u2028" "e\u2029" "f") << QStringLiteral("a\nb\nc\nd\ne\nf");
        // The invisible joiner U+200D must stay: some scripts and joined emoji need it to be drawn
        // correctly.
        QTest::newRow("other scripts") << QStringLiteral("Größe ✓ 日本\u200d") << QStringLiteral("Größe ✓ 日本\u200d");
        // A right-to-left override would turn around what follows it, for every member who reads it.
        QTest::newRow("embeddings, overrides and isolates")
            << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee\u2066f\u2067g\u2068h\u2069")
            << QStringLiteral("abcdefgh");
        QTest::newRow("marks that embed nothing") << QStringLiteral("a\u200Eb\u200F") << QStringLiteral("a\u200Eb\u200F");
    }

    void aMultiLineTextKeepsItsLinesAndTabsOnly()
    {
        QFETCH(QString, given);
        QFETCH(QString, held);
        QCOMPARE(multiLineText(given), held);
    }

    // However the text comes into a multi-line field, the field holds it so: pasted at the caret (which ends
    // after what was pasted), set before the field first shows or after, inserted by the program.
    void aMultiLineFieldHoldsItsLinesAndTabsOnly()
    {
        installMultiLineFields();
        const QString given = QStringLiteral("\x1b[1mOne\x07\u202E\r\n\ttwo\0\u2067\rthree\u2069");
        const QString held = QStringLiteral("[1mOne\n\ttwo\nthree");
        QPlainTextEdit field;
        // The first way in: set before the field shows. The "AB" in front proves that the clean
        // part of the text stays as it is.
        field.setPlainText(QStringLiteral("AB") + given);
        field.show();
        QCOMPARE(field.toPlainText(), QStringLiteral("AB") + held);

        field.setPlainText(QStringLiteral("AB"));
        QTextCursor caret = field.textCursor();
        // Between A and B, so the paste goes into the middle of the text.
        caret.setPosition(1);
        field.setTextCursor(caret);
        QGuiApplication::clipboard()->setText(given);
        field.paste();
        QCOMPARE(field.toPlainText(), QStringLiteral("A") + held + QStringLiteral("B"));
        // The held text has 17 characters, so the caret ends at 18, just before the B. Counting
        // the characters that were dropped would put it too far.
        QCOMPARE(field.textCursor().position(), 1 + held.size());
        // One undo takes back the whole paste. Were the cleaning a second step of its own, this
        // would bring back the raw text instead of "AB".
        field.undo();
        QCOMPARE(field.toPlainText(), QStringLiteral("AB"));

        // The last two ways in: set while the field is on display, then inserted into an empty
        // field.
        field.setPlainText(given);
        QCOMPARE(field.toPlainText(), held);
        field.clear();
        field.insertPlainText(given);
        QCOMPARE(field.toPlainText(), held);
    }

    // A spin box's field keeps the rules of its box.
    void aSpinBoxKeepsItsOwnRules()
    {
        installOneLineFields();
        QSpinBox box;
        // Taken before the box is first shown and compared by address afterwards: a validator put
        // in its place would stop the box from judging its own input.
        const QValidator* own = box.findChild<QLineEdit*>()->validator();
        box.show();
        QCOMPARE(box.findChild<QLineEdit*>()->validator(), own);
    }

    void commonFieldTellsItsDelegateOfEveryChangeAndTheEnd()
    {
        CommonTextFieldView view;
        // Changes made while no delegate is set must neither crash nor be reported later; the list
        // compared below starts with the first typed letter.
        view.commonTextField()->setText(QStringLiteral("ignored without a delegate"));
        view.commonTextField()->clear();
        RecordingFieldDelegate delegate;
        view.fieldName = QStringLiteral("FullName");
        view.placeholderString = QStringLiteral("Full name");
        view.delegate = &delegate;
        // Name, placeholder and delegate are set first; after this call the field itself carries
        // the placeholder.
        view.setupView();
        QCOMPARE(view.commonTextField()->placeholderText(), QStringLiteral("Full name"));
        view.show();
        view.focusView();
        QTest::keyClicks(view.commonTextField(), QStringLiteral("Ada"));
        QTest::keyClick(view.commonTextField(), Qt::Key_Return);
        // One call for each key typed, with the whole text so far, and then a single end on
        // Return.
        QCOMPARE(delegate.changes, QStringList({QStringLiteral("FullName=A"), QStringLiteral("FullName=Ad"),
                                                QStringLiteral("FullName=Ada")}));
        QCOMPARE(delegate.ends, QStringList{QStringLiteral("FullName=Ada")});
    }

    void clickingIntoTheFieldSelectsAllItsText()
    {
        SelectAllTextOnMouseDownTextField field;
        field.setText(QStringLiteral("velmora"));
        field.show();
        // The click lands inside the text, where a plain line edit would only place the caret and
        // select nothing.
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(10, field.height() / 2));
        QCOMPARE(field.selectedText(), QStringLiteral("velmora"));
    }

    void clickableLabelSendsItsAction()
    {
        ClickableLabelTextField link(QStringLiteral("Forgot password?"));
        QSignalSpy clicked(&link, &ClickableLabelTextField::clicked);
        link.show();
        QTest::mouseClick(&link, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
    }

    void hoverableButtonShowsItsHoverImageAndRestoresTheOriginal()
    {
        HoverableImageButton button;
        button.setImage(solidIcon(Qt::red));
        button.setAlternateImage(solidIcon(Qt::blue));
        button.setHoverImage(solidIcon(Qt::green));
        button.show();  // first shown: the images to come back to
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);

        hoverEnter(&button);
        QCOMPARE(iconColour(button.icon()), QColor(Qt::green).rgb());
        button.setImage(solidIcon(Qt::yellow));  // changed while hovered
        hoverLeave(&button);
        // The yellow image set during the hover doesn't last: leaving brings back the red one that
        // the button had when first shown.
        QCOMPARE(iconColour(button.icon()), QColor(Qt::red).rgb());

        button.setCheckable(true);
        button.setChecked(true);
        hoverEnter(&button);  // a button that is on keeps its image
        // Blue, the alternate image of a checked button, and not the green hover image.
        QCOMPARE(iconColour(button.icon()), QColor(Qt::blue).rgb());
        hoverLeave(&button);
    }

    void hoverableButtonWithoutHoverImageOnlyShowsTheHand()
    {
        HoverableImageButton button;
        button.setImage(solidIcon(Qt::red));
        button.show();
        hoverEnter(&button);
        QCOMPARE(iconColour(button.icon()), QColor(Qt::red).rgb());
        // Takes effect at once, even while the button is hovered.
        button.setShowHandCursor(false);
        QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
    }

    void teamButtonRevealsItsEditButtonOnlyWhenAllowed()
    {
        HoverableFlatButtonView view;
        QVERIFY(view.buttonToAdd());
        QVERIFY(view.editButton());
        QCOMPARE(view.mainView()->parentWidget(), &view);
        hoverEnter(&view);
        QVERIFY(!view.editButton()->isHidden());
        hoverLeave(&view);
        QVERIFY(view.editButton()->isHidden());
        // Set without any further call, and the next hover already follows it.
        view.enableEditButton = false;
        hoverEnter(&view);
        QVERIFY(view.editButton()->isHidden());
    }

    // The keyboard reaches the edit button too: it shows while the keys are on the team button, one Tab on,
    // and is the first stop of Shift+Tab from what follows; any move of the keys elsewhere hides it again,
    // except to a question that covers the row (disabled) and hands them back.
    void teamButtonShowsItsEditButtonToTheKeys()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* next = new QPushButton(QStringLiteral("Next"), &window);
        auto* view = new HoverableFlatButtonView(&window);
        auto* after = new QPushButton(QStringLiteral("After"), &window);
        layout->addWidget(next);
        layout->addWidget(view);
        layout->addWidget(after);
        window.show();
        // Keyboard focus only works in the active window, so the test waits for that before it
        // sends any Tab.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        next->setFocus(Qt::TabFocusReason);
        hoverLeave(view);  // wherever the pointer is
        QVERIFY(view->editButton()->isHidden());

        QTest::keyClick(next, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->buttonToAdd()));
        QVERIFY(!view->editButton()->isHidden());
        QTest::keyClick(view->buttonToAdd(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->editButton()));
        // A question takes the keys and covers the row, then hands them back.
        next->setFocus(Qt::OtherFocusReason);
        view->setEnabled(false);
        // Lets pending events run: a hide put off until after the focus change would happen now.
        // The row is disabled, so the button has to stay, or there would be nothing to hand the
        // focus back to.
        QTest::qWait(1);
        QVERIFY(!view->editButton()->isHidden());
        view->setEnabled(true);
        view->editButton()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(view->editButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(after));
        // Polled, since the hide may follow the focus change only after a turn of the event loop.
        QTRY_VERIFY(view->editButton()->isHidden());

        // Shift+Tab from what follows: the edit button, then the team button, then out.
        QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->editButton()));
        QTest::keyClick(view->editButton(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->buttonToAdd()));
        QVERIFY(!view->editButton()->isHidden());

        // The program moves the keys off (an arrow on the tab bar): it hides.
        next->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(view->editButton()->isHidden());
    }

    void loadingAnUnknownInterfaceLeavesTheViewEmpty()
    {
        // The host is both the widget and the loader, and hands itself over as the widget to load
        // into.
        struct Host : QWidget, LoadableView {
            Host() : LoadableView(this) {}
        } host;
        QVERIFY(!host.load(QStringLiteral("NoSuchInterface")));
        // A failed load leaves no half-made view behind: the main view stays null.
        QCOMPARE(host.mainView(), nullptr);
        // From here on the name is known to the loader, and this test doesn't take it back, so
        // another test should pick a different one.
        LoadableView::registerInterface(QStringLiteral("Pair"), [](QWidget*) { return new QLabel(QStringLiteral("x")); });
        QVERIFY(host.load(QStringLiteral("Pair")));
        QVERIFY(qobject_cast<QLabel*>(host.mainView()));
    }

    void taskIconSitsInTheMiddleAtSeventyPercent()
    {
        TaskIconImageView badge;
        badge.resize(40, 40);
        badge.show();
        // 70 percent of 40 is 28, and (40 - 28) / 2 = 6 is left on each side.
        QCOMPARE(badge.imageView()->geometry(), QRect(6, 6, 28, 28));
    }

    void profileLineSendsTheTextOnceOnReturnAndComesToRest()
    {
        UserProfileTextView line;
        RecordingProfileDelegate delegate;
        line.delegate = &delegate;
        line.setupView();
        line.show();
        line.userDidClickEditButton();
        QCOMPARE(delegate.willStart, 1);
        QVERIFY(line.isEditing());
        QVERIFY(!line.saveButton()->isHidden());
        QTest::keyClicks(line.textField(), QStringLiteral("Ada"));
        QTest::keyClick(line.textField(), Qt::Key_Tab);  // ends editing elsewhere: still in edit mode
        QVERIFY(line.isEditing());
        // Tab moves the focus away without saving: the delegate hears nothing until Return.
        QVERIFY(delegate.entered.isEmpty());

        // The Tab above may have taken the focus elsewhere, so it is put back before Return is
        // pressed.
        line.textField()->setFocus();
        QTest::keyClick(line.textField(), Qt::Key_Return);
        // Exactly one entry: Return both confirms the text and ends the editing, and that must not
        // report it twice.
        QCOMPARE(delegate.entered, QStringList{QStringLiteral("Ada")});
        QCOMPARE(delegate.editingWhenTold, QList<bool>{true});  // told first, at rest right after
        QTRY_VERIFY(!line.isEditing());
        QVERIFY(line.saveButton()->isHidden());
    }

    void profileLineSaveButtonLeavesEditModeBeforeTellingTheDelegate()
    {
        UserProfileTextView line;
        RecordingProfileDelegate delegate;
        line.delegate = &delegate;
        line.setupView();
        line.setEditing(true);
        line.textField()->setText(QStringLiteral("ada@example.org"));
        line.saveButton()->click();
        QCOMPARE(delegate.entered, QStringList{QStringLiteral("ada@example.org")});
        // The opposite order to Return: the line is already at rest when the delegate hears of the
        // text, so a delegate must not count on either state.
        QCOMPARE(delegate.editingWhenTold, QList<bool>{false});
    }

    void profileLineShowsItsEditButtonOnHoverOnlyAtRestAndWhenAllowed()
    {
        UserProfileTextView line;
        line.setupView();
        hoverEnter(&line);
        QVERIFY(!line.editButton()->isHidden());
        hoverLeave(&line);
        QVERIFY(line.editButton()->isHidden());
        // While the line is being edited, hovering must not bring the pencil back.
        line.setEditing(true);
        hoverEnter(&line);
        QVERIFY(line.editButton()->isHidden());
        line.setEditing(false);
        // The second reason to keep it hidden, checked at rest so that editing can't be the cause.
        line.enableEditButton = false;
        hoverEnter(&line);
        QVERIFY(line.editButton()->isHidden());
    }

    // From the keyboard alone: the focus in the line shows the pencil, Tab reaches it, Space edits, and after
    // Return the pencil is back with the focus, ready for the next edit.
    void profileLineGivesThePencilBackAfterEveryEditAndToTheKeyboard()
    {
        QWidget window;
        auto* before = new QPushButton(QStringLiteral("before"), &window);
        auto* line = new UserProfileTextView(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(line);
        RecordingProfileDelegate delegate;
        line->delegate = &delegate;
        line->setupView();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QVERIFY(line->editButton()->isHidden());
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), line->textField());
        QTRY_VERIFY(!line->editButton()->isHidden());
        // Two rounds, because the first edit must leave the line in a state from which the second
        // works the same way.
        for (const QString& typed : {QStringLiteral("Ada"), QStringLiteral("Ada L.")}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), line->editButton());
            QTest::keyClick(line->editButton(), Qt::Key_Space);
            QVERIFY(line->isEditing());
            // The text of the round before is still in the field; without this the second round
            // would send "AdaAda L.".
            line->textField()->clear();
            QTest::keyClicks(line->textField(), typed);
            QTest::keyClick(line->textField(), Qt::Key_Return);
            QTRY_VERIFY(!line->isEditing());
            QVERIFY(!line->editButton()->isHidden());
            QCOMPARE(QApplication::focusWidget(), line->editButton());
            // Steps back from the pencil, so that the next round again reaches it with one Tab.
            QTest::keyClick(line->editButton(), Qt::Key_Backtab);
        }
        QCOMPARE(delegate.entered, (QStringList{QStringLiteral("Ada"), QStringLiteral("Ada L.")}));
        before->setFocus();
        QTRY_VERIFY(line->editButton()->isHidden());
    }

    void avatarTakesAChosenPictureCroppedToASquare()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wide.png"));
        QImage wide(300, 200, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        QVERIFY(wide.save(path));

        UserAvatarView avatar;
        RecordingAvatarDelegate delegate;
        avatar.delegate = &delegate;
        avatar.setupAvatarView();
        // A chooser that returns no value stands for a dialog that was cancelled; one that returns
        // a list holds the chosen paths.
        avatar.setPictureChooser([] { return std::nullopt; });
        avatar.addButton()->click();  // cancelled: nothing changes
        QVERIFY(delegate.paths.isEmpty());
        QVERIFY(!avatar.profilePicturePath);

        avatar.setPictureChooser([path] { return QStringList{path}; });
        avatar.addButton()->click();
        // The longer side is cut down to the shorter one: 300 by 200 becomes 200 by 200.
        QCOMPARE(avatar.profileImageView()->image().size(), QSize(200, 200));
        // The path is that of the file as chosen, although the picture on show is the cropped
        // copy.
        QCOMPARE(avatar.profilePicturePath, std::optional<QString>(path));
        QVERIFY(avatar.addButton()->isHidden());
        QCOMPARE(delegate.paths.size(), 1);
        hoverEnter(&avatar);
        QVERIFY(!avatar.deleteButton()->isHidden());

        avatar.deleteButton()->click();
        // Removing is reported to the same delegate call as choosing, but without a value.
        QCOMPARE(delegate.paths.last(), std::optional<QString>());
        QVERIFY(!avatar.profilePicturePath);
        QVERIFY(!avatar.addButton()->isHidden());
        // With no picture there is nothing to delete, so the hover doesn't offer it.
        hoverEnter(&avatar);
        QVERIFY(avatar.deleteButton()->isHidden());
    }

    void avatarKeepsItsPictureWhenTheChosenFileIsNoImage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.png"));
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The file exists, can be read and is named as a PNG, so only the attempt to decode it
        // shows that it is no picture.
        broken.write("not a picture");
        broken.close();

        UserAvatarView avatar;
        RecordingAvatarDelegate delegate;
        avatar.delegate = &delegate;
        avatar.setupAvatarView();
        const QImage before = avatar.profileImageView()->image();
        avatar.setPictureChooser([path] { return QStringList{path}; });
        avatar.editButton()->click();
        // The click itself is reported even though no picture comes of it; the lists of paths and
        // the picture stay as they were.
        QCOMPARE(delegate.editClicks, 1);
        QVERIFY(delegate.paths.isEmpty());
        QVERIFY(!avatar.profilePicturePath);
        QCOMPARE(avatar.profileImageView()->image(), before);
    }

    void avatarHoverAndOffersFollowTheirSettings()
    {
        UserAvatarView avatar;
        avatar.setupAvatarView();
        // With -1 the hover doesn't reveal the edit button, with 0 it does. The value counts at
        // the time of the hover, with no new setup.
        avatar.editButtonTag = -1;
        hoverEnter(&avatar);
        QVERIFY(avatar.editButton()->isHidden());
        avatar.editButtonTag = 0;
        hoverEnter(&avatar);
        QVERIFY(!avatar.editButton()->isHidden());

        avatar.sendfOffersButton()->setChecked(true);  // shown checked, but not yet clicked
        QVERIFY(!avatar.shouldSendOffers);
        // setChecked() sends no clicked(), so the setting hasn't followed the box yet. This click
        // turns the checked box off, giving false, and the next turns it on, giving true.
        avatar.sendfOffersButton()->click();
        QVERIFY(!avatar.shouldSendOffers);
        avatar.sendfOffersButton()->click();
        QVERIFY(avatar.shouldSendOffers);
    }

    void croppingKeepsTheCentredSquare_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("origin");
        // (300 - 200) / 2 = 50 pixels are cut from each end of the longer side, so the square
        // starts at 50.
        QTest::newRow("wide") << QSize(300, 200) << QPoint(50, 0);
        QTest::newRow("tall") << QSize(200, 300) << QPoint(0, 50);
        QTest::newRow("square") << QSize(200, 200) << QPoint(0, 0);
    }
    void croppingKeepsTheCentredSquare()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, origin);
        QImage image(size, QImage::Format_RGB32);
        // Each pixel's colour holds its own coordinates, so the first pixel of the result tells
        // where the cut was made: for the wide image it must be the one from (50, 0).
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, 0));
        const QImage square = croppedToSquare(image);
        QCOMPARE(square.size(), QSize(200, 200));
        QCOMPARE(square.pixel(0, 0), image.pixel(origin));
        // A null image has no side to cut and stays null.
        QVERIFY(croppedToSquare(QImage()).isNull());
    }

    void tintingPaintsTheLowerFractionWhereOpaque()
    {
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 5; ++x)
                image.setPixel(x, y, qRgb(255, 255, 255));  // left half opaque white
        // A fraction of nothing changes no pixel.
        QCOMPARE(tinted(image, Qt::red, 0.0), image);
        const QImage half = tinted(image, Qt::red, 0.5);
        // Half of 10 rows are painted, counted from the bottom: row 8 is red and row 2 is still
        // white. Column 7 lies in the transparent half and stays transparent even in a painted
        // row.
        QCOMPARE(half.pixel(2, 8), QColor(Qt::red).rgba());
        QCOMPARE(half.pixel(2, 2), qRgb(255, 255, 255));
        QCOMPARE(qAlpha(half.pixel(7, 8)), 0);
        // NaN compares false with everything, so range checks alone can let it through; it must
        // act like a fraction of nothing.
        QCOMPARE(tinted(image, Qt::red, std::nan("")), image);
    }

    void compressedDataIsAReadablePng()
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QByteArray bytes = compressedData(image, ImageCompressionQuality::medium);
        // Naming the format makes the decoder refuse anything that isn't a PNG, and the size shows
        // that the picture came through whole.
        QCOMPARE(QImage::fromData(bytes, "png").size(), QSize(20, 10));
        // No image gives no bytes, which a caller can test for.
        QVERIFY(compressedData(QImage(), ImageCompressionQuality::medium).isEmpty());
    }

    void clicksOnADisablingBackgroundReachNothingBehindIt()
    {
        QWidget window;
        window.resize(120, 60);
        // Made after the window, so it is destroyed first and leaves its parent. In the other
        // order the window would delete a child that lives on the stack.
        QPushButton behind(QStringLiteral("behind"), &window);
        behind.setGeometry(0, 0, 120, 60);
        QSignalSpy clicked(&behind, &QPushButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Sent to the window and not to the button, so that Qt itself finds the widget under the
        // point. A click sent straight to the button would pass by the cover below.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(60, 30));
        QCOMPARE(clicked.count(), 1);  // the button does take clicks

        DisableUIEventBackgroundView cover(&window);
        cover.setGeometry(0, 0, 120, 60);
        // A child added to a window that is already visible stays hidden until it is shown itself.
        cover.show();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(60, 30));
        QCOMPARE(clicked.count(), 1);
    }

    void backgroundImageWinsOverTheColour()
    {
        BackgroundView view;
        view.resize(20, 20);
        view.setBackgroundColor(QColor(Qt::red));
        QCOMPARE(view.grab().toImage().pixel(10, 10), QColor(Qt::red).rgb());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The image is only 4 by 4 on a view of 20 by 20, yet the middle must turn blue, so
        // drawing it once in the top left corner isn't enough.
        view.setBackgroundImage(image);
        QCOMPARE(view.grab().toImage().pixel(10, 10), QColor(Qt::blue).rgb());
        // A null image takes the picture away, and the colour set before it is still there.
        view.setBackgroundImage(QImage());
        QCOMPARE(view.grab().toImage().pixel(10, 10), QColor(Qt::red).rgb());
    }
};

QTEST_MAIN(FieldsTest)
#include "fields_test.moc"
