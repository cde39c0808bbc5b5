#pragma once
#include <QCoreApplication>
#include <QString>

// An application id no other test process on the same bus uses.
inline QString uniqueId(const char* name)
{
    return QStringLiteral("org.velmora.Test%1.%2").arg(QCoreApplication::applicationPid()).arg(QString::fromUtf8(name));
}
