// A probe the screen tests load into the real program: QT_QPA_GENERIC_PLUGINS=velmorascreenprobe:SOCKET
// (with this folder's build output on QT_PLUGIN_PATH) makes Qt load it at the program's start. On the local
// socket SOCKET it answers, one JSON line to one request line:
//   "check"     -> {"faults": [...]}: what the screen check finds in every window the program shows;
//   "find NAME" -> {"x": X, "y": Y}: the middle, on the screen, of the shown widget whose object name,
//                  name for screen readers or text (a button's, else a label's) is NAME ({} when none is shown).
// The test clicks there with xdotool, so the program is still driven only from outside.
#include "widgets/screencheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <functional>

namespace {

bool isShownWindow(const QWidget* window)
{
    // The tray icon's window lies in the tray, outside the available area by its nature.
    return window->isVisible() && !window->isMinimized()
           && qstrcmp(window->metaObject()->className(), "QSystemTrayIconSys") != 0;
}

bool isNamed(const QWidget* widget, const QString& name)
{
    if (widget->objectName() == name || widget->accessibleName() == name)
        return true;
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && QString(button->text()).remove(QLatin1Char('&')) == name;
}

QJsonObject check()
{
    QJsonArray faults;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!isShownWindow(window))
            continue;
        for (const QString& fault : velmora::ScreenCheck::faults(window))
            faults.append(QStringLiteral("%1: %2").arg(window->windowTitle(), fault));
    }
    return {{QStringLiteral("faults"), faults}};
}

bool showsText(const QWidget* widget, const QString& text)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label && label->text() == text;
}

// The middle of the first shown widget `matches` accepts.
QJsonObject findShown(const std::function<bool(const QWidget*)>& matches)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!isShownWindow(window))
            continue;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->visibleRegion().isEmpty() || !matches(widget))
                continue;
            const QPoint middle = widget->mapToGlobal(widget->rect().center());
            return {{QStringLiteral("x"), middle.x()}, {QStringLiteral("y"), middle.y()}};
        }
    }
    return {};
}

// A widget named so comes before a label that merely shows the text (a title over the button of that name).
QJsonObject find(const QString& name)
{
    const QJsonObject named = findShown([&](const QWidget* widget) { return isNamed(widget, name); });
    return !named.isEmpty() ? named : findShown([&](const QWidget* widget) { return showsText(widget, name); });
}

class ScreenProbe final : public QObject {
public:
    explicit ScreenProbe(const QString& socketName)
    {
        // A second program started from this one (the sign-in window) must not take the socket.
        qunsetenv("QT_QPA_GENERIC_PLUGINS");
        if (!m_server.listen(socketName)) {
            qWarning("screen probe: cannot listen on %s", qPrintable(socketName));
            return;
        }
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, socket, [socket] { answer(socket); });
            }
        });
    }

private:
    static void answer(QLocalSocket* socket)
    {
        while (socket->canReadLine()) {
            const QString request = QString::fromUtf8(socket->readLine()).trimmed();
            const QJsonObject reply = request == QStringLiteral("check") ? check()
                                      : request.startsWith(QStringLiteral("find "))
                                          ? find(request.mid(5))
                                          : QJsonObject{{QStringLiteral("error"), request}};
            socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
            socket->flush();
        }
    }

    QLocalServer m_server;
};

}  // namespace

class ScreenProbePlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "screenprobe.json")
public:
    QObject* create(const QString&, const QString& socketName) override { return new ScreenProbe(socketName); }
};

#include "screenprobeplugin.moc"
