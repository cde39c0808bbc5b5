/*
 * Runs a provider's sign-in page in a separate window program and talks to it over pipes: the URL
 * goes to its stdin, and answers come back as lines on its stdout. open() takes over the waiting
 * standby process or starts a new one, readAnswers() acts on the lines, and end() is the one way
 * out of an attempt. A process belongs to m_standby or to m_attempt, not to both, and its handlers
 * are disconnected whenever it changes hands. When an attempt ends, a new standby is scheduled if
 * one is still wanted.
 */
#include "ui/signin/signinwindow.h"

#include "foundation/log.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <utility>

#include <sys/prctl.h>

namespace velmora {

namespace {
// After the program closes its stdin the window program ends at once; one that hangs is killed.
constexpr int windowProgramGraceMs = 5000;

// Closes the window program's stdin, which ends it; the process object goes once it has.
void stopWindowProgram(QProcess* process)
{
    // A process that is not running will send no further finished signal, so its deletion is
    // queued here.
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->closeWriteChannel();
    // The process is the timer's context object: if it ends and is deleted within the 5 seconds,
    // the kill is dropped with it.
    QTimer::singleShot(windowProgramGraceMs, process, [process] { process->kill(); });
}
}  // namespace

// One sign-in from open() to end(). handedOver is set by the first callback line; later callback
// lines are then ignored, and the program's exit no longer counts as abandonment.
struct SignInWindow::Attempt {
    QProcess* process = nullptr;
    std::function<void(const QUrl&)> callback;
    std::function<void()> abandoned;
    QString title;
    int pagesLoaded = 0;
    bool handedOver = false;
};

SignInWindow::SignInWindow(QString providerName, QString windowProgram, QObject* parent)
    : QObject(parent), m_providerName(std::move(providerName)), m_windowProgram(std::move(windowProgram))
{
    if (m_windowProgram.isEmpty())
        m_windowProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-signin-window");
    m_standbyTimer = new QTimer(this);
    m_standbyTimer->setSingleShot(true);
    connect(m_standbyTimer, &QTimer::timeout, this, [this] { startStandby(); });
}

SignInWindow::~SignInWindow()
{
    blockSignals(true);
    // Cleared before end(), which would otherwise schedule a new standby during destruction.
    m_standbyWanted = false;
    end(false);
    dropStandby();
}

bool SignInWindow::isOpen() const { return m_attempt != nullptr; }
QString SignInWindow::title() const { return m_attempt ? m_attempt->title : QString(); }
int SignInWindow::pagesLoaded() const { return m_attempt ? m_attempt->pagesLoaded : 0; }
qint64 SignInWindow::processId() const { return m_attempt ? m_attempt->process->processId() : 0; }
qint64 SignInWindow::standbyProcessId() const { return m_standby ? m_standby->processId() : 0; }
bool SignInWindow::isStandbyReady() const { return m_standby && m_standbyReady; }

QProcess* SignInWindow::startWindowProgram()
{
    // Without a parent, so that the process can outlive this object while it shuts down;
    // stopWindowProgram() or the standby's `lost` handler deletes it.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Killed with velmora, should velmora be killed before it can close the window program's stdin.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(m_windowProgram,
                   {m_providerName, QStringLiteral("--page-load-limit-ms"), QString::number(m_pageLoadLimitMs)});
    return process;
}

void SignInWindow::setStandbyWanted(bool wanted)
{
    m_standbyWanted = wanted;
    if (wanted) {
        scheduleStandby();
    } else {
        m_standbyTimer->stop();
        dropStandby();
    }
}

void SignInWindow::scheduleStandby()
{
    // A timer already running is left alone, so repeated calls do not push the start back.
    if (m_standbyWanted && !m_attempt && !m_standby && !m_standbyTimer->isActive())
        m_standbyTimer->start(m_standbyDelayMs);
}

void SignInWindow::startStandby()
{
    if (!m_standbyWanted || m_attempt || m_standby)
        return;
    QProcess* process = startWindowProgram();
    m_standby = process;
    m_standbyReady = false;
    // A standby that ends or cannot start is not replaced until it is wanted again or an attempt ends.
    const auto lost = [this, process] {
        if (m_standby != process)
            return;
        m_standby = nullptr;
        process->disconnect(this);
        process->deleteLater();
    };
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        while (process->canReadLine())
            m_standbyReady = m_standbyReady || process->readLine().startsWith("ready");
    });
    connect(process, &QProcess::finished, this, lost);
    connect(process, &QProcess::errorOccurred, this, [lost](QProcess::ProcessError error) {
        // Only a failed start is handled here, because QProcess sends no finished signal for it; a
        // crash is reported through finished.
        if (error == QProcess::FailedToStart)
            lost();
    });
    // The failure may have been signalled inside start(), before these connections existed.
    if (process->state() == QProcess::NotRunning)
        lost();
}

void SignInWindow::dropStandby()
{
    if (!m_standby)
        return;
    QProcess* process = std::exchange(m_standby, nullptr);
    // Disconnected first, so that `lost` does not also handle the end of a process that
    // stopWindowProgram() now looks after.
    process->disconnect(this);
    stopWindowProgram(process);
}

void SignInWindow::open(const QUrl& url, std::function<void(const QUrl&)> callback, std::function<void()> abandoned)
{
    // An earlier attempt ends without its `abandoned` being called, even if the new URL is then
    // refused.
    close();
    if (!mayShow(url)) {
        LOG_ERROR(QStringLiteral("Sign-in window: the sign-in page's scheme \"") + url.scheme() + QStringLiteral("\" is refused"));
        if (abandoned)
            abandoned();
        return;
    }
    m_attempt = std::make_unique<Attempt>();
    m_attempt->callback = std::move(callback);
    m_attempt->abandoned = std::move(abandoned);
    m_attempt->title = QStringLiteral("Sign in with ") + m_providerName + QStringLiteral(" — ") + url.host();
    // close() may just have scheduled a standby, and none is started while an attempt is open.
    m_standbyTimer->stop();
    QProcess* process = nullptr;
    if (m_standby && m_standby->state() != QProcess::NotRunning) {
        process = std::exchange(m_standby, nullptr);
        // The standby's output handler must go, or it would consume lines meant for readAnswers().
        process->disconnect(this);
    } else {
        dropStandby();
        process = startWindowProgram();
    }
    m_attempt->process = process;
    connect(process, &QProcess::readyReadStandardOutput, this, [this] { readAnswers(); });
    connect(process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        // The last lines may still be unread when the program exits. Reading them can itself end
        // the attempt, hence the check that follows.
        readAnswers();
        if (!m_attempt)
            return;
        if (!m_attempt->handedOver)
            LOG_ERROR(QStringLiteral("Sign-in window: the window ended without a callback (exit code %1)").arg(code));
        end(!m_attempt->handedOver);
    });
    const auto failedToStart = [this] {
        // The error text is read before end(), which gives up the attempt that holds the process.
        LOG_ERROR(QStringLiteral("Sign-in window: the window program could not start: ") + m_attempt->process->errorString());
        end(true);
    };
    connect(process, &QProcess::errorOccurred, this, [this, failedToStart](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && m_attempt)
            failedToStart();
    });
    // A program that cannot be started may have said so already, inside `start`.
    if (process->state() == QProcess::NotRunning) {
        failedToStart();
        return;
    }
    // The newline completes the request. The channel stays open afterwards, since closing it is
    // what tells the program to end.
    process->write(url.toString(QUrl::FullyEncoded).toUtf8() + '\n');
    // Lines the window program wrote while it waited ("ready") are read with its first answers.
    readAnswers();
}

void SignInWindow::readAnswers()
{
    // Only whole lines are taken; a partial one waits for more output. m_attempt is tested on
    // every round because a callback or end() may have cleared it.
    while (m_attempt && m_attempt->process->canReadLine()) {
        const QString line = QString::fromUtf8(m_attempt->process->readLine()).trimmed();
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        // Everything after the first space, further spaces included: "shown Sign in page" gives
        // the word "shown" and the rest "Sign in page".
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (word == QLatin1String("callback") && !m_attempt->handedOver) {
            // The flag is set and the function moved to a local before the call, because the
            // callback may close the window and destroy the attempt while it is still running.
            m_attempt->handedOver = true;
            const auto callback = std::move(m_attempt->callback);
            if (callback)
                callback(QUrl(rest, QUrl::StrictMode));  // may close this window
        } else if (word == QLatin1String("abandoned")) {
            LOG_ERROR(QStringLiteral("Sign-in window: ") + rest);
            end(true);
        } else if (word == QLatin1String("loaded")) {
            ++m_attempt->pagesLoaded;
        } else if (word == QLatin1String("shown")) {
            m_attempt->title = rest;
        } else if (word == QLatin1String("note")) {
            LOG_WARNING(QStringLiteral("Sign-in window: ") + rest);
        }
    }
}

void SignInWindow::close() { end(false); }

void SignInWindow::end(bool abandoned)
{
    if (!m_attempt)
        return;
    // Moved out first, so that isOpen() is already false and a close() or open() made from
    // `abandoned` does not end this attempt twice.
    std::unique_ptr<Attempt> attempt = std::move(m_attempt);
    QProcess* process = attempt->process;
    process->disconnect(this);
    // Told once the window has gone: the window manager moves the focus as it goes, which must not hide
    // again what the program shows on that news.
    if (process->state() == QProcess::NotRunning)
        QMetaObject::invokeMethod(this, &SignInWindow::attemptEnded, Qt::QueuedConnection);
    else
        connect(process, &QProcess::finished, this, &SignInWindow::attemptEnded);
    stopWindowProgram(process);
    if (abandoned && attempt->abandoned)
        attempt->abandoned();
    // If `abandoned` opened a new attempt, this does nothing; that attempt's own end schedules the
    // standby.
    scheduleStandby();
}

}  // namespace velmora
