#include "platform/linux/gnomedonotdisturb.h"

#include "foundation/log.h"

#include <QProcess>
#include <QTimer>

#include <algorithm>

namespace velmora::platform {

namespace {
const QString schema = QStringLiteral("org.gnome.desktop.notifications");
const QString key = QStringLiteral("show-banners");
const QString unsupported =
    QStringLiteral("Do Not Disturb is not supported on this desktop: Velmora can switch it only on GNOME.");
}  // namespace

GnomeDoNotDisturb::GnomeDoNotDisturb(QString desktop, QString gsettings, int timeLimitMs)
    : m_desktop(std::move(desktop)), m_gsettings(std::move(gsettings)), m_timeLimitMs(timeLimitMs)
{
}

GnomeDoNotDisturb::~GnomeDoNotDisturb() { giveUpSwitchUnderWay(); }

bool GnomeDoNotDisturb::isGnome() const
{
    const QStringList desktops = m_desktop.split(u':', Qt::SkipEmptyParts);
    return std::any_of(desktops.begin(), desktops.end(), [](const QString& name) {
        return name.compare(QStringLiteral("GNOME"), Qt::CaseInsensitive) == 0;
    });
}

bool GnomeDoNotDisturb::isSupported() const { return isGnome() && readShowBanners().has_value(); }

QString GnomeDoNotDisturb::unsupportedReason() const { return isSupported() ? QString() : unsupported; }

std::optional<bool> GnomeDoNotDisturb::isEnabled() const
{
    const std::optional<bool> showBanners = readShowBanners();
    if (!showBanners)
        return std::nullopt;
    return !*showBanners;
}

bool GnomeDoNotDisturb::enable()
{
    LOG_DEBUG("EnableDND: switching GNOME's notification banners off....");
    return setShowBanners(false);
}

bool GnomeDoNotDisturb::disable()
{
    LOG_DEBUG("DisableDND: switching GNOME's notification banners on....");
    return setShowBanners(true);
}

void GnomeDoNotDisturb::turnInBackground(bool on, std::function<void(bool)> done)
{
    LOG_DEBUG(on ? "EnableDND: switching GNOME's notification banners off...."
                 : "DisableDND: switching GNOME's notification banners on....");
    giveUpSwitchUnderWay();
    if (!isGnome()) {
        LOG_INFO(QStringLiteral("DNDHelper: %1").arg(unsupported));
        if (done)
            done(false);
        return;
    }
    auto* process = new QProcess;
    m_underWay = process;
    const auto timedOut = std::make_shared<bool>(false);
    const auto report = [process, on, done](bool turned, const QString& cause) {
        if (turned)
            LOG_INFO(QStringLiteral("DNDHelper: DnDStatus - %1").arg(on ? QStringLiteral("on") : QStringLiteral("off")));
        else
            LOG_ERROR(QStringLiteral("DNDHelper: can't switch notification banners: %1").arg(cause));
        process->disconnect();
        process->deleteLater();
        if (done)
            done(turned);
    };
    QObject::connect(process, &QProcess::finished, process, [process, timedOut, report](int code, QProcess::ExitStatus status) {
        if (*timedOut)
            report(false, QStringLiteral("gsettings did not answer in time"));
        else if (status != QProcess::NormalExit || code != 0)
            report(false, QString::fromUtf8(process->readAllStandardError()).trimmed());
        else
            report(true, {});
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            report(false, process->errorString());
    });
    QTimer::singleShot(m_timeLimitMs, process, [process, timedOut] {
        *timedOut = true;
        process->kill();
    });
    process->setProgram(m_gsettings);
    process->setArguments(setArguments(on));
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
}

void GnomeDoNotDisturb::giveUpSwitchUnderWay()
{
    QProcess* process = m_underWay.data();
    m_underWay.clear();
    if (!process)
        return;
    process->disconnect();
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

std::function<bool(Deadline)> GnomeDoNotDisturb::beginDisabling()
{
    LOG_DEBUG("DisableDND: switching GNOME's notification banners on....");
    return beginSettingShowBanners(true);
}

QStringList GnomeDoNotDisturb::setArguments(bool doNotDisturb)
{
    return {QStringLiteral("set"), schema, key, doNotDisturb ? QStringLiteral("false") : QStringLiteral("true")};
}

std::shared_ptr<QProcess> GnomeDoNotDisturb::start(const QStringList& arguments) const
{
    auto process = std::make_shared<QProcess>();
    process->setProgram(m_gsettings);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    return process;
}

GnomeDoNotDisturb::Output GnomeDoNotDisturb::finish(QProcess& process, Deadline by) const
{
    const auto limit = [&] {
        return int(std::min<std::chrono::milliseconds::rep>(m_timeLimitMs, by.remaining().count()));
    };
    if (!process.waitForStarted(limit()))
        return {false, process.state() == QProcess::Starting ? QStringLiteral("gsettings did not start in time")
                                                             : process.errorString()};
    if (!process.waitForFinished(limit())) {
        process.kill();
        process.waitForFinished(1000);
        return {false, QStringLiteral("gsettings did not answer in time")};
    }
    const QString output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {false, QString::fromUtf8(process.readAllStandardError()).trimmed()};
    return {true, output};
}

GnomeDoNotDisturb::Output GnomeDoNotDisturb::run(const QStringList& arguments) const
{
    return finish(*start(arguments), Deadline::never());
}

std::optional<bool> GnomeDoNotDisturb::readShowBanners() const
{
    const Output output = run({QStringLiteral("get"), schema, key});
    if (output.ok && output.text == QStringLiteral("true"))
        return true;
    if (output.ok && output.text == QStringLiteral("false"))
        return false;
    return std::nullopt;
}

bool GnomeDoNotDisturb::setShowBanners(bool show) { return beginSettingShowBanners(show)(Deadline::never()); }

std::function<bool(Deadline)> GnomeDoNotDisturb::beginSettingShowBanners(bool show)
{
    if (!isGnome()) {
        LOG_INFO(QStringLiteral("DNDHelper: %1").arg(unsupported));
        return [](Deadline) { return false; };
    }
    giveUpSwitchUnderWay();
    // The write alone: gsettings says itself when the desktop has no such setting.
    const std::shared_ptr<QProcess> process = start(setArguments(!show));
    return [this, process, show](Deadline by) {
        const Output output = finish(*process, by);
        if (!output.ok) {
            LOG_ERROR(QStringLiteral("DNDHelper: can't switch notification banners: %1").arg(output.text));
            return false;
        }
        LOG_INFO(QStringLiteral("DNDHelper: DnDStatus - %1").arg(show ? QStringLiteral("off") : QStringLiteral("on")));
        return true;
    };
}

}  // namespace velmora::platform
