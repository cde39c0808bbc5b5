#pragma once
#include "platform/donotdisturb.h"

#include <QPointer>
#include <QProcess>
#include <QStringList>

#include <memory>

namespace velmora::platform {

// GNOME's switch: do-not-disturb is on while org.gnome.desktop.notifications show-banners is false. Read
// and written by running `gsettings` with an argument list (never a shell) and a short time limit; a switch
// is turned with one run of it, and a new switch stops the one still under way. Other desktops have no
// switch we can turn.
class GnomeDoNotDisturb : public DoNotDisturb {
public:
    // `desktop` is $XDG_CURRENT_DESKTOP ("ubuntu:GNOME"); `gsettings` the program to run.
    explicit GnomeDoNotDisturb(QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                               QString gsettings = QStringLiteral("gsettings"), int timeLimitMs = 3000);
    ~GnomeDoNotDisturb() override;

    bool isSupported() const override;
    QString unsupportedReason() const override;
    std::optional<bool> isEnabled() const override;
    bool enable() override;
    bool disable() override;
    void turnInBackground(bool on, std::function<void(bool turned)> done) override;
    std::function<bool(Deadline)> beginDisabling() override;

private:
    struct Output {
        bool ok = false;
        QString text;
    };
    bool isGnome() const;
    static QStringList setArguments(bool doNotDisturb);
    // Stops the background switch under way, if any, which then reports nothing.
    void giveUpSwitchUnderWay();
    std::shared_ptr<QProcess> start(const QStringList& arguments) const;
    // The answer of a started run, waited for until the time limit or the deadline, whichever comes first.
    Output finish(QProcess& process, Deadline by) const;
    Output run(const QStringList& arguments) const;
    std::optional<bool> readShowBanners() const;
    bool setShowBanners(bool show);
    std::function<bool(Deadline)> beginSettingShowBanners(bool show);

    QString m_desktop;
    QString m_gsettings;
    int m_timeLimitMs;
    QPointer<QProcess> m_underWay;
};

}  // namespace velmora::platform
