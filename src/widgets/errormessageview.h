#pragma once
#include "foundation/clock.h"
#include "foundation/enums.h"
#include "widgets/backgroundview.h"
#include "widgets/messagelabel.h"

#include <QString>

#include <limits>

class QLabel;

namespace velmora::platform {
class AccessibilityPermission;
}

namespace velmora::widgets {

class HoverableImageButton;

// The one line of status text of the master window, in which every screen reports the outcome of what
// the user just did. A message is coloured by its kind and clears itself after the given seconds. With
// seconds -1 the text stays empty and a button that leads to the input-tracking permission stands in
// its place.
class ErrorMessageView : public BackgroundView {
    Q_OBJECT
public:
    // The seconds of a message that stays until the next message, clear() or withdraw(): a failure that
    // stays said until the screen succeeds or the user moves on.
    static constexpr int untilReplaced = std::numeric_limits<int>::max();
    // The most lines a message takes; a longer one is shortened to them.
    static constexpr int maximumLines = MessageLabel::maximumLines;

    explicit ErrorMessageView(Clock& clock = systemClock(), QWidget* parent = nullptr);
    ~ErrorMessageView() override;

    // Not owned; the permission button does nothing without it.
    void setAccessibilityPermission(platform::AccessibilityPermission* permission);

    // Callable from any thread; the work happens on the main thread in call order. An empty message is
    // ignored.
    virtual void show(const QString& message, MessageType type, int seconds);
    using QWidget::show;
    // Callable from any thread: empties the text, hides the permission button, stops the clear timer.
    virtual void clear();
    // Callable from any thread: clears the banner when it still shows `message` (a failure that a later
    // success has made untrue); another message stays.
    void withdraw(const QString& message);
    // Callable from any thread: clears a message shown with untilReplaced; a timed message stays.
    void clearLasting();
    // Callable from any thread: clears whatever message the banner shows; the permission prompt stays.
    void withdrawAnyMessage();
    // Callable from any thread: clears the permission prompt (seconds -1) when the banner shows it; a
    // message stays.
    void withdrawPermissionPrompt();

    QLabel* textField() const;
    HoverableImageButton* permissionButton() const { return m_permissionButton; }
    // The colour of the kind: Error low, Warning medium, any other high. The text shows it in the shade that
    // stays readable on what lies behind the banner.
    static QColor textColor(MessageType type);

public Q_SLOTS:
    void configurePermissionDidClicked();

private:
    void showOnMainThread(const QString& message, const QColor& color, int seconds);
    void clearOnMainThread();
    QColor behindText() const;

    Clock& m_clock;
    TimerPtr m_autoClearTimer;
    bool m_lasting = false;
    MessageLabel* m_textField;
    HoverableImageButton* m_permissionButton;
    platform::AccessibilityPermission* m_permission = nullptr;
};

// The master window's banner, reachable from every screen; null until the master window has set it.
// The banner must live as long as anyone may reach it (the master window keeps it for the process).
ErrorMessageView* sharedErrorMessageView();
// Also shows the message left for the banner by showWhenBannerExists().
void setSharedErrorMessageView(ErrorMessageView* view);
// Shows a message of the start, before any window exists: at once when the banner exists, else once
// the master window sets it. A later call replaces a message still waiting.
void showWhenBannerExists(const QString& message, MessageType type, int seconds);
// Takes back a message given to showWhenBannerExists(): still waiting, or still on the banner.
void withdrawFromBanner(const QString& message);

}  // namespace velmora::widgets
