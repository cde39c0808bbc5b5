#pragma once
// The test's side of the screen probe (tests/app/screenprobe): the real program loads it when started with
// probeEnvironment(), and it answers on a local socket what the screen check finds in the program's shown
// windows and where a shown widget lies.
#include "programendtoend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPoint>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

namespace velmora::testsupport {

// `environment` with the probe loaded, listening on `socket` (a path without commas).
inline QProcessEnvironment probeEnvironment(QProcessEnvironment environment, const QString& socket)
{
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(VELMORA_SCREEN_PROBE_PLUGINS));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("velmorascreenprobe:") + socket);
    return environment;
}

class ScreenProbeClient {
public:
    explicit ScreenProbeClient(QString socket) : m_socket(std::move(socket)) {}

    // What the screen check finds in the program's shown windows; one entry naming the failure when the
    // probe did not answer.
    QStringList faults() const
    {
        const auto reply = ask(QStringLiteral("check"));
        if (!reply)
            return {QStringLiteral("the screen probe did not answer")};
        QStringList found;
        for (const QJsonValue& fault : reply->value(QStringLiteral("faults")).toArray())
            found << fault.toString();
        return found;
    }

    // The middle of the shown widget with this object name, name for screen readers or text, on the screen.
    std::optional<QPoint> find(const QString& name) const
    {
        const auto reply = ask(QStringLiteral("find ") + name);
        if (!reply || !reply->contains(QStringLiteral("x")))
            return std::nullopt;
        return QPoint(reply->value(QStringLiteral("x")).toInt(), reply->value(QStringLiteral("y")).toInt());
    }

    // Clicks the widget once it shows, then moves the pointer off the window (no tooltip stays over it).
    bool click(const QString& name) const
    {
        std::optional<QPoint> at;
        if (!pumpUntil([&] { return (at = find(name)).has_value(); }, 15))
            return false;
        runTool("xdotool", {"mousemove", QString::number(at->x()), QString::number(at->y())});
        pumpFor(300);
        runTool("xdotool", {"click", "1"});
        pumpFor(300);
        runTool("xdotool", {"mousemove", "0", "0"});
        return true;
    }

private:
    std::optional<QJsonObject> ask(const QString& request) const
    {
        QLocalSocket socket;
        socket.connectToServer(m_socket);
        if (!socket.waitForConnected(5000))
            return std::nullopt;
        socket.write(request.toUtf8() + '\n');
        while (!socket.canReadLine())
            if (!socket.waitForReadyRead(30'000))
                return std::nullopt;
        return QJsonDocument::fromJson(socket.readLine()).object();
    }

    QString m_socket;
};

}  // namespace velmora::testsupport
