// The store's small rules: the receipt's date, the store title with its flag, web links, the points text,
// and a card's texts in their places whatever their length.
#include "ui/store/productcard.h"
#include "ui/store/storeviewcontroller.h"
#include "ui/store/storeviewparts.h"
#include "widgets/imageview.h"
#include "widgets/wrappinglabel.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTest>

#include <ctime>

using namespace velmora;
using namespace velmora::storeui;

// Qt Test runs each slot once per row of the slot of the same name ending in _data, or once if
// there is none, and a QFETCH must name a column with its exact type. The text rules are called as
// plain functions; the card needs a shown window, because its layout places the texts only then.
class StorePartsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set before the first date is converted, since the expected texts count on Berlin: one
        // hour ahead of UTC in winter, two in summer. tzset makes the C library read TZ again;
        // without the pair the rows would depend on the computer's own zone.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void orderDatesAreLocalOnATwelveHourClockWithoutMark_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("morning, winter time") << "2024-03-01T09:30:00.000Z" << "01.03.24 at 10:30";
        // 14:05 UTC is 15:05 in Berlin in March, shown as 03:05 with no AM or PM. With the offset
        // +01:00 two rows below, 14:05 is already Berlin's time and gives 02:05.
        QTest::newRow("afternoon shows 12-hour") << "2024-03-08T14:05:00.000Z" << "08.03.24 at 03:05";
        QTest::newRow("numeric offset") << "2024-03-08T14:05:00.000+0000" << "08.03.24 at 03:05";
        QTest::newRow("offset with colon") << "2024-03-08T14:05:00.000+01:00" << "08.03.24 at 02:05";
        QTest::newRow("noon is 12") << "2024-07-01T10:00:00.000Z" << "01.07.24 at 12:00";
        // 22:07 UTC plus two summer hours is 00:07 on the next day, so the date moves from 30 June
        // to 01.07 and hour 0 is written as 12.
        QTest::newRow("midnight is 12") << "2024-06-30T22:07:00.000Z" << "01.07.24 at 12:07";
        QTest::newRow("garbage") << "yesterday" << "";
        // A form other than the expected one gives an empty text, not a guess: milliseconds are
        // required, and a date with the right form still has to exist in the calendar.
        QTest::newRow("no milliseconds") << "2024-03-01T09:30:00Z" << "";
        QTest::newRow("impossible date") << "2024-02-30T09:30:00.000Z" << "";
    }
    void orderDatesAreLocalOnATwelveHourClockWithoutMark()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, shown);
        QCOMPARE(orderDateText(createdAt), shown);
    }

    void storeTitleCarriesTheFlagOnlyForTwoLetters_data()
    {
        QTest::addColumn<QString>("company");
        // A QVariant, so that a row can hold no country at all; the test turns an invalid one into
        // nullopt, which differs from an empty code.
        QTest::addColumn<QVariant>("country");
        QTest::addColumn<QString>("title");
        QTest::newRow("DE") << "Acme Labs" << QVariant(QStringLiteral("DE")) << QStringLiteral("🇩🇪 ACME LABS STORE");
        QTest::newRow("lower case") << "Acme" << QVariant(QStringLiteral("us")) << QStringLiteral("🇺🇸 ACME STORE");
        QTest::newRow("none stored") << "Acme" << QVariant() << "ACME STORE";
        QTest::newRow("three letters") << "Acme" << QVariant(QStringLiteral("DEU")) << "ACME STORE";
        QTest::newRow("digits") << "Acme" << QVariant(QStringLiteral("D3")) << "ACME STORE";
        // Two characters that are letters, but outside A to Z: a flag is built from one regional
        // indicator per Latin letter, so a check for letters in general would let this row
        // through.
        QTest::newRow("not ASCII") << "Acme" << QVariant(QStringLiteral("ÄÖ")) << "ACME STORE";
    }
    void storeTitleCarriesTheFlagOnlyForTwoLetters()
    {
        QFETCH(QString, company);
        QFETCH(QVariant, country);
        QFETCH(QString, title);
        const auto code = country.isValid() ? std::optional<QString>(country.toString()) : std::nullopt;
        QCOMPARE(storeTitle(company, code), title);
    }

    void onlyWebAddressesAreFollowed_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://shop.example.test/p1" << true;
        QTest::newRow("http") << "http://shop.example.test/p1" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
        // The scheme alone is not enough: an address with no host is refused too.
        QTest::newRow("no host") << "https://" << false;
    }
    void onlyWebAddressesAreFollowed()
    {
        QFETCH(QString, link);
        QFETCH(bool, web);
        QCOMPARE(isWebUrl(link), web);
    }

    void pointsAreWholeNumbersFollowedByPoints()
    {
        QCOMPARE(pointsText(250), QStringLiteral("250 Points"));
        QCOMPARE(pointsText(1), QStringLiteral("1 Point"));
        QCOMPARE(pointsText(0), QStringLiteral("0 Points"));
        // Unknown points get a dash, so that they cannot be taken for a balance or price of 0.
        QCOMPARE(pointsText(std::nullopt), QStringLiteral("— Points"));
    }

    // A card's name lies under its picture, the description under the name and over the price, whatever the
    // texts and the font's size: a description longer than its room shows the lines that fit, with an
    // ellipsis, and never pushes the name over the picture.
    void aCardsTextsKeepTheirPlaces_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("pointSize");
        QStringList forty;
        for (int i = 1; i <= 40; ++i)
            forty << QStringLiteral("line %1").arg(i);
        const QString filling = QStringLiteral("A description that fills every line the card has for it and more. ").repeated(4);
        // Four texts at four sizes make 16 rows. The size is part of each row's name, so a failure
        // tells which font broke the layout.
        for (const int size : {8, 10, 12, 14}) {
            const QByteArray at = " at " + QByteArray::number(size) + " pt";
            QTest::newRow("a short description" + at) << QStringLiteral("Fresh coffee") << size;
            QTest::newRow("a description that fills its lines" + at) << filling << size;
            QTest::newRow("forty lines" + at) << forty.join(QLatin1Char('\n')) << size;
            // A word without spaces offers word wrapping no place to break, unlike the other long
            // texts.
            QTest::newRow("one word of 200 letters" + at) << QString(200, QLatin1Char('W')) << size;
        }
    }
    void aCardsTextsKeepTheirPlaces()
    {
        QFETCH(QString, description);
        QFETCH(int, pointSize);
        QWidget window;
        QFont font = QApplication::font();
        font.setPointSize(pointSize);
        window.setFont(font);
        auto* card = new ProductCard(&window);
        card->productName()->setText(QStringLiteral("A product with a name too long for one line of a card"));
        card->productInfo()->setText(description);
        card->points()->setText(QStringLiteral("100 Points"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window can be exposed before the card's layout has run; geometries read earlier
        // would be empty or stale.
        QTRY_VERIFY(!card->layout()->geometry().isEmpty());
        const QRect picture = card->productImageView()->geometry();
        const QRect name = card->productName()->geometry();
        const QRect info = card->productInfo()->geometry();
        const QRect price = card->points()->geometry();
        const auto where = [&] {
            return QStringLiteral("picture %1-%2, name %3-%4, description %5-%6, price %7-%8")
                .arg(picture.top()).arg(picture.bottom()).arg(name.top()).arg(name.bottom())
                .arg(info.top()).arg(info.bottom()).arg(price.top()).arg(price.bottom());
        };
        // QRect::bottom() is the last row inside the rectangle, so strictly greater means no
        // shared pixel: a picture from 0 with height 100 ends at 99, and a name starting at 100
        // passes.
        QVERIFY2(name.top() > picture.bottom(), qPrintable(where()));
        // Order alone would also hold for a name squeezed to nothing, so it must keep the height
        // of at least one line.
        QVERIFY2(name.height() >= card->productName()->fontMetrics().height(), qPrintable(where()));
        QVERIFY2(info.top() > name.bottom() && info.bottom() < price.top(), qPrintable(where()));
        QVERIFY2(price.bottom() < card->height(), qPrintable(where()));
        auto* shown = qobject_cast<widgets::WrappingLabel*>(card->productInfo());
        QVERIFY(shown);
        // The short text must show whole and the three long ones must be shortened at each size,
        // so the expected value follows from the text and needs no column.
        QCOMPARE(shown->isElided(), description != QStringLiteral("Fresh coffee"));
        QCOMPARE(card->productInfo()->text(), description);  // whole for screen readers
    }
};

QTEST_MAIN(StorePartsTest)
#include "storeparts_test.moc"
