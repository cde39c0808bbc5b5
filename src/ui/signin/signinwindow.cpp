#include "ui/signin/signinwindow.h"

#include "foundation/log.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

namespace velmora {

namespace {
// After the program closes its stdin the window program ends at once; one that hangs is killed.
constexpr int windowProgramGraceMs = 5000;
}  // namespace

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
}

SignInWindow::~SignInWindow()
{
    blockSignals(true);
    end(false);
}

bool SignInWindow::isOpen() const { return m_attempt != nullptr; }
QString SignInWindow::title() const { return m_attempt ? m_attempt->title : QString(); }
int SignInWindow::pagesLoaded() const { return m_attempt ? m_attempt->pagesLoaded : 0; }
qint64 SignInWindow::processId() const { return m_attempt ? m_attempt->process->processId() : 0; }

void SignInWindow::open(const QUrl& url, std::function<void(const QUrl&)> callback, std::function<void()> abandoned)
{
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
    auto* process = new QProcess;
    m_attempt->process = process;
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::readyReadStandardOutput, this, [this] { readAnswers(); });
    connect(process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        readAnswers();
        if (!m_attempt)
            return;
        if (!m_attempt->handedOver)
            LOG_ERROR(QStringLiteral("Sign-in window: the window ended without a callback (exit code %1)").arg(code));
        end(!m_attempt->handedOver);
    });
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || !m_attempt)
            return;
        LOG_ERROR(QStringLiteral("Sign-in window: the window program could not start: ") + m_attempt->process->errorString());
        end(true);
    });
    process->start(m_windowProgram, {m_providerName});
    if (m_attempt)
        process->write(url.toString(QUrl::FullyEncoded).toUtf8() + '\n');
}

void SignInWindow::readAnswers()
{
    while (m_attempt && m_attempt->process->canReadLine()) {
        const QString line = QString::fromUtf8(m_attempt->process->readLine()).trimmed();
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (word == QLatin1String("callback") && !m_attempt->handedOver) {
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
    std::unique_ptr<Attempt> attempt = std::move(m_attempt);
    QProcess* process = attempt->process;
    process->disconnect(this);
    // The window program ends on the end of its input; the process object goes once it has.
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
    } else {
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->closeWriteChannel();
        QTimer::singleShot(windowProgramGraceMs, process, [process] { process->kill(); });
    }
    if (abandoned && attempt->abandoned)
        attempt->abandoned();
    emit attemptEnded();
}

}  // namespace velmora
