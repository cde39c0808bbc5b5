// The feedback window's mail as the team receives it: sent through the real mail sender to a local SES
// (aws-ses-v2-local) and read back from its store.
#include "foundation/userdefaults.h"
#include "mail/emailutils.h"
#include "mail/mailsettings.h"
#include "mail/sesmailer.h"
#include "support/localses.h"
#include "ui/feedback/feedbackmail.h"
#include "foundation/notificationcenter.h"
#include "ui/feedback/feedbackopener.h"
#include "widgets/flatbutton.h"

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace velmora;

namespace {

using testsupport::LocalSes;

}  // namespace

class FeedbackDeliveryTest : public QObject {
    Q_OBJECT
private slots:
    void feedbackReachesTheTeamWithStarsAndARedactedLogOrSaysThereIsNoService()
    {
        LocalSes ses;
        QVERIFY2(ses.start(), "aws-ses-v2-local did not start (run scripts/install-peers.sh)");
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath("Velmora.conf"));
        defaults.setValue(mailsettings::kEndpoint, QStringLiteral("http://127.0.0.1:%1").arg(ses.port));
        defaults.setValue(feedbackmail::kSenderAddressKey, "support@velmora.org");
        defaults.setValue(feedbackmail::kRecipientAddressKey, "team@velmora.org");
        EmailUtils::setMailer(std::make_shared<SesMailer>(defaults));

        const QString logPath = dir.filePath("velmora_log.txt");
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("------------- Starting Velmora\nAuthorization: Bearer adasToken.abc.def\n");
        log.close();
        std::vector<QString> alerts;
        NotificationCenter notifications;
        FeedbackOpener opener(FeedbackServices{defaults, [] { return QStringLiteral("ada@velmora.org"); }, {},
                                               [&](const QString&, const QString& text, QWidget*) { alerts.push_back(text); }},
                              notifications, [&]() -> std::optional<QString> { return logPath; });
        opener.sendDebugLog(nullptr);
        auto& form = *opener.controller();
        form.descriptionTextView->setPlainText(QStringLiteral("Schön: the weekly graph helps"));
        form.starClicked(4);
        QSignalSpy finished(&form, &SendDebugLogWindowController::sendFinished);

        // Without credentials the sender refuses and nothing reaches the service.
        QTest::mouseClick(form.sendButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
        QCOMPARE(finished[0][0].toBool(), false);
        QCOMPARE(alerts.back(), feedbackmail::kNotConfigured);
        const auto none = ses.emails();
        QVERIFY2(none.is_array(), "the local SES store could not be read");
        QCOMPARE(none.size(), size_t(0));

        defaults.setValue(mailsettings::kAccessKeyId, QStringLiteral("AKIAVELMORATEST00001"));
        defaults.setValue(mailsettings::kSecretAccessKey, QStringLiteral("wJalrXUtnFEMI/K7MDENG+bPxRfiCYVELMORAKEY"));
        QTest::mouseClick(form.sendButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 60000);
        QCOMPARE(finished[1][0].toBool(), true);
        QVERIFY(!form.window()->isVisible());

        const auto emails = ses.emails();
        QCOMPARE(emails.size(), size_t(1));
        const auto& email = emails[0];
        QCOMPARE(email.at("from").get<std::string>(), std::string("\"Velmora Dev Support\" <support@velmora.org>"));
        QVERIFY(email.at("destination").at("to") == nlohmann::json::array({"team@velmora.org"}));
        QCOMPARE(email.at("subject").get<std::string>(), std::string("Velmora - Feedback Linux"));
        const QString text = QString::fromStdString(email.at("body").at("text").get<std::string>());
        QVERIFY2(text.contains(QStringLiteral("Schön: the weekly graph helps")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Stars Provided: 4")));
        QVERIFY(text.contains(QStringLiteral("ada@velmora.org")));
        QCOMPARE(email.at("attachments").size(), size_t(1));
        const auto& file = email.at("attachments")[0];
        QCOMPARE(file.at("filename").get<std::string>(), std::string("log.text"));
        const QByteArray attached = QByteArray::fromBase64(QByteArray::fromStdString(file.at("content").get<std::string>()));
        QVERIFY(attached.startsWith("------------- Starting Velmora\n"));
        QVERIFY2(!attached.contains("adasToken"), attached.constData());
    }
};

QTEST_MAIN(FeedbackDeliveryTest)
#include "feedbackdelivery_test.moc"
