#pragma once
// The About window: version and build, the copyright line, and the privacy policy and terms pages.
#include <QWidget>

class QLabel;
class QPushButton;

namespace velmora {

class Clock;
class UserDefaults;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    static const QString privacyPolicyUrlKey;
    static const QString termsUrlKey;

    AboutWindow(UserDefaults& defaults, Clock& clock, QWidget* parent = nullptr);

    QLabel* versionString = nullptr;
    QLabel* copyrightString = nullptr;
    QPushButton* privacyButton = nullptr;
    QPushButton* termsButton = nullptr;

private:
    void setupVersionInfo(Clock& clock);
    void openLink(const QString& key);

    UserDefaults& m_defaults;
};

// Made on the first request and kept; every request brings the same window to the front.
class AboutWindowController {
public:
    AboutWindowController(UserDefaults& defaults, Clock& clock);
    void showWindow();
    AboutWindow* window();

private:
    UserDefaults& m_defaults;
    Clock& m_clock;
    std::unique_ptr<AboutWindow> m_window;
};

}  // namespace velmora
