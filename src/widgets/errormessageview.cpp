/*
 * Shows one message at a time in a banner, or a permission button in its place, and clears it
 * after a time unless it is meant to last. The public calls queue their work on the main queue,
 * where the label, button, timer and lasting flag are changed together. The functions at the end
 * hold a mutex-guarded pointer to the shared banner and one waiting message, which is shown once a
 * banner is registered.
 */
#include "widgets/errormessageview.h"

#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "platform/accessibility.h"
#include "widgets/controlhelpers.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/readablecolour.h"
#include "widgets/widgetimages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <mutex>
#include <optional>
#include <utility>

namespace velmora::widgets {

ErrorMessageView::ErrorMessageView(Clock& clock, QWidget* parent)
    : BackgroundView(parent)
    , m_clock(clock)
    , m_textField(new MessageLabel(QStringLiteral("Banner"), this))
    , m_permissionButton(new HoverableImageButton(tr("System permissions missing - Configure."), this))
{
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setAlignment(Qt::AlignCenter);
    m_permissionButton->setObjectName(QStringLiteral("permissionButton"));
    m_permissionButton->setImage(namedIcon(QStringLiteral("permission-warning")));
    m_permissionButton->setFlat(true);
    setTitleColor(m_permissionButton, readableShade(mediumValueBarColor(), behindText()), true);
    m_permissionButton->hide();
    connect(m_permissionButton, &QAbstractButton::clicked, this, &ErrorMessageView::configurePermissionDidClicked);

    // The text takes the banner's whole width, so a long message wraps at the banner's edge and not
    // at the width a label would pick for itself; a longer one than the banner's lines hold ends with an
    // ellipsis, whole in its tooltip and in the log.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    // Both widgets have the same stretch, but one of them is hidden at any time, so the other has
    // the whole width.
    layout->addWidget(m_textField, 1);
    layout->addWidget(m_permissionButton, 1, Qt::AlignCenter);
}

ErrorMessageView::~ErrorMessageView()
{
    // The timer's callback holds a plain pointer to this view, so it must not fire after the view
    // is gone.
    if (m_autoClearTimer)
        m_autoClearTimer->invalidate();
}

QLabel* ErrorMessageView::textField() const { return m_textField; }

void ErrorMessageView::setAccessibilityPermission(platform::AccessibilityPermission* permission)
{
    m_permission = permission;
    m_permissionButton->setToolTip(permission ? permission->refusalReason() : QString());
}

QColor ErrorMessageView::textColor(MessageType type)
{
    switch (type) {
    case MessageType::Error: return lowValueBarColor();
    case MessageType::Warning: return mediumValueBarColor();
    default: return highValueBarColor();
    }
}

void ErrorMessageView::show(const QString& message, MessageType type, int seconds)
{
    // An empty message changes nothing, and whatever is showing stays; clear() is the way to empty
    // the banner.
    if (message.isEmpty())
        return;
    const QColor color = textColor(type);  // shaded to what lies behind on the main thread
    // The view may be destroyed before the queued block runs; the guarded pointer is then null and
    // the block does nothing.
    QPointer<ErrorMessageView> self(this);
    mainQueue().async([self, message, color, seconds] {
        if (self)
            self->showOnMainThread(message, color, seconds);
    });
}

void ErrorMessageView::clear()
{
    QPointer<ErrorMessageView> self(this);
    mainQueue().async([self] {
        if (self)
            self->clearOnMainThread();
    });
}

void ErrorMessageView::withdraw(const QString& message)
{
    QPointer<ErrorMessageView> self(this);
    mainQueue().async([self, message] {
        // The text is compared when the block runs, not when withdraw() is called, so a message
        // that has replaced this one by then stays.
        if (self && self->m_textField->text() == message)
            self->clearOnMainThread();
    });
}

void ErrorMessageView::clearLasting()
{
    QPointer<ErrorMessageView> self(this);
    mainQueue().async([self] {
        if (self && self->m_lasting)
            self->clearOnMainThread();
    });
}

void ErrorMessageView::withdrawAnyMessage()
{
    QPointer<ErrorMessageView> self(this);
    mainQueue().async([self] {
        // The permission prompt leaves the text empty, so this does not remove it;
        // withdrawPermissionPrompt() does.
        if (self && !self->m_textField->text().isEmpty())
            self->clearOnMainThread();
    });
}

void ErrorMessageView::withdrawPermissionPrompt()
{
    QPointer<ErrorMessageView> self(this);
    mainQueue().async([self] {
        // isHidden() tells whether the button itself was hidden, so the prompt is also found while
        // the window around it is not on screen.
        if (self && !self->m_permissionButton->isHidden())
            self->clearOnMainThread();
    });
}

void ErrorMessageView::showOnMainThread(const QString& message, const QColor& color, int seconds)
{
    // The previous message's countdown is cancelled first, or it would cut short the new message,
    // or clear one meant to last.
    if (m_autoClearTimer) {
        m_autoClearTimer->invalidate();
        m_autoClearTimer.reset();
    }
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::WindowText, readableShade(color, behindText()));
    m_textField->setPalette(palette);
    // With -1 the message is not shown, as the button takes its place; show() still needs a text
    // that is not empty to get this far.
    if (seconds != -1)
        m_textField->say(message);
    m_textField->show();
    m_permissionButton->hide();
    // A lasting message returns before any timer is scheduled, so it stays until another message
    // or a clearing call. Each show sets the flag anew, so clearLasting() leaves a later timed
    // message alone.
    m_lasting = seconds == untilReplaced;
    if (m_lasting)
        return;

    if (seconds == -1) {
        // The permission prompt: the button stands in place of the text until cleared.
        m_textField->clear();
        m_textField->setAccessibleName(QString());
        m_textField->hide();
        // The reason is asked for again at each prompt, as it may have changed since the
        // permission service was set.
        m_permissionButton->setToolTip(m_permission ? m_permission->refusalReason() : QString());
        m_permissionButton->show();
        return;
    }
    // A negative time other than -1 clears at once rather than never.
    m_autoClearTimer = m_clock.schedule(std::max(0, seconds), false, [this] { clear(); });
}

QColor ErrorMessageView::behindText() const
{
    // Only an opaque background decides the shade. Through a translucent one, say with alpha 128,
    // other colours show, so the window colour is used instead.
    if (const auto own = backgroundColor(); own && own->alpha() == 255)
        return *own;
    return palette().color(QPalette::Window);
}

void ErrorMessageView::clearOnMainThread()
{
    m_lasting = false;
    m_textField->clear();
    m_textField->setAccessibleName(QString());
    // The empty text field comes back in place of the button, which is the state the view starts
    // in.
    m_textField->show();
    m_permissionButton->hide();
    if (m_autoClearTimer) {
        m_autoClearTimer->invalidate();
        m_autoClearTimer.reset();
    }
}

void ErrorMessageView::configurePermissionDidClicked()
{
    if (!m_permission) {
        LOG_ERROR("ErrorMessageView: no permission service to ask....");
        return;
    }
    // The state is read once, so the log line below matches the branch taken even if opening the
    // settings leads to a change.
    const bool trusted = m_permission->isTrusted();
    if (!trusted)
        m_permission->openSettings();
    if (trusted)
        LOG_DEBUG("OnboardFlow: already have permissions...");
    else
        LOG_DEBUG("OnboardFlow: don't have permissions...");
}

namespace {
struct WaitingMessage {
    QString message;
    MessageType type = MessageType::Error;
    int seconds = 0;
};
std::mutex sharedMutex;
QPointer<ErrorMessageView> sharedView;
// There is room for one message: a second one sent before a banner exists replaces the first.
std::optional<WaitingMessage> waitingMessage;
}  // namespace

ErrorMessageView* sharedErrorMessageView()
{
    std::lock_guard lock(sharedMutex);
    return sharedView.data();
}

void setSharedErrorMessageView(ErrorMessageView* view)
{
    std::optional<WaitingMessage> waiting;
    {
        std::lock_guard lock(sharedMutex);
        sharedView = view;
        // Taking the message out empties the slot, so it is shown once and not again by a later
        // banner. Registering null leaves it waiting.
        if (view)
            waiting = std::exchange(waitingMessage, std::nullopt);
    }
    // show() is called after the lock is released, so the mutex is not held while other code runs.
    if (waiting)
        view->show(waiting->message, waiting->type, waiting->seconds);
}

void showWhenBannerExists(const QString& message, MessageType type, int seconds)
{
    QPointer<ErrorMessageView> view;
    {
        // Looking for the banner and storing the message happen under one lock; otherwise a banner
        // registered between the two steps would miss the message.
        std::lock_guard lock(sharedMutex);
        view = sharedView;
        if (!view)
            waitingMessage = WaitingMessage{message, type, seconds};
    }
    if (view)
        view->show(message, type, seconds);
}

void withdrawFromBanner(const QString& message)
{
    QPointer<ErrorMessageView> view;
    {
        std::lock_guard lock(sharedMutex);
        // The message may still be waiting or already be on the banner, so both places are
        // checked; a different message is left alone in either.
        if (waitingMessage && waitingMessage->message == message)
            waitingMessage.reset();
        view = sharedView;
    }
    if (view && view->textField()->text() == message)
        view->clear();
}

}  // namespace velmora::widgets
