#pragma once
// One sign-in attempt's window: the provider's pages in a web view with an off-the-record profile. A
// navigation to the callback host is never shown: it is cancelled, and reported once when the page itself
// goes to the exact callback scheme and host; one from a frame inside the page is only refused, one in
// another scheme ends the attempt.
// Otherwise only https pages load (plain http only on this machine); certificate errors are refused, pages
// open no new windows, and a page that does not load within the limit ends the attempt.
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include <memory>

class QTimer;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace velmora {

class CallbackPage;

class SignInPageWindow final : public QObject {
    Q_OBJECT
public:
    // `providerName` goes into the title: "Sign in with <providerName> — <host>".
    explicit SignInPageWindow(QString providerName, QObject* parent = nullptr);

    // How long a page may take to load before the attempt ends; 60 seconds unless set before `prepare`.
    void setPageLoadLimit(int milliseconds) { m_loadLimitMs = milliseconds; }
    ~SignInPageWindow() override;

    // Starts the web engine and makes the window's view without showing it, so that `open` only has to load
    // the page and show the window; with `warmUp` the view also loads an empty page, which starts the renderer
    // process that the provider's page then uses. `prepared` follows. Done by `open` when not done before.
    void prepare(bool warmUp);
    // Shows the window with `url` (after `prepared`); a page that may not be shown ends the attempt at once.
    void open(const QUrl& url);
    // The window as it looks now.
    QPixmap grab() const;

signals:
    // The engine is ready for `open`.
    void prepared();
    // The callback URL, once; the window has closed.
    void callbackCaught(const QUrl& url);
    // The attempt ended without a callback: the window was closed, a page failed, the renderer died.
    void abandoned(const QString& why);
    // A page finished loading (progress for the program that waits).
    void pageLoaded();
    // Something worth a log line (never a URL's query).
    void note(const QString& text);

private:
    QString m_providerName;
    QWebEngineProfile* m_profile = nullptr;
    std::unique_ptr<QWidget> m_frame;
    QWebEngineView* m_view = nullptr;
    CallbackPage* m_page = nullptr;
    QTimer* m_loadLimit = nullptr;
    int m_loadLimitMs = 60 * 1000;
    bool m_opened = false;
    bool m_ended = false;
};

}  // namespace velmora
