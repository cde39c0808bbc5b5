#pragma once
// The test's side of the screen probe (tests/app/screenprobe): the real program loads it when started with
// probeEnvironment(), and it answers on a local socket what the screen check finds in the program's shown
// windows, where a shown widget lies, which widget has the keyboard and which window takes the keys. The
// test waits on these answers before it clicks or presses a key, and then clicks or presses once.
#include "desktopinput.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace velmora::testsupport {

// `environment` with the probe loaded, listening on `socket` (a path without commas).
inline QProcessEnvironment probeEnvironment(QProcessEnvironment environment, const QString& socket)
{
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(VELMORA_SCREEN_PROBE_PLUGINS));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("velmorascreenprobe:") + socket);
    return environment;
}

// A shown widget (or menu item) as the program sees it.
struct ProbedWidget {
    QRect rect;  // on the screen
    bool enabled = false;
    bool focus = false;  // it has the keyboard focus
    QString window;      // its window's title
    bool active = false;  // its window takes the keys
    bool settled = false;  // its window neither moves, resizes nor fades
    QString text;  // what a button, label or line of text (not a password) shows
    QPoint middle() const { return rect.center(); }
};

class ScreenProbeClient {
public:
    // How long a wait for a state of the program may take: long, for a loaded machine.
    static constexpr int patience = 60;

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

    // The shown widget with this object name, name for screen readers or text ("A/B": a widget B inside a
    // widget A), or the shown menu item with this text.
    std::optional<ProbedWidget> widget(const QString& name) const
    {
        const auto reply = ask(QStringLiteral("find ") + name);
        if (!reply || !reply->contains(QStringLiteral("rect")))
            return std::nullopt;
        const QJsonArray rect = reply->value(QStringLiteral("rect")).toArray();
        return ProbedWidget{QRect(rect.at(0).toInt(), rect.at(1).toInt(), rect.at(2).toInt(), rect.at(3).toInt()),
                            reply->value(QStringLiteral("enabled")).toBool(),
                            reply->value(QStringLiteral("focus")).toBool(),
                            reply->value(QStringLiteral("window")).toString(),
                            reply->value(QStringLiteral("active")).toBool(),
                            reply->value(QStringLiteral("settled")).toBool(),
                            reply->value(QStringLiteral("text")).toString()};
    }

    // The middle of the shown widget on the screen.
    std::optional<QPoint> find(const QString& name) const
    {
        const auto shown = widget(name);
        return shown ? std::optional<QPoint>(shown->middle()) : std::nullopt;
    }
    bool shows(const QString& name) const { return widget(name).has_value(); }
    bool waitShown(const QString& name, int seconds = patience) const
    {
        return pumpUntil([&] { return shows(name); }, seconds);
    }

    // The title of the program's window that takes the keys ("" when none does).
    QString activeWindow() const
    {
        const auto reply = ask(QStringLiteral("focus"));
        return reply ? reply->value(QStringLiteral("window")).toString() : QString();
    }
    // What has the keyboard, for messages: the window and the widget.
    std::string focusDescription() const
    {
        const auto reply = ask(QStringLiteral("focus"));
        if (!reply)
            return "the screen probe did not answer";
        return QJsonDocument(*reply).toJson(QJsonDocument::Compact).toStdString();
    }
    // Every widget with this name in the shown windows, shown or not, for messages.
    std::string describe(const QString& name) const
    {
        const auto reply = ask(QStringLiteral("named ") + name.section(QLatin1Char('/'), -1));
        if (!reply)
            return "the screen probe did not answer";
        return name.toStdString() + ": " + QJsonDocument(*reply).toJson(QJsonDocument::Compact).toStdString();
    }
    // The program's shown windows as the probe reports them.
    QJsonArray windows() const
    {
        const auto reply = ask(QStringLiteral("windows"));
        return reply ? reply->value(QStringLiteral("windows")).toArray() : QJsonArray();
    }
    // The same, for messages.
    std::string describeWindows() const
    {
        return QJsonDocument(windows()).toJson(QJsonDocument::Compact).toStdString();
    }

    // The master window shows in full (faded in) and neither moves, resizes nor fades.
    bool masterWindowSettled() const
    {
        return settled([](const QString& title) { return title.startsWith(QStringLiteral("Velmora — ")); });
    }
    // The same of the window `title` (or the master window showing that tab).
    bool windowSettled(const QString& title) const
    {
        const QString wanted = windowTitleFor(title);
        return settled([&](const QString& shown) { return shown == wanted; });
    }

    // Waits until the window `title` (or the master window showing that tab) takes the keys.
    bool waitActive(const QString& title, int seconds = patience) const
    {
        const QString wanted = windowTitleFor(title);
        return pumpUntil([&] { return activeWindow() == wanted; }, seconds);
    }
    // Waits until the window shows, is brought to the front and takes the keys. The desktop may pass over
    // a request that comes while the window is still being mapped or faded in: it is asked again while the
    // window shows and does not take the keys.
    bool activate(const QString& title, int seconds = patience) const
    {
        if (!pumpUntil([&] { return windowShown(title); }, seconds))
            return false;
        const QString wanted = windowTitleFor(title);
        QElapsedTimer sinceAsked;
        return pumpUntil(
            [&] {
                if (activeWindow() == wanted)
                    return true;
                if (!sinceAsked.isValid() || sinceAsked.elapsed() > 1000) {
                    activateWindow(title);
                    sinceAsked.start();
                }
                return false;
            },
            seconds);
    }
    // Puts `text` on the clipboard for the program's next paste.
    bool putOnClipboard(const QString& text) const
    {
        const auto reply = ask(QStringLiteral("clipboard ") + QString::fromLatin1(text.toUtf8().toBase64()));
        return reply && reply->value(QStringLiteral("text")).toString() == text;
    }
    // Hides the window `title` (or the master window showing that tab) and shows it again at once, from inside
    // the program, as a second click on the tray icon does; false when no such window shows.
    bool reshow(const QString& title) const
    {
        const auto reply = ask(QStringLiteral("reshow ") + windowTitleFor(title));
        return reply && reply->value(QStringLiteral("shown")).toBool();
    }
    // Waits until the named widget has the keyboard in the window that takes the keys.
    bool waitFocus(const QString& name, int seconds = patience) const
    {
        return pumpUntil(
            [&] {
                const auto shown = widget(name);
                return shown && shown->focus && shown->active;
            },
            seconds);
    }

    // The keys (modifiers aside) and mouse buttons the program's windows have had let go in them so far.
    std::optional<std::pair<int, int>> inputSeen() const
    {
        const auto reply = ask(QStringLiteral("input"));
        if (!reply || !reply->contains(QStringLiteral("keys")))
            return std::nullopt;
        return std::pair(reply->value(QStringLiteral("keys")).toInt(), reply->value(QStringLiteral("clicks")).toInt());
    }

    // The repeats that held keys have sent to the program's windows so far.
    std::optional<int> repeatsSeen() const
    {
        const auto reply = ask(QStringLiteral("input"));
        if (!reply || !reply->contains(QStringLiteral("repeats")))
            return std::nullopt;
        return reply->value(QStringLiteral("repeats")).toInt();
    }
    // Holds the key ("Return") down, as a user does, until the program has had `repeats` of the repeats the
    // X server sends for it; then lets it go and waits until the program has had that. False when the
    // repeats did not come.
    bool hold(const QString& key, int repeats = 10) const
    {
        std::optional<int> before;
        if (!pumpUntil([&] { return (before = repeatsSeen()).has_value(); }, patience))
            return false;
        bool repeated = false;
        const bool released = handled(1, 0, [&] {
            awaitDeliberatePress({key});
            runTool("xdotool", {"keydown", key});
            repeated = pumpUntil(
                [&] {
                    const auto now = repeatsSeen();
                    return now && *now >= *before + repeats;
                },
                patience);
            runTool("xdotool", {"keyup", key});
            sinceLastKeys().start();
        });
        return repeated && released;
    }

    // Presses the keys ("Tab", "alt+s") once, then waits until the program has had each of them.
    bool press(const QStringList& keys, int delayMs = 100) const
    {
        return handled(int(keys.size()), 0, [&] { pressKeys(keys, delayMs); });
    }
    // Types the text once, then waits until the program has had each of its keys.
    bool type(const QString& text) const
    {
        return handled(int(text.size()), 0, [&] { typeText(text); });
    }
    // Waits until a widget of this class (its name without namespaces) has the keyboard.
    bool waitFocusKind(const QString& className, int seconds = patience) const
    {
        return pumpUntil(
            [&] {
                const auto reply = ask(QStringLiteral("focus"));
                if (!reply || reply->value(QStringLiteral("window")).toString().isEmpty())
                    return false;
                const QString focused = reply->value(QStringLiteral("widget"))[QStringLiteral("class")].toString();
                return focused == className || focused.endsWith(QStringLiteral("::") + className);
            },
            seconds);
    }

    // Presses the keys once the window `title` takes them.
    bool pressIn(const QString& title, const QStringList& keys, int delayMs = 100) const
    {
        return waitActive(title) && press(keys, delayMs);
    }
    // Presses the keys once the named widget has the keyboard.
    bool pressOn(const QString& name, const QStringList& keys, int delayMs = 100) const
    {
        return waitFocus(name) && press(keys, delayMs);
    }
    // Types the text once the named widget has the keyboard.
    bool typeInto(const QString& name, const QString& text) const
    {
        return waitFocus(name) && type(text);
    }

    // Moves the pointer onto the middle of the widget once it shows.
    bool hover(const QString& name) const
    {
        const std::optional<ProbedWidget> shown = waitClickable(name);
        if (!shown)
            return false;
        runTool("xdotool", {"mousemove", "--sync", QString::number(shown->middle().x()), QString::number(shown->middle().y())});
        return true;
    }
    // The widget once it shows, takes clicks and stays where it is (its window settled, the same place on
    // two answers in a row).
    std::optional<ProbedWidget> waitClickable(const QString& name, int seconds = patience) const
    {
        std::optional<ProbedWidget> shown;
        QRect before;
        const bool ready = pumpUntil(
            [&] {
                shown = widget(name);
                if (!shown || !shown->enabled || !shown->settled) {
                    before = {};
                    return false;
                }
                const bool still = shown->rect == before;
                before = shown->rect;
                return still;
            },
            seconds);
        return ready ? shown : std::nullopt;
    }
    // Clicks the middle of the widget once it can be clicked, then moves the pointer off the window (no
    // tooltip or hover stays over it).
    bool click(const QString& name) const
    {
        const std::optional<ProbedWidget> shown = waitClickable(name);
        if (!shown)
            return false;
        return handled(0, 1, [&] {
            awaitDeliberateGap(sinceLastClick());
            runTool("xdotool", {"mousemove", "--sync", QString::number(shown->middle().x()),
                                QString::number(shown->middle().y()), "click", "1"});
            sinceLastClick().start();
            runTool("xdotool", {"mousemove", "--sync", "0", "0"});
        });
    }

    // Clicks the middle of the widget once it can be clicked, without waiting for the program to have had the
    // click: for a click that ends the program.
    bool clickToEnd(const QString& name) const
    {
        const std::optional<ProbedWidget> shown = waitClickable(name);
        if (!shown)
            return false;
        awaitDeliberateGap(sinceLastClick());
        runTool("xdotool", {"mousemove", "--sync", QString::number(shown->middle().x()), QString::number(shown->middle().y()),
                            "click", "1"});
        sinceLastClick().start();
        return true;
    }

private:
    // The first shown window whose title `is` accepts shows in full and neither moves, resizes nor fades.
    bool settled(const std::function<bool(const QString&)>& is) const
    {
        for (const QJsonValue& window : windows())
            if (is(window[QStringLiteral("title")].toString()))
                return window[QStringLiteral("settled")].toBool() && window[QStringLiteral("opacity")].toDouble() == 1.0;
        return false;
    }

    // Does `act` once and waits until the program has had `keys` more keys and `clicks` more clicks.
    bool handled(int keys, int clicks, const std::function<void()>& act) const
    {
        std::optional<std::pair<int, int>> before;
        if (!pumpUntil([&] { return (before = inputSeen()).has_value(); }, patience))
            return false;
        act();
        return pumpUntil(
            [&] {
                const auto now = inputSeen();
                return now && now->first >= before->first + keys && now->second >= before->second + clicks;
            },
            patience);
    }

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
