#pragma once
// The sign-in window: the OAuth provider's pages in a web view inside Velmora. Each attempt gets its own
// window and an off-the-record web profile, both gone when the attempt ends. A navigation to the callback host
// is never shown: it is cancelled and handed over once. Otherwise only https pages load (plain http only on
// this machine); certificate errors are refused, and pages open no new windows. A closed window, a page that
// fails to load or a renderer that dies abandon the attempt. WebEngine starts with the first window.
#include "account/signinpage.h"

#include <QObject>
#include <QString>

#include <memory>

class QWebEngineView;
class QWidget;

namespace velmora {

// Registers the "velmora" scheme with the web engine; must run before the application object is made.
void registerCallbackScheme();

class SignInWindow final : public QObject, public SignInPage {
    Q_OBJECT
public:
    // `providerName` goes into the title: "Sign in with <providerName> — <host>".
    explicit SignInWindow(QString providerName, QObject* parent = nullptr);
    ~SignInWindow() override;

    void open(const QUrl& url, std::function<void(const QUrl&)> callback, std::function<void()> abandoned) override;
    void close() override;

    // The open window and its view, or null.
    QWidget* window() const;
    QWebEngineView* view() const;

    // Whether a page may load: https, or http to a loopback host.
    static bool mayShow(const QUrl& url);

private:
    struct Attempt;
    void end(bool abandoned);

    QString m_providerName;
    std::unique_ptr<Attempt> m_attempt;
};

}  // namespace velmora
