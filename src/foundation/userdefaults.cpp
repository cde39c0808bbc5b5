#include "foundation/userdefaults.h"

#include "foundation/log.h"
#include "foundation/owneronly.h"
#include "foundation/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace velmora {

namespace {
// QSettings reports a file it cannot parse as FormatError; such a file is moved aside so that nothing
// the user had is lost and the program can start from its defaults.
void keepUnreadableFileAside(const QString& path)
{
    const QString aside = path + QStringLiteral(".unreadable-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmss"));
    if (QFile::rename(path, aside))
        LOG_ERROR(QStringLiteral("UserDefaults: could not parse %1, kept it as %2 and started from defaults....")
                      .arg(path, aside));
    else
        LOG_ERROR(QStringLiteral("UserDefaults: could not parse %1 and could not move it aside....").arg(path));
}

// The files can hold secrets (tokens, keys given as settings): readable by the user alone. QSettings
// replaces the file on each write and keeps the mode of the one it replaces, so a file made 0600 stays so.
void makePrivate(const QString& path)
{
    owneronly::makeFolder(QFileInfo(path).absolutePath());
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            LOG_ERROR(QStringLiteral("UserDefaults: could not create %1....").arg(path));
        return;
    }
    if ((QFile::permissions(path) & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser)) != 0
        && !QFile::setPermissions(path, ownerOnly))
        LOG_ERROR(QStringLiteral("UserDefaults: could not make %1 private....").arg(path));
}
}  // namespace

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(paths::configDir() + QStringLiteral("/Velmora.conf"));
    return defaults;
}

UserDefaults& UserDefaults::sharedSuite()
{
    static UserDefaults defaults(paths::configDir() + QStringLiteral("/group.org.velmora.Velmora.share.conf"));
    return defaults;
}

UserDefaults::UserDefaults(const QString& filePath) : m_filePath(filePath)
{
    makePrivate(filePath);
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    // QSettings parses the file on the first read and only then reports a format error.
    m_settings->allKeys();
    if (m_settings->status() == QSettings::FormatError) {
        m_settings.reset();
        keepUnreadableFileAside(filePath);
        makePrivate(filePath);
        m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    }
}

UserDefaults::~UserDefaults()
{
    std::lock_guard lock(m_mutex);
    m_settings->sync();
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    std::lock_guard lock(m_mutex);
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariant UserDefaults::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    QVariant stored = m_settings->value(key);
    if (stored.isValid())
        return stored;
    return m_registered.value(key);
}

bool UserDefaults::contains(const QString& key) const { return value(key).isValid(); }

bool UserDefaults::setValue(const QString& key, const QVariant& value) { return setValues({{key, value}}); }

bool UserDefaults::setValues(const QVariantMap& values)
{
    std::lock_guard lock(m_mutex);
    QVariantMap previous;
    auto write = [this](const QString& key, const QVariant& value) {
        if (!value.isValid())
            m_settings->remove(key);
        else
            m_settings->setValue(key, value);
    };
    for (auto it = values.begin(); it != values.end(); ++it) {
        // A value stored again as it is changes nothing: the file is not rewritten for it.
        const QVariant stored = m_settings->contains(it.key()) ? m_settings->value(it.key()) : QVariant();
        const bool same = it.value().isValid() ? stored.typeId() == it.value().typeId() && stored == it.value()
                                               : !stored.isValid();
        if (same)
            continue;
        previous.insert(it.key(), stored);
        write(it.key(), it.value());
    }
    if (previous.isEmpty())
        return true;
    // Written through at once: a crash or a kill never loses a setting the program already relied on.
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    LOG_ERROR(QStringLiteral("UserDefaults: could not write %1....").arg(m_filePath));
    for (auto it = previous.begin(); it != previous.end(); ++it)
        write(it.key(), it.value());
    return false;
}

void UserDefaults::remove(const QString& key) { setValue(key, QVariant()); }

QString UserDefaults::string(const QString& key) const
{
    const QVariant v = value(key);
    return v.canConvert<QString>() ? v.toString() : QString();
}

std::optional<QString> UserDefaults::optionalString(const QString& key) const
{
    const QVariant v = value(key);
    if (!v.isValid() || !v.canConvert<QString>())
        return std::nullopt;
    return v.toString();
}

bool UserDefaults::boolean(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("yes") || s.toLongLong() != 0;
    }
    return v.toBool();
}

qint64 UserDefaults::integer(const QString& key) const
{
    bool ok = false;
    const qint64 n = value(key).toLongLong(&ok);
    if (ok)
        return n;
    const double d = value(key).toDouble(&ok);
    return ok ? qint64(d) : 0;
}

double UserDefaults::number(const QString& key) const
{
    bool ok = false;
    const double d = value(key).toDouble(&ok);
    return ok ? d : 0.0;
}

QByteArray UserDefaults::data(const QString& key) const
{
    const QVariant v = value(key);
    return v.canConvert<QByteArray>() ? v.toByteArray() : QByteArray();
}

std::optional<QDateTime> UserDefaults::date(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QDateTime parsed = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (parsed.isValid())
        return parsed;
    return std::nullopt;
}

void UserDefaults::setDate(const QString& key, const QDateTime& date)
{
    setValue(key, date.toString(Qt::ISODateWithMs));
}

}  // namespace velmora
