#include "ui/signin/signinwindow.h"

#include "account/oauthcallbackrouter.h"
#include "foundation/log.h"
#include "server/serversettings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace velmora {

void registerCallbackScheme()
{
    // A secure scheme: from an https page a local scheme would be blocked silently.
    QWebEngineUrlScheme scheme(kCallbackScheme.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

namespace {

class CallbackPage final : public QWebEnginePage {
public:
    CallbackPage(QWebEngineProfile* profile, std::function<void(const QUrl&)> callback)
        : QWebEnginePage(profile), m_callback(std::move(callback))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (url.host() == kCallbackHost) {
            m_handedOver = true;
            if (m_callback) {
                const auto callback = std::move(m_callback);
                m_callback = nullptr;
                callback(url);
            }
            return false;
        }
        if (SignInWindow::mayShow(url))
            return true;
        LOG_WARNING(QStringLiteral("Sign-in window: a page of scheme \"") + url.scheme() + QStringLiteral("\" is refused"));
        return false;
    }

public:
    // A callback was caught: the navigation it cancelled is no failed page.
    bool handedOver() const { return m_handedOver; }

private:
    std::function<void(const QUrl&)> m_callback;
    bool m_handedOver = false;
};

// With a handler the scheme is one the engine navigates to; the navigation itself is refused above, so the
// handler only ever fails a request that slipped past (a subresource, say).
class CallbackSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

class Frame final : public QWidget {
public:
    std::function<void()> closedByUser;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        if (closedByUser)
            closedByUser();
    }
};

}  // namespace

// Torn down page first, then the view's window, then the profile: a profile must not outlive its pages' end.
struct SignInWindow::Attempt {
    QWebEngineProfile* profile = nullptr;
    Frame* frame = nullptr;
    QWebEngineView* view = nullptr;
    CallbackPage* page = nullptr;
    std::function<void()> abandoned;

    ~Attempt()
    {
        frame->closedByUser = nullptr;
        view->setPage(nullptr);
        delete page;
        delete frame;
        delete profile;
    }
};

SignInWindow::SignInWindow(QString providerName, QObject* parent)
    : QObject(parent), m_providerName(std::move(providerName))
{
}

SignInWindow::~SignInWindow() = default;

bool SignInWindow::mayShow(const QUrl& url)
{
    return url.scheme() == QLatin1String("https") || (url.scheme() == QLatin1String("http") && server::isLoopbackHost(url));
}

QWidget* SignInWindow::window() const { return m_attempt ? m_attempt->frame : nullptr; }
QWebEngineView* SignInWindow::view() const { return m_attempt ? m_attempt->view : nullptr; }

void SignInWindow::open(const QUrl& url, std::function<void(const QUrl&)> callback, std::function<void()> abandoned)
{
    close();
    auto attempt = std::make_unique<Attempt>();
    attempt->abandoned = std::move(abandoned);
    attempt->profile = new QWebEngineProfile();  // no storage name: off the record
    attempt->profile->installUrlSchemeHandler(kCallbackScheme.toLatin1(), new CallbackSchemeHandler(attempt->profile));
    attempt->frame = new Frame;
    attempt->frame->setAttribute(Qt::WA_DeleteOnClose, false);
    attempt->frame->setWindowTitle(QStringLiteral("Sign in with ") + m_providerName + QStringLiteral(" — ") + url.host());
    attempt->frame->resize(520, 640);
    attempt->view = new QWebEngineView(attempt->frame);
    attempt->page = new CallbackPage(attempt->profile, std::move(callback));
    attempt->view->setPage(attempt->page);
    auto* layout = new QVBoxLayout(attempt->frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(attempt->view);

    attempt->frame->closedByUser = [this] { end(true); };
    connect(attempt->page, &QWebEnginePage::loadFinished, this, [this, page = attempt->page](bool ok) {
        if (!ok && !page->handedOver()) {
            LOG_ERROR("Sign-in window: the page could not be loaded");
            end(true);
        }
    });
    connect(attempt->page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus) {
                    LOG_ERROR("Sign-in window: the page's renderer ended");
                    end(true);
                }
            });
    connect(attempt->page, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError&) {
        LOG_ERROR("Sign-in window: a page with a certificate error is refused");
    });
    m_attempt = std::move(attempt);
    if (!mayShow(url)) {
        LOG_ERROR(QStringLiteral("Sign-in window: the sign-in page's scheme \"") + url.scheme() + QStringLiteral("\" is refused"));
        end(true);
        return;
    }
    m_attempt->view->load(url);
    m_attempt->frame->show();
    m_attempt->frame->raise();
    m_attempt->frame->activateWindow();
}

void SignInWindow::close() { end(false); }

void SignInWindow::end(bool abandoned)
{
    if (!m_attempt)
        return;
    std::unique_ptr<Attempt> attempt = std::move(m_attempt);
    attempt->frame->closedByUser = nullptr;
    attempt->frame->hide();
    attempt->page->disconnect(this);
    const auto tellAbandoned = std::move(attempt->abandoned);
    // The page may be calling us: it goes once the event loop has left it.
    QMetaObject::invokeMethod(
        this, [attempt = std::shared_ptr<Attempt>(std::move(attempt))]() mutable { attempt.reset(); }, Qt::QueuedConnection);
    if (abandoned && tellAbandoned)
        tellAbandoned();
}

}  // namespace velmora
