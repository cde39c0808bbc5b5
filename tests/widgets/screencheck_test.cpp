// The screen check on what a window shows. Faint texts and pictures wherever they are painted: a button's
// title on the button's own colour (style sheet or palette), a list row's texts and the buttons it paints,
// a field's and a text view's placeholder, a view's own painting, a button showing only a picture (3:1);
// each named in the colours that fall short, none in a darker shade of the same colour. And the texts a list
// paints itself: a name shortened with three dots while its row has room past it is named; one shortened
// only as far as the row ends, or not at all, is not. And a stop of the Tab chain without a name: an area
// that takes the focus by default is one, unless it takes none or is named. And a sentence over a list that
// screen readers do not hear with the list. And a long text from outside:
// one its parent cuts off is named, one scrolled inside an area or shortened by its label (which breaks its
// lines inside a long word too) is not.
#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"
#include "widgets/listnote.h"
#include "widgets/screencheck.h"
#include "widgets/scrollingbody.h"
#include "widgets/scrollingtext.h"
#include "widgets/wrappinglabel.h"

#include <QGraphicsView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace velmora;

namespace {

// Paints each row's name shortened to `width` pixels (or to the row's end for 0), and a badge at the
// row's right end.
class NameDelegate final : public QStyledItemDelegate {
public:
    explicit NameDelegate(int width) : m_width(width) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect badge(option.rect.right() - 24, option.rect.top() + 4, 20, option.rect.height() - 8);
        const int width = m_width ? m_width : badge.left() - option.rect.left() - 8;
        const QRect name(option.rect.left() + 4, option.rect.top(), width, option.rect.height());
        painter->drawText(name, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, name.width()));
        painter->setBrush(Qt::darkGreen);
        painter->drawEllipse(badge);
    }

private:
    int m_width;
};

// The fixtures that show a colour: `colour` is the fill behind white titles, or the colour of a text or
// picture on white.
enum class Fixture { styledButton, paletteButton, rowButton, rowText, fieldPlaceholder, textViewPlaceholder, iconButton, paintedView };

// A row with a name and, right of it, a button in `fill` with a white title; or, with no fill, a second
// line in `colour`.
class RowDelegate final : public QStyledItemDelegate {
public:
    RowDelegate(QColor colour, bool button) : m_colour(colour), m_button(button) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->fillRect(option.rect, Qt::white);
        painter->setPen(Qt::black);
        const QRect name(option.rect.left() + 4, option.rect.top(), 140, option.rect.height() / 2);
        painter->drawText(name, Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
        if (m_button) {
            const QRect button(option.rect.right() - 84, option.rect.top() + 8, 74, 24);
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_colour);
            painter->drawRoundedRect(button, 4, 4);
            painter->setPen(Qt::white);
            painter->drawText(button, Qt::AlignCenter, QStringLiteral("Accept"));
        } else {
            painter->setPen(m_colour);
            painter->drawText(name.translated(0, name.height()), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("2 members"));
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), 40);
    }

private:
    QColor m_colour;
    bool m_button;
};

// A view that paints its text itself, on white.
class PaintedView final : public QWidget {
public:
    explicit PaintedView(QColor colour) : m_colour(colour) { setMinimumSize(200, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(m_colour);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Not rated yet"));
    }

private:
    QColor m_colour;
};

// A star outlined in `colour` on white, as a rating button shows it.
QIcon starIcon(const QColor& colour)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({{12, 1}, {15, 9}, {23, 9}, {17, 14}, {19, 22}, {12, 17}, {5, 22}, {7, 14}, {1, 9}, {9, 9}}));
    return QIcon(picture);
}

// A window on white holding the fixture, and what keeps the fixture's parts alive.
struct Stage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<QStringListModel> model;
    std::unique_ptr<RowDelegate> delegate;
};

void build(Stage& stage, Fixture fixture, const QColor& colour)
{
    QWidget* window = stage.window.get();
    QPalette white = window->palette();
    for (const auto role : {QPalette::Window, QPalette::Base})
        white.setColor(role, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    window->setPalette(white);
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window);
    switch (fixture) {
    case Fixture::styledButton: {
        auto* button = new QPushButton(QStringLiteral("Remove"));
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; padding: 4px 12px; }")
                                  .arg(colour.name()));
        layout->addWidget(button);
        break;
    }
    case Fixture::paletteButton: {
        auto* button = new QPushButton(QStringLiteral("Decline"));
        button->setFlat(true);
        button->setAutoFillBackground(true);
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, colour);
        palette.setColor(QPalette::ButtonText, Qt::white);
        button->setPalette(palette);
        layout->addWidget(button);
        break;
    }
    case Fixture::rowButton:
    case Fixture::rowText: {
        auto* list = new QListView;
        list->setAccessibleName(QStringLiteral("Requests"));
        stage.model = std::make_unique<QStringListModel>(QStringList{QStringLiteral("Eve Example")});
        stage.delegate = std::make_unique<RowDelegate>(colour, fixture == Fixture::rowButton);
        list->setModel(stage.model.get());
        list->setItemDelegate(stage.delegate.get());
        layout->addWidget(list);
        break;
    }
    case Fixture::fieldPlaceholder:
    case Fixture::textViewPlaceholder: {
        QWidget* field = nullptr;
        if (fixture == Fixture::fieldPlaceholder)
            field = new QLineEdit;
        else
            field = new QPlainTextEdit;
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->setPlaceholderText(QStringLiteral("Your e-mail address"));
        else
            qobject_cast<QPlainTextEdit*>(field)->setPlaceholderText(QStringLiteral("Write feedback details"));
        field->setAccessibleName(QStringLiteral("Field"));
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, colour);
        field->setPalette(palette);
        layout->addWidget(field);
        break;
    }
    case Fixture::iconButton: {
        auto* star = new QToolButton;
        star->setIcon(starIcon(colour));
        star->setIconSize(QSize(24, 24));
        star->setAutoRaise(true);
        star->setAccessibleName(QStringLiteral("1 star"));
        layout->addWidget(star);
        break;
    }
    case Fixture::paintedView:
        layout->addWidget(new PaintedView(colour));
        break;
    }
    window->resize(360, 140);
}

}  // namespace

Q_DECLARE_METATYPE(Fixture)

class ScreenCheckTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFaintTextOrPictureIsNamedWhereverItIsPainted_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("named");  // the text the fault names; none when nothing falls short
        const QColor green(0x2e, 0xb8, 0x72);
        const QColor red(0xe0, 0x4f, 0x5f);
        const QColor darkGreen(0x1f, 0x7b, 0x4c);
        const QColor darkRed(0xd6, 0x26, 0x39);
        const QColor grey(0x80, 0x80, 0x80);  // 4.0:1 on white
        const QColor lightGrey(0xaa, 0xaa, 0xaa);
        const QColor darkGrey(0x66, 0x66, 0x66);
        QTest::newRow("styled button, white on green") << Fixture::styledButton << green << QStringLiteral("Remove");
        QTest::newRow("styled button, white on dark green") << Fixture::styledButton << darkGreen << QString();
        QTest::newRow("button in its palette's red") << Fixture::paletteButton << red << QStringLiteral("Decline");
        QTest::newRow("button in its palette's dark red") << Fixture::paletteButton << darkRed << QString();
        QTest::newRow("row button, white on green") << Fixture::rowButton << green << QStringLiteral("Accept");
        QTest::newRow("row button, white on red") << Fixture::rowButton << red << QStringLiteral("Accept");
        QTest::newRow("row button, white on dark green") << Fixture::rowButton << darkGreen << QString();
        QTest::newRow("row's second line in grey") << Fixture::rowText << grey << QStringLiteral("2 members");
        QTest::newRow("row's second line in dark grey") << Fixture::rowText << darkGrey << QString();
        QTest::newRow("field placeholder in grey") << Fixture::fieldPlaceholder << grey << QStringLiteral("Your e-mail");
        QTest::newRow("field placeholder in dark grey") << Fixture::fieldPlaceholder << darkGrey << QString();
        QTest::newRow("text view placeholder in light grey")
            << Fixture::textViewPlaceholder << lightGrey << QStringLiteral("Write feedback details");
        QTest::newRow("text view placeholder in dark grey") << Fixture::textViewPlaceholder << darkGrey << QString();
        QTest::newRow("star outlined in light grey") << Fixture::iconButton << QColor(0xd0, 0xd0, 0xd0) << QStringLiteral("1 star");
        QTest::newRow("star outlined in grey") << Fixture::iconButton << grey << QString();
        QTest::newRow("painted view's text in light grey") << Fixture::paintedView << lightGrey << QStringLiteral("Not rated");
        QTest::newRow("painted view's text in dark grey") << Fixture::paintedView << darkGrey << QString();
    }

    void aFaintTextOrPictureIsNamedWhereverItIsPainted()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QColor, colour);
        QFETCH(QString, named);
        Stage stage;
        build(stage, fixture, colour);
        stage.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(stage.window.get()));
        const QStringList faint = ScreenCheck::faults(stage.window.get()).filter(QStringLiteral("contrast"));
        if (named.isEmpty()) {
            QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(faint.size(), 1);
            QVERIFY2(faint.first().contains(named), qPrintable(faint.first()));
        }
    }

    void aShortenedRowTextIsNamedOnlyWhileItsRowHasRoom_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("named");
        const QString longName = QStringLiteral("Maximilian Featherstonehaugh-Wolfeschlegel of Somerset");
        QTest::newRow("shortened far before the row's end") << longName << 80 << true;
        QTest::newRow("shortened at the badge") << longName << 0 << false;
        QTest::newRow("short enough to show whole") << QStringLiteral("Ada") << 80 << false;
    }

    void aShortenedRowTextIsNamedOnlyWhileItsRowHasRoom()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(bool, named);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new QListView;
        list->setAccessibleName(QStringLiteral("Members"));
        QStringListModel model({name});
        NameDelegate delegate(width);
        list->setModel(&model);
        list->setItemDelegate(&delegate);
        layout->addWidget(list);
        window.resize(360, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList shortened = ScreenCheck::faults(&window).filter(QStringLiteral("while its row has room"));
        QCOMPARE(shortened.size(), named ? 1 : 0);
    }

    void aFocusStopWithoutANameIsNamed_data()
    {
        QTest::addColumn<bool>("chart");
        QTest::addColumn<bool>("takesFocus");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("named");
        QTest::newRow("scroll area") << false << true << QString() << true;
        QTest::newRow("chart's view") << true << true << QString() << true;
        QTest::newRow("scroll area that takes no focus") << false << false << QString() << false;
        QTest::newRow("chart's view that takes no focus") << true << false << QString() << false;
        QTest::newRow("named scroll area") << false << true << QStringLiteral("Teams") << false;
    }

    void aFocusStopWithoutANameIsNamed()
    {
        QFETCH(bool, chart);
        QFETCH(bool, takesFocus);
        QFETCH(QString, name);
        QFETCH(bool, named);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QAbstractScrollArea* area = chart ? static_cast<QAbstractScrollArea*>(new QGraphicsView) : new QScrollArea;
        area->setObjectName(QStringLiteral("area"));
        if (!takesFocus)
            area->setFocusPolicy(Qt::NoFocus);
        area->setAccessibleName(name);
        layout->addWidget(area);
        window.resize(360, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList unnamed = ScreenCheck::faults(&window).filter(QStringLiteral("no name for screen readers"));
        QCOMPARE(unnamed.size(), named ? 1 : 0);
        if (named)
            QVERIFY2(unnamed.first().contains(QStringLiteral("area")), qPrintable(unnamed.first()));
    }

    // A screen reader is given a list's rows, not what lies over them: a sentence over an empty list is named
    // unless the list itself says it, as its note makes it do, or as its name does.
    void aSentenceOverAListIsNamedUnlessTheListSaysIt_data()
    {
        QTest::addColumn<QString>("over");
        QTest::addColumn<bool>("named");
        QTest::newRow("a label over the rows") << QStringLiteral("label") << true;
        QTest::newRow("the list's note") << QStringLiteral("note") << false;
        QTest::newRow("a label the list's name says") << QStringLiteral("said by the name") << false;
        QTest::newRow("the list's note, hidden") << QStringLiteral("hidden note") << false;
    }

    void aSentenceOverAListIsNamedUnlessTheListSaysIt()
    {
        QFETCH(QString, over);
        QFETCH(bool, named);
        const QString sentence = QStringLiteral("No one is ranked yet.");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new QListView;
        list->setObjectName(QStringLiteral("ranking"));
        list->setAccessibleName(over == QStringLiteral("said by the name") ? sentence : QStringLiteral("Ranking"));
        layout->addWidget(list);
        if (over.endsWith(QStringLiteral("note"))) {
            auto* note = new widgets::ListNote(list, 8);
            note->say(sentence, over == QStringLiteral("note"));
        } else {
            auto* label = new QLabel(sentence, list->viewport());
            label->setGeometry(8, 8, 300, 40);
        }
        window.resize(360, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = ScreenCheck::faults(&window);
        const QStringList unheard = faults.filter(QStringLiteral("is not heard by screen readers"));
        QVERIFY2(unheard.size() == (named ? 1 : 0), qPrintable(faults.join(QLatin1Char('\n'))));
        if (named)
            QVERIFY2(unheard.first().contains(sentence) && unheard.first().contains(QStringLiteral("ranking")),
                     qPrintable(unheard.first()));
    }

    void aLongTextIsNamedOnlyWhereItIsCutOff_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("named");
        QTest::newRow("label squeezed by its layout") << QStringLiteral("squeezed") << true;
        QTest::newRow("label of a set height in a panel too small for it") << QStringLiteral("panel") << true;
        QTest::newRow("label scrolled in a few lines") << QStringLiteral("scrolling") << false;
        QTest::newRow("label that wraps and shortens") << QStringLiteral("wrapping") << false;
        QTest::newRow("label that shortens one line") << QStringLiteral("eliding") << false;
    }

    void aLongTextIsNamedOnlyWhereItIsCutOff()
    {
        QFETCH(QString, holder);
        QFETCH(bool, named);
        QStringList lines;
        for (int line = 1; line <= 40; ++line)
            lines << QStringLiteral("Line %1 of a description someone else wrote").arg(line);
        const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char(' ') + QString(200, QLatin1Char('W'));
        QWidget window;
        window.resize(360, 240);
        auto* layout = new QVBoxLayout(&window);
        if (holder == QStringLiteral("panel") || holder == QStringLiteral("squeezed")) {
            // A panel of a set height whose layout cannot hold its content: the label gets less height than
            // its lines need, or, when its height is set too, runs past the panel's bottom.
            auto* panel = new QWidget;
            panel->setFixedHeight(120);
            auto* inside = new QVBoxLayout(panel);
            auto* label = new QLabel(lines.join(QLatin1Char('\n')));
            if (holder == QStringLiteral("panel"))
                label->setFixedHeight(label->sizeHint().height());
            inside->addWidget(label);
            layout->addWidget(panel);
        } else if (holder == QStringLiteral("scrolling")) {
            auto* scrolling = new widgets::ScrollingText(4);
            scrolling->setAccessibleName(QStringLiteral("Description"));
            scrolling->setText(text);
            layout->addWidget(scrolling);
        } else if (holder == QStringLiteral("wrapping")) {
            auto* wrapping = new widgets::WrappingLabel;
            wrapping->setMaximumLines(3);
            wrapping->setText(text);
            layout->addWidget(wrapping);
        } else {
            auto* eliding = new widgets::ElidingLabel;
            eliding->setText(text);
            layout->addWidget(eliding);
        }
        layout->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.width(), 360);  // no text widens its window
        const QStringList faults = ScreenCheck::faults(&window);
        QVERIFY2(faults.filter(QStringLiteral("cut")).isEmpty() != named, qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A tooltip reaches past the screen when Qt cannot wrap it (one long word, as a plain text) or when it has
    // many lines (a name of sixty lines: Qt places it above the screen's top); the tooltip every long text gets
    // wraps inside the screen, shows its first dozen lines or so and then an ellipsis, and a name with line
    // breaks shortened on one line keeps them in it.
    void aTooltipPastTheScreenIsNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<bool>("cut");
        const QString word(200, QLatin1Char('W'));
        const QString address = QString(237, QLatin1Char('a')) + QStringLiteral("@example.com");
        QStringList lines;
        for (int i = 1; i <= 60; ++i)
            lines << QStringLiteral("Line %1 of a name").arg(i);
        const QString sixtyLines = lines.join(QLatin1Char('\n'));
        QTest::newRow("one long word as it stands") << word << false << false;
        QTest::newRow("a long e-mail address as it stands") << address << false << false;
        QTest::newRow("sixty lines as they stand") << sixtyLines << false << false;
        QTest::newRow("one long word, wrapped") << word << true << false;
        QTest::newRow("a long e-mail address, wrapped") << address << true << false;
        QTest::newRow("a markup-like name, wrapped") << QStringLiteral("<b>") + word + QStringLiteral("\nsecond line") << true << false;
        QTest::newRow("sixty lines, wrapped") << sixtyLines << true << true;
        QTest::newRow("one word of 5000 letters, wrapped") << QString(5000, QLatin1Char('W')) << true << true;
        QTest::newRow("5000 characters of words, wrapped") << QStringLiteral("word ").repeated(1000) << true << true;
        QTest::newRow("sixty empty lines, wrapped") << QString(60, QLatin1Char('\n')) + QStringLiteral("end") << true << true;
    }
    void aTooltipPastTheScreenIsNamed()
    {
        QFETCH(QString, text);
        QFETCH(bool, wrapped);
        QFETCH(bool, cut);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("Product"));
        button->setToolTip(wrapped ? widgets::plainToolTip(text) : text);
        layout->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = ScreenCheck::faults(&window).filter(QStringLiteral("tooltip"));
        QVERIFY2(faults.isEmpty() == wrapped, qPrintable(faults.join(QLatin1Char('\n'))));
        if (!wrapped)
            return;
        // Read as written: markup as markup, with its line breaks, nothing added but the ellipsis of a cut.
        const QString read = ScreenCheck::readToolTip(button->toolTip());
        if (!cut) {
            QCOMPARE(read, text);
            return;
        }
        QVERIFY2(read.endsWith(QChar(0x2026)), qPrintable(read.right(40)));
        QVERIFY(text.startsWith(read.chopped(1).trimmed().left(40)));
    }

    // A short tooltip is shown whole, however its lines are broken.
    void aShortTooltipIsWhole()
    {
        const QString name = QStringLiteral("Ada\nLovelace\n<b>Byron</b>");
        QCOMPARE(ScreenCheck::readToolTip(widgets::plainToolTip(name)), name);
    }

    // A name with line breaks is drawn on one line, its words side by side, and stays whole for screen
    // readers; shortened, it ends with an ellipsis on that line. Drawn as it stands, its lines would be stacked
    // in the label's one line of height and cut at the top and the bottom.
    void aNameWithLineBreaksIsDrawnOnOneLine_data()
    {
        QTest::addColumn<QString>("breakBetween");
        QTest::newRow("line feed") << QStringLiteral("\n");
        QTest::newRow("carriage return and line feed") << QStringLiteral("\r\n");
        QTest::newRow("carriage return") << QStringLiteral("\r");
        QTest::newRow("line separator") << QString(QChar::LineSeparator);
        QTest::newRow("paragraph separator") << QString(QChar::ParagraphSeparator);
        QTest::newRow("tab") << QStringLiteral("\t");
    }
    void aNameWithLineBreaksIsDrawnOnOneLine()
    {
        QFETCH(QString, breakBetween);
        const QString name = QStringList{QStringLiteral("Ada"), QStringLiteral("Lovelace"), QStringLiteral("Byron")}.join(breakBetween);
        widgets::ElidingLabel label;
        label.setAutoFillBackground(true);
        QPalette colours = label.palette();
        colours.setColor(QPalette::Window, Qt::white);
        colours.setColor(QPalette::WindowText, Qt::black);
        label.setPalette(colours);
        label.setText(name);
        QCOMPARE(label.sizeHint().height(), label.fontMetrics().height());
        label.resize(400, label.sizeHint().height());
        const QImage picture = label.grab().toImage();
        int inkRight = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (QColor(picture.pixel(x, y)).lightness() < 128)
                    inkRight = std::max(inkRight, x);
        const int sideBySide = label.fontMetrics().horizontalAdvance(QStringLiteral("Ada Lovelace By"));
        QVERIFY2(inkRight >= sideBySide, qPrintable(QStringLiteral("drawn %1 px wide, %2 px on one line").arg(inkRight).arg(sideBySide)));
        QVERIFY(!label.isElided());
        QCOMPARE(label.text(), name);  // whole for screen readers

        const QString shown = widgets::elidedLine(label.fontMetrics(), name, sideBySide);
        QVERIFY2(shown.startsWith(QStringLiteral("\u2068Ada")) && shown.contains(QStringLiteral("Lovelace"))
                     && !shown.contains(breakBetween.back()) && shown.endsWith(QStringLiteral("\u2026\u2069")),
                 qPrintable(shown));
        label.resize(sideBySide, label.height());
        QVERIFY(label.isElided());
    }

    // A text shortened on screen stays whole for screen readers, and a text that scrolls is a stop of the Tab
    // chain only while it does, so that the keys can scroll it.
    void aLongTextStaysWholeAndScrollsByTheKeysOnlyWhenLonger()
    {
        widgets::WrappingLabel label;
        label.setMaximumLines(2);
        const QString word(200, QLatin1Char('W'));
        label.setText(word);
        label.resize(200, label.heightForWidth(200));
        QVERIFY(label.isElided());
        QCOMPARE(label.text(), word);
        QCOMPARE(label.height(), 2 * label.fontMetrics().lineSpacing());
        label.setText(QStringLiteral("Short"));
        QVERIFY(!label.isElided());

        widgets::ScrollingText scrolling(3);
        scrolling.resize(240, 10);
        scrolling.setText(QStringLiteral("One line"));
        QVERIFY(!scrolling.scrolls());
        QCOMPARE(scrolling.focusPolicy(), Qt::NoFocus);
        scrolling.setText(word);
        QVERIFY(scrolling.scrolls());
        QCOMPARE(scrolling.height(), 3 * scrolling.label()->fontMetrics().lineSpacing());
        QVERIFY(scrolling.focusPolicy() & Qt::TabFocus);
        // The scroll bar reaches every line: scrolled to its end, the text's last line shows.
        scrolling.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scrolling));
        QScrollBar* bar = scrolling.verticalScrollBar();
        QVERIFY(bar->isVisible());
        bar->setValue(bar->maximum());
        const int textHeight = scrolling.label()->heightForWidth(scrolling.label()->width());
        QCOMPARE(bar->maximum(), textHeight - scrolling.viewport()->height());
        QCOMPARE(scrolling.label()->y() + textHeight, scrolling.viewport()->height());
    }

    // A screen whose body comes to scroll keeps its own Tab order, also across its nested layouts: Tab from
    // what comes before it leads to its first stop.
    void aScreenThatScrollsWhenShortKeepsItsTabOrder()
    {
        QWidget window;
        auto* tab = new QPushButton(QStringLiteral("Tab"), &window);
        auto* screen = new QWidget(&window);
        auto* rows = new QVBoxLayout(screen);
        auto* top = new QHBoxLayout;
        auto* name = new QLineEdit;
        auto* edit = new QPushButton(QStringLiteral("Edit"));
        auto* settings = new QPushButton(QStringLiteral("Settings"));
        rows->addWidget(name);
        rows->addWidget(edit);
        top->addWidget(settings);
        rows->addLayout(top);
        QWidget::setTabOrder(settings, name);
        QWidget::setTabOrder(name, edit);

        widgets::scrollBodyWhenShort(screen);
        QList<QWidget*> stops{tab};
        for (QWidget* next = tab->nextInFocusChain(); next != tab; next = next->nextInFocusChain())
            if (next->focusPolicy() & Qt::TabFocus)
                stops.append(next);
        QCOMPARE(stops, (QList<QWidget*>{tab, settings, name, edit}));
    }
};

QTEST_MAIN(ScreenCheckTest)
#include "screencheck_test.moc"
