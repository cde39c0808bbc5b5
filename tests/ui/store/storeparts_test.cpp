// The store's small rules: the receipt's date, the store title with its flag, web links, the points text.
#include "ui/store/storeviewcontroller.h"
#include "ui/store/storeviewparts.h"

#include <QTest>

#include <ctime>

using namespace velmora;
using namespace velmora::storeui;

class StorePartsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void orderDatesAreLocalOnATwelveHourClockWithoutMark_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("morning, winter time") << "2024-03-01T09:30:00.000Z" << "01.03.24 at 10:30";
        QTest::newRow("afternoon shows 12-hour") << "2024-03-08T14:05:00.000Z" << "08.03.24 at 03:05";
        QTest::newRow("numeric offset") << "2024-03-08T14:05:00.000+0000" << "08.03.24 at 03:05";
        QTest::newRow("offset with colon") << "2024-03-08T14:05:00.000+01:00" << "08.03.24 at 02:05";
        QTest::newRow("noon is 12") << "2024-07-01T10:00:00.000Z" << "01.07.24 at 12:00";
        QTest::newRow("midnight is 12") << "2024-06-30T22:07:00.000Z" << "01.07.24 at 12:07";
        QTest::newRow("garbage") << "yesterday" << "";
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
        QTest::addColumn<QVariant>("country");
        QTest::addColumn<QString>("title");
        QTest::newRow("DE") << "Acme Labs" << QVariant(QStringLiteral("DE")) << QStringLiteral("🇩🇪 ACME LABS STORE");
        QTest::newRow("lower case") << "Acme" << QVariant(QStringLiteral("us")) << QStringLiteral("🇺🇸 ACME STORE");
        QTest::newRow("none stored") << "Acme" << QVariant() << "ACME STORE";
        QTest::newRow("three letters") << "Acme" << QVariant(QStringLiteral("DEU")) << "ACME STORE";
        QTest::newRow("digits") << "Acme" << QVariant(QStringLiteral("D3")) << "ACME STORE";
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
        QCOMPARE(pointsText(0), QStringLiteral("0 Points"));
        QCOMPARE(pointsText(std::nullopt), QStringLiteral("— Points"));
    }
};

QTEST_MAIN(StorePartsTest)
#include "storeparts_test.moc"
