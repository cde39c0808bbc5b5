#include "foundation/defaultsregistration.h"
#include "foundation/propertylist.h"
#include "foundation/userdefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace velmora;

namespace {
QByteArray plist(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" + body + "</plist>\n";
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}
}  // namespace

TEST(PropertyList, readsEveryValueKind)
{
    QString error;
    const auto value = propertylist::parse(plist(R"(<dict>
        <key>name</key><string>Velmora &amp; co</string>
        <key>empty</key><string/>
        <key>count</key><integer>-42</integer>
        <key>ratio</key><real>0.25</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>since</key><date>2026-12-13T10:00:00Z</date>
        <key>blob</key><data>
            AAH/
        </data>
        <key>list</key><array><integer>1</integer><string>two</string><array/></array>
        <key>nested</key><dict><key>inner</key><string> spaced </string></dict>
    </dict>)"), "test.plist", &error);
    ASSERT_TRUE(value.has_value()) << error.toStdString();
    const QVariantMap map = value->toMap();
    EXPECT_EQ(map.value("name"), QVariant(QString("Velmora & co")));
    EXPECT_EQ(map.value("empty"), QVariant(QString()));
    EXPECT_EQ(map.value("count"), QVariant(qlonglong(-42)));
    EXPECT_EQ(map.value("ratio"), QVariant(0.25));
    EXPECT_EQ(map.value("on"), QVariant(true));
    EXPECT_EQ(map.value("off"), QVariant(false));
    EXPECT_EQ(map.value("since").toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(map.value("blob"), QVariant(QByteArray("\x00\x01\xff", 3)));
    EXPECT_EQ(map.value("list").toList(), (QVariantList{qlonglong(1), QString("two"), QVariantList{}}));
    EXPECT_EQ(map.value("nested").toMap().value("inner"), QVariant(QString(" spaced ")));
}

TEST(PropertyList, malformedListsGiveAnErrorNamingTheFileAndLine)
{
    const std::pair<QByteArray, const char*> cases[] = {
        {"<plist><dict><key>a</key></dict></plist>", "has no value"},
        {"<plist><dict><string>x</string></dict></plist>", "a value without a <key>"},
        {"<plist><dict><key>a</key><key>b</key></dict></plist>", "a <key> without a value"},
        {"<plist><array><key>a</key></array></plist>", "<key> outside a <dict>"},
        {"<plist><integer>12x</integer></plist>", "<integer> does not hold a valid value"},
        {"<plist><real>abc</real></plist>", "<real>"},
        {"<plist><date>yesterday</date></plist>", "<date>"},
        {"<plist><data>!!</data></plist>", "<data>"},
        {"<plist><set/></plist>", "unknown element <set>"},
        {"<dict/>", "not <plist>"},
        {"<plist><string>a<true/></string></plist>", "inside a value"},
        {"<plist><string>a</string><string>b</string></plist>", "more than one value"},
        {"<plist>words<dict/></plist>", "text where no text belongs"},
        {"<plist></plist>", "no <plist> value"},
        {"<plist><dict>", "no element found"},
        {"", "no element found"},
        {"<!DOCTYPE plist [<!ENTITY a \"aaaa\">]><plist><string>&a;</string></plist>", "entity declarations"},
    };
    for (const auto& [xml, message] : cases) {
        QString error;
        EXPECT_EQ(propertylist::parse(xml, "broken.plist", &error), std::nullopt) << xml.constData();
        EXPECT_TRUE(error.startsWith("broken.plist: line ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(message))) << error.toStdString();
    }
}

TEST(PropertyList, aDefaultsFileMustBeAReadableDictionary)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_EQ(propertylist::readDictionary(dir.filePath("missing.plist"), &error), std::nullopt);
    EXPECT_TRUE(error.contains("missing.plist: cannot be read")) << error.toStdString();

    const QString array = writeFile(dir, "array.plist", plist("<array/>"));
    EXPECT_EQ(propertylist::readDictionary(array, &error), std::nullopt);
    EXPECT_EQ(error, array + ": the top level is not a dictionary");
}

TEST(DefaultsRegistration, registersTheBuiltInListInBothStoresUnderStoredValues)
{
    QTemporaryDir dir;
    UserDefaults standard(dir.filePath("Velmora.conf"));
    UserDefaults shared(dir.filePath("group.org.velmora.Velmora.share.conf"));
    standard.setValue("HAVE_TRIGGERD_ONBOARD_FLOW", true);

    QString error;
    ASSERT_TRUE(registerDefaultsFromPlist(velmoraDefaultsResource, standard, shared, &error)) << error.toStdString();
    EXPECT_TRUE(standard.boolean("HAVE_TRIGGERD_ONBOARD_FLOW"));  // stored wins over registered
    EXPECT_TRUE(shared.contains("OPEN_AT_LOGIN"));
    EXPECT_FALSE(shared.boolean("OPEN_AT_LOGIN"));
    EXPECT_TRUE(standard.contains("SERVER_BASE_URL"));
    EXPECT_EQ(standard.string("SERVER_BASE_URL"), "");

    UserDefaults reopened(dir.filePath("group.org.velmora.Velmora.share.conf"));
    EXPECT_FALSE(reopened.contains("OPEN_AT_LOGIN"));  // registered values are never written
}

TEST(DefaultsRegistration, aBrokenListRegistersNothing)
{
    QTemporaryDir dir;
    UserDefaults standard(dir.filePath("Velmora.conf"));
    UserDefaults shared(dir.filePath("shared.conf"));
    const QString path = writeFile(dir, "velmora-defaults.plist", plist("<dict><key>A</key><true/><key>B</key></dict>"));
    QString error;
    EXPECT_FALSE(registerDefaultsFromPlist(path, standard, shared, &error));
    EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
    EXPECT_FALSE(standard.contains("A"));
    EXPECT_FALSE(shared.contains("A"));
}
