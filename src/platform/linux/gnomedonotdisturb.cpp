#include "platform/linux/gnomedonotdisturb.h"

#include "foundation/log.h"

#include <QProcess>

namespace velmora::platform {

namespace {
const QString schema = QStringLiteral("org.gnome.desktop.notifications");
const QString key = QStringLiteral("show-banners");
}  // namespace

GnomeDoNotDisturb::GnomeDoNotDisturb(QString desktop, QString gsettings, int timeLimitMs)
    : m_desktop(std::move(desktop)), m_gsettings(std::move(gsettings)), m_timeLimitMs(timeLimitMs)
{
}

bool GnomeDoNotDisturb::isSupported() const
{
    const QStringList desktops = m_desktop.split(u':', Qt::SkipEmptyParts);
    const bool gnome = std::any_of(desktops.begin(), desktops.end(), [](const QString& name) {
        return name.compare(QStringLiteral("GNOME"), Qt::CaseInsensitive) == 0;
    });
    return gnome && readShowBanners().has_value();
}

QString GnomeDoNotDisturb::unsupportedReason() const
{
    if (isSupported())
        return {};
    return QStringLiteral("Do Not Disturb is not supported on this desktop: Velmora can switch it only on GNOME.");
}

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

GnomeDoNotDisturb::Output GnomeDoNotDisturb::run(const QStringList& arguments) const
{
    QProcess process;
    process.setProgram(m_gsettings);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(m_timeLimitMs))
        return {false, process.errorString()};
    if (!process.waitForFinished(m_timeLimitMs)) {
        process.kill();
        process.waitForFinished(m_timeLimitMs);
        return {false, QStringLiteral("gsettings did not answer in time")};
    }
    const QString output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {false, QString::fromUtf8(process.readAllStandardError()).trimmed()};
    return {true, output};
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

bool GnomeDoNotDisturb::setShowBanners(bool show)
{
    if (!isSupported()) {
        LOG_INFO(QStringLiteral("DNDHelper: %1").arg(unsupportedReason()));
        return false;
    }
    const Output output = run({QStringLiteral("set"), schema, key, show ? QStringLiteral("true") : QStringLiteral("false")});
    if (!output.ok) {
        LOG_ERROR(QStringLiteral("DNDHelper: can't switch notification banners: %1").arg(output.text));
        return false;
    }
    LOG_INFO(QStringLiteral("DNDHelper: DnDStatus - %1").arg(show ? QStringLiteral("off") : QStringLiteral("on")));
    return true;
}

}  // namespace velmora::platform
