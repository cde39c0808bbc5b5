#include "ui/shell/onboardflowviewcontroller.h"

#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "platform/accessibility.h"
#include "ui/shell/accessibilityhelper.h"
#include "ui/shell/dndhelper.h"
#include "ui/shell/shellimages.h"
#include "widgets/presskeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstdio>

namespace velmora {

namespace {
const QString onboardKey = QStringLiteral("HAVE_TRIGGERD_ONBOARD_FLOW");

struct PageText {
    const char* identifier;
    const char* image;
    const char* title;
    const char* text;
};

PageText pageText(const QString& identifier)
{
    static const PageText texts[] = {
        {"ActivityOnboardPage", "onboard.activity", "Welcome to Velmora",
         "Velmora watches how you work: how much you type, click, move the mouse and scroll, and which "
         "application is in front. Every minute it turns this into your Activity, Focus and Productivity "
         "scores. It counts events only; it never records what you type."},
        {"PermissionOnboardPage", "onboard.permission", "Let Velmora see your activity",
         "To count your key presses and mouse clicks Velmora needs to observe input on this desktop. "
         "Without it nothing can be tracked."},
        {"ReadMoreInfoOnboardPage", "onboard.readmore", "Why Velmora needs this",
         "Velmora only counts input events. It never stores which keys you press, what you write or where "
         "you click, and the counts stay on this computer unless you sign in."},
        {"OnboardFlowDNDSetup", "onboard.dnd", "Stay in the flow",
         "Velmora can switch on your desktop's do-not-disturb mode while you focus, and switch it off again."},
        {"FinishOnboardPage", "onboard.finish", "You are all set!",
         "Velmora lives in the system tray. Click its icon to see your scores, your points and your workflows."},
    };
    for (const auto& text : texts)
        if (identifier == QLatin1String(text.identifier))
            return text;
    return texts[0];
}
}  // namespace

OnboardGIFViewController::OnboardGIFViewController(const QString& identifier, QWidget* parent)
    : QWidget(parent)
    , gifView(new QLabel(this))
    , m_title(new QLabel(this))
    , m_text(new QLabel(this))
    , m_buttons(new QHBoxLayout)
{
    setObjectName(identifier);
    const PageText text = pageText(identifier);
    gifView->setAlignment(Qt::AlignCenter);
    gifView->setPixmap(ShellImages::pixmap(QLatin1String(text.image), QSize(240, 140)));
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setText(tr(text.title), tr(text.text));
    // The text follows the picture directly; what room is left stays above the buttons.
    gifView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gifView);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addStretch(1);
    layout->addLayout(m_buttons);
    m_buttons->addStretch();
}

void OnboardGIFViewController::setText(const QString& title, const QString& text)
{
    m_title->setText(title);
    m_text->setText(text);
}

QString OnboardGIFViewController::title() const { return m_title->text(); }

QPushButton* OnboardGIFViewController::addButton(const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    // Return presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    m_buttons->addWidget(button);
    return button;
}

QPushButton* OnboardGIFViewController::nextButton() const
{
    return findChild<QPushButton*>(QStringLiteral("nextButton"), Qt::FindDirectChildrenOnly);
}

void OnboardGIFViewController::prePresentation() { gifView->setScaledContents(false); }

OnboardFlowViewController::OnboardFlowViewController(UserDefaults& defaults, Clock& clock, Options options,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_options(std::move(options))
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("OnboardFlowViewController"));
    setWindowTitle(QStringLiteral("Velmora"));
    // A dialog of one size: its pages are laid out for it, and there is nothing to gain from maximising.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(520, 420);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stack);

    if (m_options.showDNDSetup) {
        m_showDNDSetup = true;
        m_onlyShowDND = m_defaults.boolean(onboardKey);
    }
    std::puts("*********************** OnboardFlowViewController.viewDidLoad ************");
    m_currentIndex = -1;
    setupPages();
    showFirstPage();
    if (auto* permission = AccessibilityHelper::permission())
        connect(permission, &platform::AccessibilityPermission::permissionChanged, this,
                &OnboardFlowViewController::accessibilityChanged);
}

OnboardFlowViewController::~OnboardFlowViewController() { stopShortcutWatcher(); }

void OnboardFlowViewController::addPage(const QString& identifier, bool holdsFlow)
{
    auto* page = new OnboardGIFViewController(identifier, m_stack);
    if (holdsFlow)
        page->onboardFlowViewController = this;
    m_stack->addWidget(page);
    m_pages.push_back(page);

    // The last page offers no Quit: beside Done it would throw the finished onboarding away.
    if (identifier != QLatin1String("FinishOnboardPage"))
        connect(page->addButton(QStringLiteral("quitButton"), tr("Quit")), &QPushButton::clicked, this,
                &OnboardFlowViewController::quitVelmoraDidClicked);
    if (identifier == QLatin1String("PermissionOnboardPage")) {
        const QString reason = AccessibilityHelper::refusalReason();
        if (!reason.isEmpty())
            page->setText(page->title(), reason);
        connect(page->addButton(QStringLiteral("readMoreButton"), tr("Read more")), &QPushButton::clicked, this,
                [this] { showNextPage(true); });
    }
    if (identifier == QLatin1String("OnboardFlowDNDSetup"))
        connect(page->addButton(QStringLiteral("skipButton"), tr("Skip")), &QPushButton::clicked, this,
                &OnboardFlowViewController::skipButtonDidClicked);
    auto* next = page->addButton(QStringLiteral("nextButton"),
                                 identifier == QLatin1String("FinishOnboardPage") ? tr("Done") : tr("Next"));
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &OnboardFlowViewController::nextButtonDidClicked);
}

void OnboardFlowViewController::setupPages()
{
    if (!m_onlyShowDND) {
        addPage(QStringLiteral("ActivityOnboardPage"), false);
        addPage(QStringLiteral("PermissionOnboardPage"), true);
        addPage(QStringLiteral("ReadMoreInfoOnboardPage"), false);
    }
    if (m_showDNDSetup)
        addPage(QStringLiteral("OnboardFlowDNDSetup"), true);
    if (!m_onlyShowDND)
        addPage(QStringLiteral("FinishOnboardPage"), false);
}

void OnboardFlowViewController::showFirstPage()
{
    m_currentIndex = 0;
    m_stack->setCurrentIndex(0);
    m_pages[0]->prePresentation();
    focusNextButton();
}

// Each page starts with the focus on its way forward, so that neither Return nor Space quits by accident.
void OnboardFlowViewController::focusNextButton()
{
    if (m_currentIndex < 0 || m_currentIndex >= pageCount())
        return;
    if (QPushButton* next = m_pages[m_currentIndex]->nextButton())
        next->setFocus(Qt::OtherFocusReason);
}

QString OnboardFlowViewController::currentPageIdentifier() const
{
    return m_currentIndex >= 0 && m_currentIndex < pageCount() ? m_pages[m_currentIndex]->objectName() : QString();
}

void OnboardFlowViewController::showNextPage(bool stepByOne)
{
    int next = m_currentIndex + 1;
    if (m_currentIndex == 1 && !stepByOne && !m_onlyShowDND)
        next = 3;
    stopShortcutWatcher();
    if (next >= pageCount())
        return;  // nothing after the last page
    m_currentIndex = next;
    crossFadeTo(next);
    m_pages[next]->prePresentation();
    focusNextButton();
}

void OnboardFlowViewController::crossFadeTo(int index)
{
    // A picture of the old page lies over the new one and fades out.
    delete m_stack->findChild<QLabel*>(QLatin1String(crossFadeName), Qt::FindDirectChildrenOnly);
    auto* oldPage = m_stack->currentWidget();
    const QPixmap picture = oldPage && m_stack->isVisible() ? oldPage->grab() : QPixmap();
    m_stack->setCurrentIndex(index);
    if (picture.isNull())
        return;
    auto* overlay = new QLabel(m_stack);
    overlay->setObjectName(QLatin1String(crossFadeName));
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setPixmap(picture);
    overlay->setGeometry(oldPage->geometry());
    auto* effect = new QGraphicsOpacityEffect(overlay);
    overlay->setGraphicsEffect(effect);
    overlay->show();
    overlay->raise();
    auto* animation = new QPropertyAnimation(effect, "opacity", overlay);
    animation->setDuration(crossFadeMilliseconds);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    connect(animation, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void OnboardFlowViewController::nextButtonDidClicked()
{
    if (m_onlyShowDND) {
        checkForDNDShortcut();
        return;
    }
    if (m_currentIndex == pageCount() - 1) {
        finish(true);
        return;
    }
    if (m_currentIndex == 1 || m_currentIndex == 2) {
        if (!AccessibilityHelper::checkAccessabilityPermission(true)) {
            LOG_DEBUG("OnboardFlow: don't have permissions...");
            return;
        }
        LOG_DEBUG("OnboardFlow: already have permissions...");
        if (m_options.startEventTracking)
            m_options.startEventTracking();
        showNextPage(false);
        return;
    }
    if (m_currentIndex == 3 && m_showDNDSetup && !DNDHelper::haveUserAddedFocusShortcut()) {
        LOG_DEBUG("OnboardFlow: User clicked on open shortcuts app...");
        DNDHelper::installFocusShortcut();
        startShortcutWatcher(false);
        return;
    }
    showNextPage(false);
}

void OnboardFlowViewController::checkForDNDShortcut()
{
    if (DNDHelper::haveUserAddedFocusShortcut()) {
        finish(true);
        return;
    }
    LOG_DEBUG("OnboardFlow: User clicked on open shortcuts app...");
    DNDHelper::installFocusShortcut();
    startShortcutWatcher(true);
}

void OnboardFlowViewController::startShortcutWatcher(bool closingEnding)
{
    stopShortcutWatcher();
    m_shortcutAddedWatcherTimer = m_clock.schedule(3.0, true, [this, closingEnding] {
        if (!DNDHelper::haveUserAddedFocusShortcut()) {
            LOG_INFO("OnboardFlow: Still waiting for focus shortcut to get added...");
            return;
        }
        LOG_INFO(closingEnding ? "OnboardFlow: User has added the Focus shortcut, closing DNDSetup flow..."
                               : "OnboardFlow: User has added the Focus shortcut, moving next...");
        QPointer<OnboardFlowViewController> self(this);
        QMetaObject::invokeMethod(this, [self, closingEnding] {
            if (!self)
                return;
            self->bringForward();
            self->stopShortcutWatcher();
            if (closingEnding)
                self->finish(true);
            else
                self->showNextPage(false);
        }, Qt::QueuedConnection);
    });
}

void OnboardFlowViewController::stopShortcutWatcher()
{
    if (m_shortcutAddedWatcherTimer)
        m_shortcutAddedWatcherTimer->invalidate();
    m_shortcutAddedWatcherTimer.reset();
}

void OnboardFlowViewController::quitVelmoraDidClicked()
{
    m_defaults.setValue(onboardKey, false);
    if (m_options.quit)
        m_options.quit();
    else
        QCoreApplication::quit();
}

void OnboardFlowViewController::skipButtonDidClicked()
{
    if (m_onlyShowDND) {
        hide();
        completionHandler(false);
        return;
    }
    showNextPage(true);
}

void OnboardFlowViewController::accessibilityChanged()
{
    if (m_currentIndex == pageCount() - 1)
        return;
    showNextPage(false);
    bringForward();
}

void OnboardFlowViewController::bringForward()
{
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void OnboardFlowViewController::finish(bool done)
{
    hide();
    completionHandler(done);
}

void OnboardFlowViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusNextButton();
}

// Return or Enter where no button takes it (a plain widget has no default button) goes forward, one page
// for a held key.
void OnboardFlowViewController::keyPressEvent(QKeyEvent* event)
{
    if (widgets::isHeldPressKey(*event))
        return;
    if (!widgets::isReturnPress(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_currentIndex >= 0 && m_currentIndex < pageCount())
        if (QPushButton* next = m_pages[m_currentIndex]->nextButton())
            next->click();
}

void OnboardFlowViewController::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        completionHandler(false);
}

void OnboardFlowViewController::hideEvent(QHideEvent* event)
{
    std::puts("\n********* onboard viewcontroller will disappear...********\n");
    stopShortcutWatcher();
    QWidget::hideEvent(event);
}

}  // namespace velmora
