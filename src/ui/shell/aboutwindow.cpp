#include "ui/shell/aboutwindow.h"

#include "foundation/clock.h"
#include "foundation/userdefaults.h"
#include "foundation/version.h"
#include "ui/shell/shellimages.h"
#include "widgets/presskeys.h"
#include "widgets/windowopening.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {

const QString AboutWindow::privacyPolicyUrlKey = QStringLiteral("PRIVACY_POLICY_URL");
const QString AboutWindow::termsUrlKey = QStringLiteral("TERMS_AND_CONDITIONS_URL");

AboutWindow::AboutWindow(UserDefaults& defaults, Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_defaults(defaults)
{
    setObjectName(QStringLiteral("AboutWindowController"));
    setWindowTitle(tr("About Velmora"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ShellImages::pixmap(QStringLiteral("mascot.good.prod"), QSize(72, 72)));
    icon->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(QStringLiteral("Velmora"), this);
    name->setAlignment(Qt::AlignCenter);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    name->setFont(bold);
    versionString = new QLabel(this);
    versionString->setAlignment(Qt::AlignCenter);
    copyrightString = new QLabel(this);
    copyrightString->setAlignment(Qt::AlignCenter);
    privacyButton = new QPushButton(tr("Privacy Policy"), this);
    termsButton = new QPushButton(tr("Terms and Conditions"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(privacyButton);
    buttons->addWidget(termsButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(versionString);
    layout->addWidget(copyrightString);
    layout->addLayout(buttons);
    connect(privacyButton, &QPushButton::clicked, this, [this] { openLink(privacyPolicyUrlKey); });
    connect(termsButton, &QPushButton::clicked, this, [this] { openLink(termsUrlKey); });
    setupVersionInfo(clock);
    // A small window of fixed content: not resizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // A held Escape closes the window once; its repeats reach no other window.
    if (widgets::isHeldPressKey(*event))
        return;
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutWindow::setupVersionInfo(Clock& clock)
{
    versionString->setText(QStringLiteral("Version %1 (%2)").arg(appVersion(), buildNumber()));
    copyrightString->setText(QStringLiteral("© %1 Velmora").arg(clock.nowDateTime().date().year()));
    privacyButton->setEnabled(legalPageUrl(m_defaults, privacyPolicyUrlKey).has_value());
    termsButton->setEnabled(legalPageUrl(m_defaults, termsUrlKey).has_value());
}

std::optional<QUrl> AboutWindow::legalPageUrl(const UserDefaults& defaults, const QString& key)
{
    const QUrl url(defaults.string(key).trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::nullopt;
    return url;
}

void AboutWindow::openLink(const QString& key)
{
    if (const auto url = legalPageUrl(m_defaults, key))
        QDesktopServices::openUrl(*url);
}

AboutWindowController::AboutWindowController(UserDefaults& defaults, Clock& clock)
    : m_defaults(defaults)
    , m_clock(clock)
{
}

AboutWindow* AboutWindowController::window()
{
    if (!m_window)
        m_window = std::make_unique<AboutWindow>(m_defaults, m_clock);
    return m_window.get();
}

void AboutWindowController::showWindow(const QWidget* opener) { widgets::showNear(window(), opener); }

}  // namespace velmora
