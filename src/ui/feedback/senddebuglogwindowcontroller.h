#pragma once
// The feedback window: the user's reply address, a written feedback and a star rating, mailed with the
// debug log to the team. Made once; a reopening shows what was there, unless the sign-in changed between.
#include "mail/emaildatatype.h"
#include "mail/mailresult.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

namespace velmora {

class SerialQueue;
class UserDefaults;
namespace widgets {
class Rainbow;
class FlatButton;
}  // namespace widgets

// The window of the feedback form: it takes the keyboard focus whatever its style; Escape closes it.
class VelmoraGeneralWindow : public QWidget {
    Q_OBJECT
public:
    explicit VelmoraGeneralWindow(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The feedback text, with "Write feedback details" in grey while it is empty.
class DebugInfoTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    static inline const QString placeHolderString = QStringLiteral("Write feedback details");
    explicit DebugInfoTextView(QWidget* parent = nullptr);
};

struct FeedbackMailRequest {
    QString sender;
    QStringList recipients;
    QString subject;
    QString message;
    std::optional<QByteArray> attachment;
    EmailDataType dataType = EmailDataType::text;
    QString attachmentName;
};

struct FeedbackServices {
    UserDefaults& defaults;
    // The signed-in user's e-mail address; empty when nobody is signed in.
    std::function<QString()> signedInEmail = [] { return QString(); };
    // Hands the mail to the mail sender; the completion may run on any thread.
    std::function<void(FeedbackMailRequest, SendRawMailCompletion)> sendMail;
    // A modal alert with one button; returns once it is dismissed.
    std::function<void(const QString& title, const QString& text, QWidget* window)> alert;
};

class SendDebugLogWindowController : public QObject {
    Q_OBJECT
public:
    explicit SendDebugLogWindowController(FeedbackServices services, QObject* parent = nullptr);
    ~SendDebugLogWindowController() override;

    // The window, loaded on first use (the e-mail address is filled in then, once).
    VelmoraGeneralWindow* window();
    // Shows the form ready to send (loader stopped, Send visible), key and in front, over the window of
    // `opener`; without a mail service it says so at once.
    void showWindow(const QWidget* opener = nullptr);
    void closeWindow();
    // For the next signed-in user: the window closed, no text, no stars, and that user's address.
    void startFresh();

    void starClicked(int n);
    void sendDebugLog();

    int starsProvided = 0;
    // The joined debug log to attach; set by the opener before every showing.
    std::optional<QString> logFilePath;

    QWidget* wrapperView = nullptr;
    QLabel* mailServiceNotice = nullptr;
    QLineEdit* emailInputField = nullptr;
    // "Invalid email address!", shown once the field is left with anything but one address.
    QLabel* emailErrorLabel = nullptr;
    widgets::Rainbow* loaderView = nullptr;
    DebugInfoTextView* descriptionTextView = nullptr;
    widgets::FlatButton* sendButton = nullptr;
    QWidget* starsWrapperView = nullptr;
    std::vector<QToolButton*> starButtons;

    bool isSending() const { return m_sending; }

signals:
    // After a send has finished, successfully or not, and its alert was dismissed.
    void sendFinished(bool delivered);

private:
    void windowDidLoad();
    bool checkEmailAddress();
    void setSending(bool sending);
    void deliver(const QString& email, const QString& feedback, int stars, std::optional<QByteArray> log);
    void finish(std::optional<MailError> error);

    FeedbackServices m_services;
    std::unique_ptr<SerialQueue> m_preparation;
    QPointer<VelmoraGeneralWindow> m_window;
    bool m_sending = false;
};

}  // namespace velmora
