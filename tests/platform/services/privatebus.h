#pragma once
// A session bus of the test's own, with no services that could be started on demand: what a desktop
// without a notification daemon or keyring looks like.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    // Empty when the bus did not start.
    QString address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};
