#include "signinpagewindow.h"

#include "account/oauthcallbackrouter.h"
#include "account/signinpage.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <functional>

namespace velmora {

class CallbackPage final : public QWebEnginePage {
public:
    // `refused` learns what was refused and whether it ends the attempt.
    CallbackPage(QWebEngineProfile* profile, std::function<void(const QUrl&)> callback,
                 std::function<void(const QString& what, bool ends)> refused)
        : QWebEnginePage(profile), m_callback(std::move(callback)), m_refused(std::move(refused))
    {
    }

    // A callback was caught: the navigation it cancelled is no failed page.
    bool handedOver() const { return m_handedOver; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (url.host() == kCallbackHost) {
            // Only the page itself going to the exact callback counts; a frame inside it, or the callback
            // host in another scheme, is some page's doing, and the program would refuse it anyway.
            if (!isMainFrame) {
                m_refused(QStringLiteral("a callback from a frame inside the page is refused"), false);
            } else if (url.scheme() != kCallbackScheme) {
                m_refused(QStringLiteral("a callback of scheme \"") + url.scheme() + QStringLiteral("\" is refused"), true);
            } else if (!m_handedOver) {
                m_handedOver = true;
                m_callback(url);
            }
            return false;
        }
        if (maySignInPageShow(url))
            return true;
        m_refused(QStringLiteral("a page of scheme \"") + url.scheme() + QStringLiteral("\" is refused"), false);
        return false;
    }

private:
    std::function<void(const QUrl&)> m_callback;
    std::function<void(const QString&, bool)> m_refused;
    bool m_handedOver = false;
};

namespace {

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

SignInPageWindow::SignInPageWindow(QString providerName, QObject* parent)
    : QObject(parent), m_providerName(std::move(providerName))
{
}

// The page first, then the view's window, then the profile: a profile must not outlive its pages.
SignInPageWindow::~SignInPageWindow()
{
    if (m_frame)
        static_cast<Frame*>(m_frame.get())->closedByUser = nullptr;
    if (m_view)
        m_view->setPage(nullptr);
    delete m_page;
    m_frame.reset();
    delete m_profile;
}

QPixmap SignInPageWindow::grab() const { return m_frame ? m_frame->grab() : QPixmap(); }

void SignInPageWindow::prepare(bool warmUp)
{
    if (m_frame)
        return;
    m_profile = new QWebEngineProfile();  // no storage name: off the record
    m_profile->installUrlSchemeHandler(kCallbackScheme.toLatin1(), new CallbackSchemeHandler(m_profile));
    auto frame = std::make_unique<Frame>();
    frame->resize(520, 640);
    frame->closedByUser = [this] {
        if (!m_ended) {
            m_ended = true;
            emit abandoned(QStringLiteral("the window was closed"));
        }
    };
    m_view = new QWebEngineView(frame.get());
    m_page = new CallbackPage(
        m_profile,
        [this](const QUrl& callback) {
            if (m_ended)
                return;
            m_ended = true;
            m_frame->hide();
            emit callbackCaught(callback);
        },
        [this](const QString& what, bool ends) {
            if (!ends) {
                emit note(what);
            } else if (!m_ended) {
                m_ended = true;
                m_frame->hide();
                emit abandoned(what);
            }
        });
    m_view->setPage(m_page);
    auto* layout = new QVBoxLayout(frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_frame = std::move(frame);

    // A page that has not loaded within the limit ends the attempt, as one that failed does.
    m_loadLimit = new QTimer(this);
    m_loadLimit->setSingleShot(true);
    connect(m_loadLimit, &QTimer::timeout, this, [this] {
        if (m_ended)
            return;
        m_ended = true;
        m_view->stop();
        m_frame->hide();
        emit abandoned(QStringLiteral("the page did not load within %1 seconds").arg(m_loadLimitMs / 1000.0));
    });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        if (m_opened && !m_ended)
            m_loadLimit->start(m_loadLimitMs);
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loadLimit->stop();
        if (m_ended || !m_opened)
            return;
        if (ok) {
            emit pageLoaded();
        } else if (!m_page->handedOver()) {
            m_ended = true;
            emit abandoned(QStringLiteral("the page could not be loaded"));
        }
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus && !m_ended) {
                    m_ended = true;
                    emit abandoned(QStringLiteral("the page's renderer ended"));
                }
            });
    // Not accepting the error refuses the page.
    connect(m_page, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError&) { emit note(QStringLiteral("a page with a certificate error is refused")); });
    if (!warmUp) {
        QMetaObject::invokeMethod(this, &SignInPageWindow::prepared, Qt::QueuedConnection);
        return;
    }
    // The empty page is the engine's own (no network); the provider's page then reuses its renderer.
    auto warmedUp = std::make_shared<QMetaObject::Connection>();
    *warmedUp = connect(m_page, &QWebEnginePage::loadFinished, this, [this, warmedUp] {
        disconnect(*warmedUp);
        emit prepared();
    });
    m_view->load(QUrl(QStringLiteral("about:blank")));
}

void SignInPageWindow::open(const QUrl& url)
{
    if (!maySignInPageShow(url)) {
        m_ended = true;
        emit abandoned(QStringLiteral("the sign-in page's scheme \"") + url.scheme() + QStringLiteral("\" is refused"));
        return;
    }
    prepare(false);
    m_opened = true;
    m_loadLimit->start(m_loadLimitMs);
    m_frame->setWindowTitle(QStringLiteral("Sign in with ") + m_providerName + QStringLiteral(" — ") + url.host());
    m_view->load(url);
    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
}

}  // namespace velmora
