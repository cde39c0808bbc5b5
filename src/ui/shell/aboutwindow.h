#pragma once
// The About window: version and build, the copyright line, and the privacy policy and terms pages.
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QKeyEvent;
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

    // The legal page stored under `key` when it is a web page (http or https, with a host); other schemes
    // (file:, a custom scheme) are never handed to the desktop.
    static std::optional<QUrl> legalPageUrl(const UserDefaults& defaults, const QString& key);

    QLabel* versionString = nullptr;
    QLabel* copyrightString = nullptr;
    QPushButton* privacyButton = nullptr;
    QPushButton* termsButton = nullptr;

protected:
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupVersionInfo(Clock& clock);
    void openLink(const QString& key);

    UserDefaults& m_defaults;
};

// Made on the first request and kept; every request brings the same window to the front, over the window
// that asked (none: the screen under the pointer).
class AboutWindowController {
public:
    AboutWindowController(UserDefaults& defaults, Clock& clock);
    void showWindow(const QWidget* opener = nullptr);
    AboutWindow* window();

private:
    UserDefaults& m_defaults;
    Clock& m_clock;
    std::unique_ptr<AboutWindow> m_window;
};

}  // namespace velmora
