#pragma once
// User defaults: values stored in an INI file (QSettings) over defaults registered in memory.
// Keys are the program's own names (e.g. "HAVE_TRIGGERD_ONBOARD_FLOW") in [General].
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>

class QSettings;

namespace velmora {

class UserDefaults {
public:
    // $XDG_CONFIG_HOME/Velmora/Velmora.conf
    static UserDefaults& standard();
    // The suite shared with the launcher: $XDG_CONFIG_HOME/Velmora/group.org.velmora.Velmora.share.conf
    static UserDefaults& sharedSuite();

    // A file that cannot be parsed is renamed aside (never deleted) and the defaults start empty.
    explicit UserDefaults(const QString& filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    QString filePath() const { return m_filePath; }

    // Registered values answer for keys that were never stored; they are never written to the file.
    void registerDefaults(const QVariantMap& defaults);

    // The stored value, else the registered one, else an invalid QVariant.
    QVariant value(const QString& key) const;
    bool contains(const QString& key) const;
    // False when the file could not be written; then the values read as before the call.
    bool setValue(const QString& key, const QVariant& value);
    // Several values written with one write of the file (an invalid value removes its key); all or none.
    bool setValues(const QVariantMap& values);
    void remove(const QString& key);

    // Typed readers: absent or unconvertible values give the type's empty value.
    QString string(const QString& key) const;
    std::optional<QString> optionalString(const QString& key) const;
    bool boolean(const QString& key) const;
    qint64 integer(const QString& key) const;
    double number(const QString& key) const;
    QByteArray data(const QString& key) const;
    std::optional<QDateTime> date(const QString& key) const;
    void setDate(const QString& key, const QDateTime& date);  // stored as ISO-8601 text

private:
    mutable std::mutex m_mutex;
    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registered;
};

}  // namespace velmora
