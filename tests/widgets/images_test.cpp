/*
 * Checks that icons are painted on demand at the size asked for, not scaled from a fixed set. One
 * test passes in its own paint function and counts its calls, which shows when drawing happens and
 * when an earlier result is reused. The other looks icons up by name and inspects the pixels.
 */
#include "widgets/renderedicon.h"
#include "widgets/widgetimages.h"

#include <QTest>

using namespace velmora::widgets;

class ImagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aRenderedIconDrawsASizeOnlyWhenFirstAskedForIt()
    {
        // Declared before the icon because the paint function holds a reference to it and runs
        // later, from within pixmap().
        QList<QSize> drawn;
        const QIcon icon = renderedIcon(
            [&drawn](QSize size) {
                drawn.append(size);
                QPixmap pixmap(size);
                pixmap.fill(Qt::darkGreen);
                return pixmap;
            },
            {QSize(16, 16), QSize(32, 32)});
        QVERIFY(drawn.isEmpty());
        QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32)}));

        // 26 is not among the offered sizes, yet the result is exactly 26 wide, with no drawing at
        // 16 or 32 behind it.
        QCOMPARE(icon.pixmap(QSize(26, 26)).size(), QSize(26, 26));
        QCOMPARE(icon.pixmap(QSize(26, 26)).toImage().pixelColor(3, 3), QColor(Qt::darkGreen));
        const QIcon copy = icon;
        QCOMPARE(copy.pixmap(QSize(26, 26)).size(), QSize(26, 26));
        // Three requests, one of them through a copy, cost one drawing: copies share what has been
        // drawn.
        QCOMPARE(drawn, QList<QSize>({QSize(26, 26)}));

        // The disabled look is made from the same drawing, not drawn again.
        const QImage disabled = icon.pixmap(QSize(26, 26), QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), QSize(26, 26));
        QVERIFY(disabled.pixelColor(3, 3) != QColor(Qt::darkGreen));
        QCOMPARE(drawn.size(), 1);
    }

    void namedIconsAreDrawnAtTheAskedSizeAndUnknownNamesGiveNone()
    {
        const QIcon star = namedIcon(QStringLiteral("star-icon"));
        QVERIFY(!star.isNull());
        QCOMPARE(star.availableSizes().size(), 4);
        const QImage image = star.pixmap(QSize(40, 40)).toImage();
        QCOMPARE(image.size(), QSize(40, 40));
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = image.pixelColor(x, y).alpha() > 0;
        // A blank pixmap would pass the size check, so at least one pixel must not be fully
        // transparent.
        QVERIFY(painted);
        QVERIFY(namedIcon(QStringLiteral("no-such-picture")).isNull());
    }
};

QTEST_MAIN(ImagesTest)
#include "images_test.moc"
