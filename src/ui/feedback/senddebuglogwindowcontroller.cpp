/*
 * Shows the feedback form and sends what is written in it. A send runs in steps: sendDebugLog()
 * checks the form on the main thread, a serial queue prepares the log, deliver() builds the
 * request and hands it to the mail service, and finish() reports the outcome. The steps after the
 * first return to the main thread and go on only if the controller still exists. m_sending spans
 * them all, so one send runs at a time. The window is built on first use and afterwards only
 * hidden, so its contents last between openings.
 */
#include "ui/feedback/senddebuglogwindowcontroller.h"

#include "account/emailaddress.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/serialqueue.h"
#include "mail/emailutils.h"
#include "ui/feedback/feedbackmail.h"
#include "widgets/controlhelpers.h"
#include "widgets/dialogs.h"
#include "widgets/flatbutton.h"
#include "widgets/materialprogress.h"
#include "widgets/presskeys.h"
#include "widgets/readablecolour.h"
#include "widgets/widgetimages.h"
#include "widgets/windowopening.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

VelmoraGeneralWindow::VelmoraGeneralWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setFocusPolicy(Qt::StrongFocus);
    widgets::useReadablePlaceholders(this);
}

void VelmoraGeneralWindow::keyPressEvent(QKeyEvent* event)
{
    // Closing only hides the window: the form keeps what was written for the next opening. A held Escape
    // hides it once.
    if (widgets::isHeldPressKey(*event))
        return;
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

DebugInfoTextView::DebugInfoTextView(QWidget* parent) : QPlainTextEdit(parent)
{
    setPlaceholderText(placeHolderString);
    setAccessibleName(placeHolderString);
    // Tab leaves the field instead of typing a tab character; otherwise the keyboard could not
    // move on from here to the stars and the Send button.
    setTabChangesFocus(true);
    QPalette colours = palette();
    // The shade is worked out against the field's own background, so it has to be read from the
    // same palette that is then set.
    colours.setColor(QPalette::PlaceholderText,
                     widgets::placeholderShade(QColor(0xAA, 0xAA, 0xAA), colours.color(QPalette::Base)));
    setPalette(colours);
}

namespace {

// Fills in only the services the caller left empty, so a caller can replace either one.
// signedInEmail has no fallback here and is called unchecked, so it must be set.
FeedbackServices withDefaults(FeedbackServices services)
{
    if (!services.sendMail) {
        services.sendMail = [](FeedbackMailRequest r, SendRawMailCompletion completion) {
            EmailUtils::sendRawMail(r.sender, r.recipients, r.subject, r.message, r.attachment, r.dataType,
                                    r.attachmentName, std::move(completion));
        };
    }
    if (!services.alert) {
        services.alert = [](const QString& title, const QString& text, QWidget* window) {
            widgets::showInfoAlert(title, text, window);
        };
    }
    return services;
}

}  // namespace

SendDebugLogWindowController::SendDebugLogWindowController(FeedbackServices services, QObject* parent)
    : QObject(parent)
    , m_services(withDefaults(std::move(services)))
    , m_preparation(std::make_unique<SerialQueue>("org.velmora.feedback.log"))
{
}

SendDebugLogWindowController::~SendDebugLogWindowController()
{
    // The preparation queue goes before the window. Its jobs hold copies of the form's values and
    // a guarded pointer, not the widgets.
    m_preparation.reset();
    // The window is created without a parent, so nothing else deletes it. It is null when the form
    // was never opened, which delete accepts.
    delete m_window;
}

VelmoraGeneralWindow* SendDebugLogWindowController::window()
{
    // The form's widgets exist only after this has run, so methods that may come first call
    // window() before touching them.
    if (!m_window)
        windowDidLoad();
    return m_window;
}

void SendDebugLogWindowController::windowDidLoad()
{
    m_window = new VelmoraGeneralWindow;
    m_window->setWindowTitle(QStringLiteral("Velmora Feedback"));
    m_window->setAccessibleName(QStringLiteral("Velmora Feedback"));
    auto* outer = new QVBoxLayout(m_window);
    wrapperView = new QWidget(m_window);
    outer->addWidget(wrapperView);
    auto* form = new QVBoxLayout(wrapperView);

    mailServiceNotice = new QLabel(feedbackmail::kNotConfigured, wrapperView);
    mailServiceNotice->setWordWrap(true);
    mailServiceNotice->setAccessibleName(feedbackmail::kNotConfigured);
    form->addWidget(mailServiceNotice);

    emailInputField = new QLineEdit(wrapperView);
    emailInputField->setPlaceholderText(QStringLiteral("Your e-mail address"));
    emailInputField->setAccessibleName(QStringLiteral("Your e-mail address"));
    form->addWidget(emailInputField);
    emailErrorLabel = new QLabel(kInvalidEmailMessage, wrapperView);
    emailErrorLabel->setAccessibleName(kInvalidEmailMessage);
    QPalette low = emailErrorLabel->palette();
    low.setColor(QPalette::WindowText, widgets::readableShade(lowValueBarColor(), low.color(QPalette::Window)));
    emailErrorLabel->setPalette(low);
    emailErrorLabel->hide();
    form->addWidget(emailErrorLabel);

    descriptionTextView = new DebugInfoTextView(wrapperView);
    form->addWidget(descriptionTextView, 1);

    starsWrapperView = new QWidget(wrapperView);
    auto* stars = new QHBoxLayout(starsWrapperView);
    for (int value = 1; value <= 5; ++value) {
        auto* star = new QToolButton(starsWrapperView);
        // The tag is the star's rank from 1 to 5, which starClicked() compares with the chosen
        // number.
        star->setProperty("tag", value);
        star->setIcon(widgets::namedIcon(QStringLiteral("star-white")));
        star->setIconSize(QSize(24, 24));
        star->setAutoRaise(true);
        star->setFocusPolicy(Qt::StrongFocus);
        star->setAccessibleName(value == 1 ? QStringLiteral("1 star") : QStringLiteral("%1 stars").arg(value));
        // The value is captured by copy, because the loop variable is gone by the time a star is
        // clicked.
        connect(star, &QToolButton::clicked, this, [this, value] { starClicked(value); });
        stars->addWidget(star);
        starButtons.push_back(star);
    }
    stars->addStretch();
    form->addWidget(starsWrapperView);

    auto* bottom = new QHBoxLayout;
    loaderView = new widgets::Rainbow(wrapperView);
    loaderView->setFixedSize(28, 28);
    sendButton = new widgets::FlatButton(QStringLiteral("Send"), wrapperView);
    sendButton->setAccessibleName(QStringLiteral("Send"));
    sendButton->setFocusPolicy(Qt::StrongFocus);
    connect(sendButton, &QPushButton::clicked, this, &SendDebugLogWindowController::sendDebugLog);
    bottom->addStretch();
    bottom->addWidget(loaderView);
    bottom->addWidget(sendButton);
    form->addLayout(bottom);

    // Each call links just one pair, so the chain is built in order: address, feedback text, stars
    // 1 to 5, Send.
    QWidget* previous = emailInputField;
    for (QWidget* next : std::initializer_list<QWidget*>{descriptionTextView}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    for (QToolButton* star : starButtons) {
        QWidget::setTabOrder(previous, star);
        previous = star;
    }
    QWidget::setTabOrder(previous, sendButton);
    m_window->resize(420, 360);

    const QString email = m_services.signedInEmail();
    // Filled in before the signals are connected, so the prefilled address does not set off the
    // handlers below.
    emailInputField->setText(email);
    connect(emailInputField, &QLineEdit::editingFinished, this, [this] {
        emailInputField->end(false);
        checkEmailAddress();
    });
    // The warning goes as soon as the address is good; a new one waits until the field is left again.
    connect(emailInputField, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (acceptedEmailAddress(text))
            emailErrorLabel->hide();
    });
    // Runs once the event loop is reached again and puts the cursor behind the address without
    // selecting it. The field is the timer's context, so the call is dropped if the field is
    // deleted first.
    QTimer::singleShot(1, emailInputField, [field = emailInputField] { field->end(false); });
    // Comes last because it needs both the loader and the Send button; it leaves the loader hidden
    // and the button shown.
    setSending(false);
}

void SendDebugLogWindowController::setSending(bool sending)
{
    // The flag and the widgets change together here: the loader takes the button's place while a
    // mail is under way, and sendDebugLog() reads the flag to refuse a second one.
    m_sending = sending;
    loaderView->setAnimate(sending);
    loaderView->setVisible(sending);
    sendButton->setVisible(!sending);
}

void SendDebugLogWindowController::showWindow(const QWidget* opener)
{
    window();
    wrapperView->setVisible(true);
    // Checked again at every opening, since the settings may have changed while the window was
    // hidden.
    mailServiceNotice->setVisible(!feedbackmail::mailServiceConfigured(m_services.defaults));
    // A send that is still running keeps its loader when the window is opened again; resetting it
    // would bring the Send button back too early.
    if (!m_sending)
        setSending(false);
    widgets::showNear(m_window, opener);
    emailInputField->setFocus(Qt::OtherFocusReason);
}

bool SendDebugLogWindowController::checkEmailAddress()
{
    const QString text = emailInputField->text();
    // An empty field counts as usable, so merely leaving it blank raises no warning. Sending needs
    // an address, which is why sendDebugLog() tests for an empty one itself.
    const bool usable = text.isEmpty() || acceptedEmailAddress(text);
    emailErrorLabel->setVisible(!usable);
    return usable;
}

void SendDebugLogWindowController::closeWindow()
{
    if (m_window)
        m_window->hide();
}

void SendDebugLogWindowController::startFresh()
{
    // Before the first opening there is nothing to clear, and windowDidLoad() asks for the
    // signed-in address itself.
    if (!m_window)
        return;
    closeWindow();
    emailInputField->setText(m_services.signedInEmail());
    // Needed even after the new text is set: the text handler hides the warning only for an
    // accepted address, so an empty one would leave an old warning standing.
    emailErrorLabel->hide();
    descriptionTextView->clear();
    // Zero is below every tag, so all the stars are emptied and the stored rating is reset with
    // them. A send already under way is not affected, as it works on its own copies.
    starClicked(0);
}

void SendDebugLogWindowController::starClicked(int n)
{
    starsProvided = n;
    for (QToolButton* star : starButtons) {
        // Every star up to the chosen one is filled: with n = 3, tags 1, 2 and 3 are filled, 4 and
        // 5 are not. The loop sets all five each time, so a lower choice also empties the stars
        // above it.
        const bool filled = star->property("tag").toInt() <= n;
        star->setIcon(widgets::namedIcon(filled ? QStringLiteral("star-icon") : QStringLiteral("star-white")));
        star->setProperty("filled", filled);
    }
}

void SendDebugLogWindowController::sendDebugLog()
{
    window();
    // A call during a running send is ignored without a message. Hiding the button does not cover
    // calls made from code.
    if (m_sending)
        return;
    const QString email = emailInputField->text();
    const QString feedback = descriptionTextView->toPlainText();
    // The checks run before the sending state is set, so a refused send leaves the form ready to
    // try again. Each one stops at the first problem, giving one alert per attempt.
    if (email.isEmpty()) {
        m_services.alert(QStringLiteral("Failed"), QStringLiteral("Please enter your email."), m_window);
        return;
    }
    if (!checkEmailAddress()) {
        m_services.alert(QStringLiteral("Failed"), kInvalidEmailMessage, m_window);
        return;
    }
    if (feedback.isEmpty()) {
        m_services.alert(QStringLiteral("Failed"), QStringLiteral("Please add your feedback."), m_window);
        return;
    }
    // Checked before the log is prepared, to spare that work when no mail could go.
    if (!feedbackmail::configuredAddresses(m_services.defaults)) {
        m_services.alert(QStringLiteral("Failed"), feedbackmail::kNotConfigured, m_window);
        return;
    }
    setSending(true);
    // Reading, redacting and capping a large log takes a while: it is done away from the main thread.
    const QPointer<SendDebugLogWindowController> guard(this);
    // The path and the form's values are copied into the job, so later edits, a new log path or a
    // cleared form do not change this mail. The guard is only carried along here; it is tested on
    // the main thread.
    m_preparation->async([guard, path = logFilePath, email, feedback, stars = starsProvided] {
        auto log = feedbackmail::readPreparedLog(path);
        mainQueue().async([guard, email, feedback, stars, log = std::move(log)] {
            if (guard)
                guard->deliver(email, feedback, stars, log);
        });
    });
}

void SendDebugLogWindowController::deliver(const QString& email, const QString& feedback, int stars,
                                           std::optional<QByteArray> log)
{
    // Read again rather than passed along, because the settings may have changed while the log was
    // being prepared.
    const auto addresses = feedbackmail::configuredAddresses(m_services.defaults);
    if (!addresses) {
        MailError error;
        error.kind = MailError::Kind::NotConfigured;
        error.message = feedbackmail::kNotConfigured;
        // Goes through finish() like any other failure, so the sending state ends and sendFinished
        // is emitted.
        finish(error);
        return;
    }
    // A missing log does not stop the mail. The body then says the log could not be attached, and
    // the attachment's data is empty.
    if (!log)
        LOG_WARNING("Feedback: the debug log could not be read; the mail goes without it....");
    FeedbackMailRequest request{addresses->sender,
                                {addresses->recipient},
                                feedbackmail::kSubject,
                                feedbackmail::body(email, feedback, stars, log.has_value()),
                                log.value_or(QByteArray()),
                                EmailDataType::text,
                                feedbackmail::kAttachmentName};
    const QPointer<SendDebugLogWindowController> guard(this);
    m_services.sendMail(std::move(request), [guard](std::optional<SendRawEmailResponse>, std::optional<MailError> error) {
        // Whatever thread the answer arrives on, the outcome is handled on the main thread, where
        // the widgets may be used. If the controller is gone by then, the answer is dropped.
        mainQueue().async([guard, error = std::move(error)] {
            if (guard)
                guard->finish(error);
        });
    });
}

void SendDebugLogWindowController::finish(std::optional<MailError> error)
{
    // Ends the sending state before any alert, on success and failure alike, so the form is usable
    // again whatever the outcome.
    setSending(false);
    if (error) {
        const QString text = error->kind == MailError::Kind::NotConfigured ? feedbackmail::kNotConfigured
                                                                           : error->description();
        // After a failure the window is not closed and the form is not cleared, so the user can
        // send the same text again.
        m_services.alert(QStringLiteral("Failed"), text, m_window);
        emit sendFinished(false);
        return;
    }
    m_services.alert(QStringLiteral("Thanks for your feedback"),
                     QStringLiteral("We will work on this and make Velmora even better!"), m_window);
    // Only hides the window; the text and stars stay in the form until they are changed or
    // startFresh() clears them.
    closeWindow();
    emit sendFinished(true);
}

}  // namespace velmora
