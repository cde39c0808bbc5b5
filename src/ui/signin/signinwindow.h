#pragma once
// The sign-in window: the OAuth provider's pages in a web view. Each attempt runs the window as a program of
// its own (velmora-signin-window), so the web engine, its helper processes and its memory exist only while
// an attempt is open (or one waits in standby for it) and never slow the program's start. A navigation to the
// callback host is never shown: the window hands it over once and ends. A closed window, a page that fails to
// load, a renderer that dies or a window program that ends without a callback abandon the attempt.
// Starting the web engine takes most of a second; while a screen with the sign-in button is shown, one window
// program can be started ahead and wait (engine up, nothing shown, no page of the provider loaded), so that
// the click only hands it the URL. A window program ends with velmora: on the end of its stdin, and by the
// parent-death signal should velmora be killed.
#include "account/signinpage.h"

#include <QObject>
#include <QString>

#include <memory>

class QProcess;
class QTimer;

namespace velmora {

class SignInWindow final : public QObject, public SignInPage {
    Q_OBJECT
public:
    // `providerName` goes into the title: "Sign in with <providerName> — <host>". `windowProgram` is the
    // window program's path; empty: velmora-signin-window beside the running program.
    explicit SignInWindow(QString providerName, QString windowProgram = {}, QObject* parent = nullptr);
    ~SignInWindow() override;

    void open(const QUrl& url, std::function<void(const QUrl&)> callback, std::function<void()> abandoned) override;
    void close() override;

    // Whether an attempt's window is open, its title, and how many pages it has loaded so far.
    bool isOpen() const;
    QString title() const;
    int pagesLoaded() const;
    // The window program's process id while it runs, else 0.
    qint64 processId() const;

    // While wanted and no attempt is open, one window program waits in standby for the next `open`. It
    // starts `standbyDelay` after it is wanted, or after an attempt ended, so that what asked for it is
    // painted first; it ends when no longer wanted or when it is destroyed.
    void setStandbyWanted(bool wanted);
    void setStandbyDelay(int milliseconds) { m_standbyDelayMs = milliseconds; }
    // How long a page of the provider may take to load before the attempt is abandoned (60 seconds); for
    // window programs started from now on.
    void setPageLoadLimit(int milliseconds) { m_pageLoadLimitMs = milliseconds; }
    // The waiting window program's process id, else 0; whether its web engine is up.
    qint64 standbyProcessId() const;
    bool isStandbyReady() const;

    // Whether a page may load: https, or http to a loopback host.
    static bool mayShow(const QUrl& url) { return maySignInPageShow(url); }

signals:
    // An attempt's window has gone (its program has ended), however the attempt ended. The window was
    // another program's, so the program's own windows lost the focus to it.
    void attemptEnded();

private:
    struct Attempt;
    QProcess* startWindowProgram();
    void readAnswers();
    void end(bool abandoned);
    void scheduleStandby();
    void startStandby();
    void dropStandby();

    QString m_providerName;
    QString m_windowProgram;
    std::unique_ptr<Attempt> m_attempt;
    QProcess* m_standby = nullptr;
    QTimer* m_standbyTimer;
    bool m_standbyWanted = false;
    bool m_standbyReady = false;
    int m_standbyDelayMs = 1500;
    int m_pageLoadLimitMs = 60 * 1000;
};

}  // namespace velmora
