/*
 * Gives the program's version and build number, and the system's version as three dotted numbers.
 * osVersion() reads the first os-release file that opens and leaves the parsing to
 * osVersionFromOsRelease(), which answers "0.0.0" when it finds no numeric version.
 */
#include "foundation/version.h"

#include <QFile>
#include <QStringList>

namespace velmora {

QString appVersion() { return QStringLiteral(VELMORA_VERSION); }

QString buildNumber() { return QStringLiteral(VELMORA_BUILD_NUMBER); }

QString osVersionFromOsRelease(const QByteArray& osRelease)
{
    QStringList parts;
    for (const QByteArray& rawLine : osRelease.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.startsWith("VERSION_ID="))
            continue;
        QByteArray value = line.mid(int(qstrlen("VERSION_ID=")));
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        for (const QByteArray& part : value.split('.')) {
            bool numeric = !part.isEmpty();
            for (const char c : part)
                numeric = numeric && c >= '0' && c <= '9';
            if (!numeric)
                break;
            parts << QString::fromLatin1(part);
        }
        break;
    }
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    return parts.mid(0, 3).join(QLatin1Char('.'));
}

QString osVersion()
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return osVersionFromOsRelease(file.readAll());
    }
    return osVersionFromOsRelease({});
}

}  // namespace velmora
