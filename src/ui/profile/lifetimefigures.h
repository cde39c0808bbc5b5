#pragma once
// The three lifetime lines and the star count of the profile tab, from the server's `lifeTime` object or
// from the local database's figures.
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora::profile {

struct LifetimeFigures {
    QString pointsLine;        // "Total Points: 210"
    QString activeTimeLine;    // "Total time active: 2H 5m"
    QString productivityLine;  // "Average productivity: 63%"
    int stars = 0;
    // The figures are this computer's own, not the account's (no connection to the server).
    bool thisComputer = false;

    bool operator==(const LifetimeFigures&) const = default;
};

// Server figures: total = points + bonusPoints, minutes truncated, productivity rounded up,
// one star per 200 points. Nothing (and one log line) when a key is missing or null; a value that is no
// figure of its kind (server/serverfigures.h) shows as unknown ("—") on its line.
std::optional<LifetimeFigures> serverFigures(const QVariantMap& lifeTime);
// The local figures (lifeTimePoints, lifeTimeActiveTime in seconds, lifeTimeAvgProductivity, lifeTimeStars).
LifetimeFigures localFigures(const QVariantMap& local);
// The lines of figures not read (a signed-out visitor, no answer yet): each unknown; the stars are not part of it.
LifetimeFigures unknownFigures();

// Active seconds as the profile shows them: "1H ", "2H 5m", "0m".
QString activeTimeText(long long seconds);
// The name a most-used application is shown under.
QString displayName(const QString& applicationName);

}  // namespace velmora::profile
