// The feedback window offscreen, with a stand-in mail sender: what it refuses, what it sends, how it
// shows the outcome, and that the one window keeps its form across openings of one sign-in only.
#include "account/emailaddress.h"
#include "foundation/constants.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "ui/feedback/feedbackmail.h"
#include "ui/feedback/feedbackopener.h"
#include "widgets/flatbutton.h"
#include "widgets/materialprogress.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <thread>

using namespace velmora;

namespace {

struct Alert {
    QString title, text;
};

// A form with its sender, alerts and log file; the sender keeps every request until the test answers it.
struct Harness {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath("Velmora.conf")};
    QString email = QStringLiteral("ada@velmora.org");
    std::vector<Alert> alerts;
    std::vector<FeedbackMailRequest> requests;
    std::vector<SendRawMailCompletion> completions;
    std::optional<QString> joinedLog;
    int joins = 0;
    NotificationCenter notifications;
    FeedbackOpener opener{
        FeedbackServices{defaults, [this] { return email; },
                         [this](FeedbackMailRequest request, SendRawMailCompletion completion) {
                             requests.push_back(std::move(request));
                             completions.push_back(std::move(completion));
                         },
                         [this](const QString& title, const QString& text, QWidget*) { alerts.push_back({title, text}); }},
        notifications, [this] {
            ++joins;
            return joinedLog;
        }};

    Harness()
    {
        defaults.setValue(feedbackmail::kSenderAddressKey, "support@velmora.org");
        defaults.setValue(feedbackmail::kRecipientAddressKey, "team@velmora.org");
        joinedLog = dir.filePath("velmora_log.txt");
        QFile log(*joinedLog);
        log.open(QIODevice::WriteOnly);
        log.write("started\nAuthorization: Bearer tok3n.secret.value\n");
    }
    SendDebugLogWindowController& open()
    {
        opener.sendDebugLog(nullptr);
        return *opener.controller();
    }
    // Answers the last request from a thread of its own, as the mail client does.
    void answer(std::optional<MailError> error)
    {
        std::thread([completion = completions.back(), error] {
            completion(error ? std::nullopt : std::optional(SendRawEmailResponse{"m-1", "r-1"}), error);
        }).join();
    }
};

void fill(SendDebugLogWindowController& form, const QString& email, const QString& text)
{
    form.emailInputField->setText(email);
    form.descriptionTextView->setPlainText(text);
}

}  // namespace

class FeedbackWindowTest : public QObject {
    Q_OBJECT
private slots:
    void sendRefusesAnIncompleteFormAndSendsNothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("alert");
        QTest::newRow("both empty: the e-mail is asked first") << "" << "" << true << "Please enter your email.";
        QTest::newRow("no e-mail") << "" << "Great" << true << "Please enter your email.";
        QTest::newRow("no feedback") << "ada@velmora.org" << "" << true << "Please add your feedback.";
        QTest::newRow("a malformed address") << "bob" << "Great" << true << kInvalidEmailMessage;
        QTest::newRow("no mail addresses configured")
            << "ada@velmora.org" << "Great" << false << feedbackmail::kNotConfigured;
    }
    void sendRefusesAnIncompleteFormAndSendsNothing()
    {
        QFETCH(QString, email);
        QFETCH(QString, text);
        QFETCH(bool, configured);
        QFETCH(QString, alert);
        Harness h;
        if (!configured)
            h.defaults.remove(feedbackmail::kRecipientAddressKey);
        auto& form = h.open();
        fill(form, email, text);
        QTest::mouseClick(form.sendButton, Qt::LeftButton);
        QCOMPARE(h.alerts.size(), size_t(1));
        QCOMPARE(h.alerts[0].title, QStringLiteral("Failed"));
        QCOMPARE(h.alerts[0].text, alert);
        QVERIFY(form.sendButton->isVisible());
        QVERIFY(!form.loaderView->animate());
        QCoreApplication::processEvents();
        QVERIFY(h.requests.empty());
        QCOMPARE(form.emailInputField->text(), email);
        QCOMPARE(form.descriptionTextView->toPlainText(), text);
    }

    void starFillsItselfAndTheOnesBeforeAndTheLastClickWins()
    {
        Harness h;
        auto& form = h.open();
        QCOMPARE(form.starsProvided, 0);
        QCOMPARE(form.starButtons.size(), size_t(5));
        QCOMPARE(form.starButtons[0]->accessibleName(), QStringLiteral("1 star"));
        QCOMPARE(form.starButtons[4]->accessibleName(), QStringLiteral("5 stars"));
        const auto filled = [&] {
            QList<bool> states;
            for (QToolButton* star : form.starButtons)
                states << star->property("filled").toBool();
            return states;
        };
        QTest::mouseClick(form.starButtons[3], Qt::LeftButton);
        QCOMPARE(form.starsProvided, 4);
        QCOMPARE(filled(), (QList<bool>{true, true, true, true, false}));
        QTest::mouseClick(form.starButtons[1], Qt::LeftButton);
        QCOMPARE(form.starsProvided, 2);
        QCOMPARE(filled(), (QList<bool>{true, true, false, false, false}));
    }

    void theOneWindowKeepsItsFormAndTakesTheAddressOnlyAtFirstLoad()
    {
        Harness h;
        auto& form = h.open();
        QVERIFY(form.window()->isVisible());
        QCOMPARE(form.window()->windowTitle(), QStringLiteral("Velmora Feedback"));
        QCOMPARE(form.emailInputField->text(), QStringLiteral("ada@velmora.org"));
        QCOMPARE(form.logFilePath, h.joinedLog);
        form.descriptionTextView->setPlainText("half written");
        form.starClicked(3);
        form.closeWindow();
        QVERIFY(!form.window()->isVisible());

        h.email = QStringLiteral("grace@velmora.org");
        h.joinedLog = std::nullopt;
        auto& again = h.open();
        QCOMPARE(&again, &form);
        QCOMPARE(h.joins, 2);
        QVERIFY2(again.window()->isVisible(), "a log that cannot be joined does not keep the window closed");
        QVERIFY(!again.logFilePath);
        QCOMPARE(again.emailInputField->text(), QStringLiteral("ada@velmora.org"));
        QCOMPARE(again.descriptionTextView->toPlainText(), QStringLiteral("half written"));
        QCOMPARE(again.starsProvided, 3);
    }

    // Ada's sign-in ends (or ben signs in) with her window open or closed: ben finds neither her address nor
    // her words, and his mail goes out from his address.
    void aChangeOfSignInStartsTheFormAfreshForTheNextUser_data()
    {
        QTest::addColumn<bool>("leftOpen");
        QTest::newRow("window left open") << true;
        QTest::newRow("window closed") << false;
    }
    void aChangeOfSignInStartsTheFormAfreshForTheNextUser()
    {
        QFETCH(bool, leftOpen);
        Harness h;
        auto& form = h.open();
        fill(form, "ada.private@velmora.org", "half written by ada");
        form.starClicked(2);
        form.emailErrorLabel->show();
        if (!leftOpen)
            form.closeWindow();
        h.email = QStringLiteral("ben@velmora.org");
        h.notifications.post(notifications::SignInDidChange);
        QTRY_COMPARE(form.emailInputField->text(), QStringLiteral("ben@velmora.org"));
        QVERIFY(!form.window()->isVisible());
        QCOMPARE(form.descriptionTextView->toPlainText(), QString());
        QCOMPARE(form.starsProvided, 0);
        QVERIFY(form.emailErrorLabel->isHidden());

        auto& again = h.open();
        QCOMPARE(&again, &form);
        QCOMPARE(again.emailInputField->text(), QStringLiteral("ben@velmora.org"));
        again.descriptionTextView->setPlainText(QStringLiteral("from ben"));
        QTest::mouseClick(again.sendButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(h.requests.size(), size_t(1), 20000);
        QCOMPARE(h.requests[0].message, feedbackmail::body("ben@velmora.org", "from ben", 0, true));
    }

    void theAddressIsCheckedAsTheFieldIsLeft()
    {
        Harness h;
        h.email.clear();
        auto& form = h.open();
        QVERIFY(QTest::qWaitForWindowActive(form.window()));
        form.emailInputField->setFocus();
        QTest::keyClicks(form.emailInputField, QStringLiteral("bob"));
        QVERIFY(form.emailErrorLabel->isHidden());  // not while typing
        form.descriptionTextView->setFocus();
        QTRY_VERIFY(!form.emailErrorLabel->isHidden());
        QCOMPARE(form.emailErrorLabel->text(), kInvalidEmailMessage);
        form.emailInputField->setText(QStringLiteral("bob@velmora.org"));
        QVERIFY(form.emailErrorLabel->isHidden());
    }

    void withoutAMailServiceTheWindowSaysSoWhenItOpens()
    {
        Harness h;
        auto& form = h.open();
        QVERIFY(!form.mailServiceNotice->isHidden());
        QCOMPARE(form.mailServiceNotice->text(), feedbackmail::kNotConfigured);
        form.closeWindow();
        h.defaults.setValue(QStringLiteral("SES_ACCESS_KEY_ID"), QStringLiteral("AKIAVELMORATEST00001"));
        h.open();
        QVERIFY(form.mailServiceNotice->isHidden());
    }

    void escapeClosesTheWindowAndKeepsWhatWasWritten()
    {
        Harness h;
        auto& form = h.open();
        QVERIFY(QTest::qWaitForWindowActive(form.window()));
        form.descriptionTextView->setFocus();
        QTest::keyClicks(form.descriptionTextView, QStringLiteral("half written"));
        QTest::keyClick(form.descriptionTextView, Qt::Key_Escape);
        QVERIFY(!form.window()->isVisible());
        h.open();
        QCOMPARE(form.descriptionTextView->toPlainText(), QStringLiteral("half written"));
    }

    void nobodySignedInLeavesTheAddressEmpty()
    {
        Harness h;
        h.email.clear();
        QCOMPARE(h.open().emailInputField->text(), QString());
    }

    void successfulSendMailsTheRedactedLogThanksAndHidesTheWindow()
    {
        Harness h;
        auto& form = h.open();
        fill(form, "ada@velmora.org", "Love the charts");
        form.starClicked(4);
        QSignalSpy finished(&form, &SendDebugLogWindowController::sendFinished);
        QTest::mouseClick(form.sendButton, Qt::LeftButton);
        QVERIFY(!form.sendButton->isVisible());
        QVERIFY(form.loaderView->animate());
        QTRY_COMPARE_WITH_TIMEOUT(h.requests.size(), size_t(1), 20000);
        const FeedbackMailRequest& mail = h.requests[0];
        QCOMPARE(mail.sender, QStringLiteral("Velmora Dev Support <support@velmora.org>"));
        QCOMPARE(mail.recipients, QStringList{"team@velmora.org"});
        QCOMPARE(mail.subject, QStringLiteral("Velmora - Feedback Linux"));
        QCOMPARE(mail.message, feedbackmail::body("ada@velmora.org", "Love the charts", 4, true));
        QCOMPARE(mail.dataType, EmailDataType::text);
        QCOMPARE(mail.attachmentName, QStringLiteral("log"));
        QVERIFY(mail.attachment->startsWith("started\nAuthorization: "));
        QVERIFY(!mail.attachment->contains("tok3n.secret.value"));

        h.answer(std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(finished[0][0].toBool(), true);
        QCOMPARE(h.alerts.size(), size_t(1));
        QCOMPARE(h.alerts[0].title, QStringLiteral("Thanks for your feedback"));
        QCOMPARE(h.alerts[0].text, QStringLiteral("We will work on this and make Velmora even better!"));
        QVERIFY(!form.window()->isVisible());
        QVERIFY(form.sendButton->isVisibleTo(form.window()));
        QCOMPARE(form.descriptionTextView->toPlainText(), QStringLiteral("Love the charts"));
    }

    void failedSendShowsTheErrorAndKeepsTheFormForAnotherTry()
    {
        Harness h;
        auto& form = h.open();
        fill(form, "ada@velmora.org", "Crash on start");
        QSignalSpy finished(&form, &SendDebugLogWindowController::sendFinished);
        QTest::mouseClick(form.sendButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(h.requests.size(), size_t(1), 20000);
        MailError rejected;
        rejected.kind = MailError::Kind::Rejected;
        rejected.message = QStringLiteral("Email address is not verified.");
        rejected.code = QStringLiteral("MessageRejected");
        rejected.httpStatus = 400;
        h.answer(rejected);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(h.alerts.size(), size_t(1));
        QCOMPARE(h.alerts[0].title, QStringLiteral("Failed"));
        QCOMPARE(h.alerts[0].text, rejected.description());
        QVERIFY(form.window()->isVisible());
        QVERIFY(form.sendButton->isVisible());
        QVERIFY(!form.loaderView->animate());
        QCOMPARE(form.descriptionTextView->toPlainText(), QStringLiteral("Crash on start"));

        MailError unconfigured;
        unconfigured.kind = MailError::Kind::NotConfigured;
        unconfigured.message = QStringLiteral("SES_ACCESS_KEY_ID is not set");
        QTest::mouseClick(form.sendButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(h.requests.size(), size_t(2), 20000);
        h.answer(unconfigured);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        QCOMPARE(h.alerts.back().text, feedbackmail::kNotConfigured);
    }

    void unreadableLogStillSendsTheFeedbackAndSaysSo()
    {
        Harness h;
        h.joinedLog = h.dir.filePath("gone.txt");
        auto& form = h.open();
        fill(form, "ada@velmora.org", "Works");
        QTest::mouseClick(form.sendButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(h.requests.size(), size_t(1), 20000);
        QCOMPARE(h.requests[0].attachment, std::optional(QByteArray()));
        QVERIFY(h.requests[0].message.endsWith(QStringLiteral("\n\n The log could not be attached.")));
    }
};

QTEST_MAIN(FeedbackWindowTest)
#include "feedbackwindow_test.moc"
