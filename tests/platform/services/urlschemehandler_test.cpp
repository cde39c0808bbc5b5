#include "platform/linux/urlschemehandler.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using velmora::platform::UrlSchemeHandler;

namespace {

const QString appId = QStringLiteral("org.velmora.Velmora");

class UrlSchemeHandlerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        m_previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("my home/config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("my home/data")).toUtf8());
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
        qputenv("XDG_DATA_HOME", m_previousData);
    }
    QString read(const QString& relative) const
    {
        QFile file(m_home.filePath(QStringLiteral("my home/") + relative));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_home;
    QByteArray m_previousConfig;
    QByteArray m_previousData;
};

TEST_F(UrlSchemeHandlerTest, theHiddenEntryStartsTheProgramWithTheUrlAndBecomesTheDefaultOnce)
{
    const QString program = m_home.filePath(QStringLiteral("my home/bin/velmora"));
    ASSERT_TRUE(UrlSchemeHandler::install(appId, QStringLiteral("velmora"), program));
    const QString entry = read(QStringLiteral("data/applications/org.velmora.Velmora.desktop"));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"") + program + QStringLiteral("\" %u\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=x-scheme-handler/velmora;\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nNoDisplay=true\n")));
    const QString once = read(QStringLiteral("config/mimeapps.list"));
    EXPECT_EQ(once, "[Default Applications]\nx-scheme-handler/velmora=org.velmora.Velmora.desktop\n");
    ASSERT_TRUE(UrlSchemeHandler::install(appId, QStringLiteral("velmora"), program));
    EXPECT_EQ(read(QStringLiteral("config/mimeapps.list")), once);
}

TEST(UrlSchemeDefaults, otherLinesAndAnEarlierChoiceAreKept)
{
    const QString entry = QStringLiteral("org.velmora.Velmora.desktop");
    const std::pair<const char*, const char*> cases[] = {
        {"", "[Default Applications]\nx-scheme-handler/velmora=org.velmora.Velmora.desktop\n"},
        {"[Added Associations]\ntext/plain=gedit.desktop;\n",
         "[Added Associations]\ntext/plain=gedit.desktop;\n[Default Applications]\n"
         "x-scheme-handler/velmora=org.velmora.Velmora.desktop\n"},
        {"[Default Applications]\ntext/html=firefox.desktop\n\n[Added Associations]\nimage/png=eog.desktop;\n",
         "[Default Applications]\nx-scheme-handler/velmora=org.velmora.Velmora.desktop\ntext/html=firefox.desktop\n\n"
         "[Added Associations]\nimage/png=eog.desktop;\n"},
        {"[Default Applications]\nx-scheme-handler/velmora=other.desktop\n",
         "[Default Applications]\nx-scheme-handler/velmora=other.desktop\n"},
    };
    for (const auto& [before, after] : cases)
        EXPECT_EQ(UrlSchemeHandler::withDefaultHandler(QString::fromUtf8(before), QStringLiteral("velmora"), entry),
                  QString::fromUtf8(after))
            << before;
}

}  // namespace
