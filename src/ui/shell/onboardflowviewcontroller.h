#pragma once
// The first-run walk-through: what the program measures, the permission it needs, and a closing page;
// optionally the do-not-disturb page, alone or inside the flow.
#include "foundation/clock.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QHBoxLayout;
class QStackedWidget;

namespace velmora {

class UserDefaults;
class OnboardFlowViewController;

// One page: a picture, a title, a text and its buttons.
class OnboardGIFViewController : public QWidget {
    Q_OBJECT
public:
    OnboardGIFViewController(const QString& identifier, QWidget* parent = nullptr);

    QLabel* gifView = nullptr;
    QPointer<OnboardFlowViewController> onboardFlowViewController;

    void setText(const QString& title, const QString& text);
    QString title() const;
    QPushButton* addButton(const QString& objectName, const QString& text);
    // The page's forward button ("Next" or "Done").
    QPushButton* nextButton() const;
    // Called when the page is about to be shown.
    void prePresentation();

private:
    QLabel* m_title;
    QLabel* m_text;
    QHBoxLayout* m_buttons;
};

class OnboardFlowViewController : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // The do-not-disturb page is part of the flow (alone once the onboarding has been opened).
        bool showDNDSetup = false;
        std::function<void()> startEventTracking;
        // Ends the process at once; tests replace it.
        std::function<void()> quit;
    };

    OnboardFlowViewController(UserDefaults& defaults, Clock& clock, Options options, QWidget* parent = nullptr);
    ~OnboardFlowViewController() override;

    std::function<void(bool)> completionHandler = [](bool) {};

    void nextButtonDidClicked();
    void checkForDNDShortcut();
    void showNextPage(bool stepByOne);
    void quitVelmoraDidClicked();
    void skipButtonDidClicked();
    // The accessibility permission changed: move on, unless the last page is shown.
    void accessibilityChanged();

    // The picture of the page being left while it fades out over the new one.
    static constexpr const char* crossFadeName = "pageCrossFade";
    static constexpr int crossFadeMilliseconds = 300;

    int currentPageIndex() const { return m_currentIndex; }
    QString currentPageIdentifier() const;
    int pageCount() const { return int(m_pages.size()); }
    bool onlyShowDNDController() const { return m_onlyShowDND; }
    bool isWatchingForShortcut() const { return m_shortcutAddedWatcherTimer != nullptr; }

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the window ends the onboarding unfinished.
    void closeEvent(QCloseEvent* event) override;

private:
    void setupPages();
    void addPage(const QString& identifier, bool holdsFlow);
    void showFirstPage();
    void focusNextButton();
    void crossFadeTo(int index);
    void startShortcutWatcher(bool closingEnding);
    void stopShortcutWatcher();
    void finish(bool done);
    void bringForward();

    UserDefaults& m_defaults;
    Clock& m_clock;
    Options m_options;
    std::vector<OnboardGIFViewController*> m_pages;
    QStackedWidget* m_stack;
    TimerPtr m_shortcutAddedWatcherTimer;
    int m_currentIndex = -1;
    bool m_showDNDSetup = false;
    bool m_onlyShowDND = false;
};

}  // namespace velmora
