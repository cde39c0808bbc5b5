// The screen check on the texts a list paints itself: a name shortened with three dots while its row has
// room past it is named; one shortened only as far as the row ends, or not at all, is not.
#include "widgets/screencheck.h"

#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>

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

}  // namespace

class ScreenCheckTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
};

QTEST_MAIN(ScreenCheckTest)
#include "screencheck_test.moc"
