// A probe the program tests load into the real program: QT_QPA_GENERIC_PLUGINS=velmorascreenprobe:SOCKET
// (with this folder's build output on QT_PLUGIN_PATH) makes Qt load it at the program's start. On the local
// socket SOCKET it answers, one JSON line to one request line:
//   "check"     -> {"faults": [...]}: what the screen check finds in every window the program shows;
//   "find NAME" -> the shown widget whose object name, name for screen readers or text is NAME, else the item
//                  with that text of a menu that shows, else a label that shows that text ({} when none is shown):
//                  {"x", "y": its middle on the screen, "rect": [x, y, width, height] on the screen,
//                   "enabled", "focus": it has the keyboard, "window": its window's title, "active": its window
//                   takes the keys, "settled": its window neither moves, resizes nor fades and lies where the
//                   X server has it, "text": what a button, label or line of text (not a password) shows}.
//                   "A/B" names a widget B inside a widget A;
//   "focus"     -> {"window": the title of the window that takes the keys ("" when none), "popup": the class
//                   of the popup that holds the keyboard ("" when none), "widget": the object name, name for
//                   screen readers and text of the widget with the keyboard focus};
//   "windows"   -> {"windows": [{"title", "active", "opacity", "settled", "rect", "animating", "atTheServer", "atQt"}]}:
//                  the program's shown windows, with where the X server and Qt have each;
//   "named NAME"-> {"widgets": [...]}: every widget named NAME in the shown windows, shown or not, with its
//                  class, whether it is visible, what of it shows, its window's title and its place on the
//                  screen: for the messages of a test that did not find what it looked for;
//   "reshow TITLE" -> {"shown": true}: the shown window with this title hidden and shown again at once, as a
//                  second click on the tray icon does ({} when no such window shows);
//   "clipboard BASE64" -> {"text": what the clipboard holds}: the text (UTF-8, in base64) put on the clipboard,
//                  for a paste into the program (a test that held the clipboard itself would keep the
//                  program waiting for it while the test waits for the probe);
//   "input"     -> {"keys": the keys other than modifiers let go in the program's windows (or
//                  pressed there, when the window went before they were let go), "clicks": the mouse
//                  buttons let go there, "repeats": the repeats a held key has sent there}: the test waits for
//                  these to grow before it goes on, so that what it typed, clicked or held has been handled.
// The test clicks and types with xdotool, so the program is still driven only from outside.
#include "widgets/presskeys.h"
#include "widgets/screencheck.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGenericPlugin>
#include <QHash>
#include <QKeyEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// The keys and mouse buttons let go in the program's windows, each counted once: where it reaches a window.
struct InputSeen {
    int keys = 0;
    int clicks = 0;
    int repeats = 0;
    // Keys pressed in a window and not let go yet, with that window; and the keys counted already because
    // their window went (hidden or no longer active) before they were let go.
    QHash<int, const QObject*> pressedIn;
    QSet<int> countedBeforeRelease;
};
InputSeen inputSeen;

bool isShownWindow(const QWidget* window)
{
    // The tray icon's window lies in the tray, outside the available area by its nature.
    return window->isVisible() && !window->isMinimized()
           && qstrcmp(window->metaObject()->className(), "QSystemTrayIconSys") != 0;
}

QString shownText(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return QString(button->text()).remove(QLatin1Char('&'));
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->echoMode() == QLineEdit::Normal ? line->text() : QString();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(widget))
        return lines->toPlainText();
    return {};
}

bool isNamed(const QWidget* widget, const QString& name)
{
    if (widget->objectName() == name || widget->accessibleName() == name)
        return true;
    return qobject_cast<const QAbstractButton*>(widget) && shownText(widget) == name;
}

bool isShown(const QWidget* widget) { return widget->isVisible() && !widget->visibleRegion().isEmpty(); }

QJsonArray rectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// Whether the window still moves, resizes or fades: an animation of the window itself runs (a spinner's
// inside it does not count).
bool animating(const QWidget* window)
{
    for (const QAbstractAnimation* animation : window->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly))
        if (animation->state() == QAbstractAnimation::Running)
            return true;
    return false;
}

// Where the X server has the window, on the screen; nothing when it cannot tell.
std::optional<QRect> placeAtTheServer(const QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window->windowHandle())
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!size)
        return QRect();
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, size->root, 0, 0), nullptr),
        &std::free);
    if (!place)
        return QRect();
    return QRect(place->dst_x, place->dst_y, size->width, size->height);
}

// Whether the X server has the window where Qt has put it. Qt takes a move or resize as done once asked; until
// the window manager has carried it out, a click at the place Qt tells lands where the window was.
bool placedAtTheServer(const QWidget* window)
{
    const std::optional<QRect> atTheServer = placeAtTheServer(window);
    return !atTheServer || *atTheServer == QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

bool settled(const QWidget* window) { return !animating(window) && placedAtTheServer(window); }

QJsonObject placeOf(const QRect& global, bool enabled, bool focus, const QWidget* window)
{
    return {{QStringLiteral("x"), global.center().x()},
            {QStringLiteral("y"), global.center().y()},
            {QStringLiteral("rect"), rectOf(global)},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("focus"), focus},
            {QStringLiteral("window"), window->windowTitle()},
            {QStringLiteral("active"), window->isActiveWindow()},
            {QStringLiteral("settled"), settled(window)}};
}

// The visible widgets inside `within` named `name`; with `onScreen`, only those of which something shows
// (a container, such as a scroll area, can be all covered by what is inside it).
QList<QWidget*> visibleNamed(const QList<QWidget*>& within, const QString& name, bool onScreen)
{
    QList<QWidget*> found;
    for (QWidget* parent : within)
        for (QWidget* widget : parent->findChildren<QWidget*>())
            if (widget->isVisible() && (!onScreen || isShown(widget)) && isNamed(widget, name))
                found.append(widget);
    return found;
}

QList<QWidget*> shownWindows()
{
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (isShownWindow(window))
            windows.append(window);
    return windows;
}

QJsonObject menuItem(const QString& text)
{
    for (QWidget* window : shownWindows()) {
        auto* menu = qobject_cast<QMenu*>(window);
        if (!menu)
            continue;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible() || QString(action->text()).remove(QLatin1Char('&')) != text)
                continue;
            const QRect local = menu->actionGeometry(action);
            return placeOf(QRect(menu->mapToGlobal(local.topLeft()), local.size()), action->isEnabled(),
                           menu->activeAction() == action, menu);
        }
    }
    return {};
}

QJsonObject withText(QJsonObject place, const QString& text)
{
    place.insert(QStringLiteral("text"), text);
    return place;
}

// A label of a shown window that shows this text (a message in the window's banner).
QJsonObject labelShowing(const QString& text)
{
    for (QWidget* window : shownWindows())
        for (QLabel* label : window->findChildren<QLabel*>())
            if (isShown(label) && label->text() == text)
                return withText(placeOf(QRect(label->mapToGlobal(QPoint(0, 0)), label->size()), label->isEnabled(),
                                        label->hasFocus(), window),
                                text);
    return {};
}

QJsonObject find(const QString& path)
{
    QList<QWidget*> candidates = shownWindows();
    const QStringList names = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < names.size(); ++i)
        candidates = visibleNamed(candidates, names[i], i + 1 == names.size());
    // A text is looked for whole, with any slash in it ("<b>1200</b> points available").
    if (candidates.isEmpty()) {
        const QJsonObject item = menuItem(path);
        return !item.isEmpty() ? item : labelShowing(path);
    }
    QWidget* widget = candidates.first();
    return withText(placeOf(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), widget->isEnabled(),
                            widget->hasFocus(), widget->window()),
                    shownText(widget));
}

QJsonObject focus()
{
    const QWidget* active = QApplication::activeWindow();
    const QWidget* popup = QApplication::activePopupWidget();
    QJsonObject widget;
    if (const QWidget* focused = QApplication::focusWidget()) {
        widget = {{QStringLiteral("objectName"), focused->objectName()},
                  {QStringLiteral("accessibleName"), focused->accessibleName()},
                  {QStringLiteral("text"), shownText(focused)},
                  {QStringLiteral("class"), QString::fromLatin1(focused->metaObject()->className())}};
    }
    const QWindow* focusWindow = QGuiApplication::focusWindow();
    return {{QStringLiteral("window"), active ? active->windowTitle() : QString()},
            {QStringLiteral("focusWindow"), focusWindow ? focusWindow->title() : QString()},
            {QStringLiteral("popup"), popup ? QString::fromLatin1(popup->metaObject()->className()) : QString()},
            {QStringLiteral("widget"), widget}};
}

QJsonObject windows()
{
    QJsonArray shown;
    for (QWidget* window : shownWindows())
        shown.append(QJsonObject{{QStringLiteral("title"), window->windowTitle()},
                                 {QStringLiteral("active"), window->isActiveWindow()},
                                 {QStringLiteral("opacity"), window->windowOpacity()},
                                 {QStringLiteral("settled"), settled(window)},
                                 {QStringLiteral("rect"), rectOf(window->frameGeometry())},
                                 {QStringLiteral("animating"), animating(window)},
                                 {QStringLiteral("atTheServer"), rectOf(placeAtTheServer(window).value_or(QRect()))},
                                 {QStringLiteral("atQt"), rectOf(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()))}});
    return {{QStringLiteral("windows"), shown}};
}

QJsonObject check()
{
    QJsonArray faults;
    for (QWidget* window : shownWindows())
        for (const QString& fault : velmora::ScreenCheck::faults(window))
            faults.append(QStringLiteral("%1: %2").arg(window->windowTitle(), fault));
    return {{QStringLiteral("faults"), faults}};
}

QJsonObject named(const QString& name)
{
    QJsonArray found;
    for (QWidget* window : shownWindows())
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (isNamed(widget, name))
                found.append(QJsonObject{
                    {QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
                    {QStringLiteral("visible"), widget->isVisible()},
                    {QStringLiteral("shows"), rectOf(widget->visibleRegion().boundingRect())},
                    {QStringLiteral("enabled"), widget->isEnabled()},
                    {QStringLiteral("window"), window->windowTitle()},
                    {QStringLiteral("rect"), rectOf(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()))}});
    return {{QStringLiteral("widgets"), found}};
}

QJsonObject input()
{
    return {{QStringLiteral("keys"), inputSeen.keys}, {QStringLiteral("clicks"), inputSeen.clicks},
            {QStringLiteral("repeats"), inputSeen.repeats}};
}

// Hides the shown window with this title and shows it again at once, as a second click on the tray icon does
// with the master window; the window is asked to the front and to take the keys again.
QJsonObject reshow(const QString& title)
{
    for (QWidget* window : shownWindows()) {
        if (window->windowTitle() != title)
            continue;
        window->hide();
        QCoreApplication::processEvents();
        window->show();
        window->raise();
        window->activateWindow();
        return {{QStringLiteral("shown"), window->isVisible()}};
    }
    return {};
}

// Puts the text on the clipboard, as another program would, for a paste into the program.
QJsonObject putOnClipboard(const QString& base64)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(QByteArray::fromBase64(base64.toLatin1())));
    return {{QStringLiteral("text"), QGuiApplication::clipboard()->text()}};
}

QJsonObject answerTo(const QString& request)
{
    if (request == QStringLiteral("input"))
        return input();
    if (request.startsWith(QStringLiteral("named ")))
        return named(request.mid(6));
    if (request == QStringLiteral("check"))
        return check();
    if (request.startsWith(QStringLiteral("find ")))
        return find(request.mid(5));
    if (request == QStringLiteral("focus"))
        return focus();
    if (request == QStringLiteral("windows"))
        return windows();
    if (request.startsWith(QStringLiteral("reshow ")))
        return reshow(request.mid(7));
    if (request.startsWith(QStringLiteral("clipboard ")))
        return putOnClipboard(request.mid(10));
    return {{QStringLiteral("error"), request}};
}

class ScreenProbe final : public QObject {
public:
    explicit ScreenProbe(const QString& socketName)
    {
        // A second program started from this one (the sign-in window) must not take the socket.
        qunsetenv("QT_QPA_GENERIC_PLUGINS");
        // A socket left by an earlier start of the program, ended by a kill, is the test's own and no longer
        // answered.
        QLocalServer::removeServer(socketName);
        if (!m_server.listen(socketName)) {
            qWarning("screen probe: cannot listen on %s", qPrintable(socketName));
            return;
        }
        qApp->installEventFilter(this);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, socket, [socket] { answer(socket); });
            }
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->spontaneous() && watched->isWindowType()) {
            // A key counts when it is let go. A press that closes or leaves its window sends the release to
            // no window of ours: such a key counts as its window goes. A key that a shortcut takes is seen only
            // as it is let go.
            if (event->type() == QEvent::KeyRelease) {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (!key->isAutoRepeat() && !velmora::widgets::isModifierKey(key->key())) {
                    inputSeen.pressedIn.remove(key->key());
                    if (!inputSeen.countedBeforeRelease.remove(key->key()))
                        ++inputSeen.keys;
                }
            } else if (event->type() == QEvent::KeyPress) {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->isAutoRepeat()) {
                    ++inputSeen.repeats;
                } else if (!velmora::widgets::isModifierKey(key->key())) {
                    // A new press of a key counted as its window went means that its release reached no
                    // window of ours: this press's release is its own.
                    inputSeen.countedBeforeRelease.remove(key->key());
                    inputSeen.pressedIn.insert(key->key(), watched);
                }
            } else if (event->type() == QEvent::MouseButtonRelease) {
                ++inputSeen.clicks;
            }
        }
        if (watched->isWindowType()
            && (event->type() == QEvent::Hide || event->type() == QEvent::FocusOut
                || event->type() == QEvent::WindowDeactivate))
            countKeysStillDownIn(watched);
        return false;
    }

private:
    static void countKeysStillDownIn(const QObject* window)
    {
        for (auto it = inputSeen.pressedIn.begin(); it != inputSeen.pressedIn.end();) {
            if (it.value() == window) {
                inputSeen.countedBeforeRelease.insert(it.key());
                ++inputSeen.keys;
                it = inputSeen.pressedIn.erase(it);
            } else {
                ++it;
            }
        }
    }

    static void answer(QLocalSocket* socket)
    {
        while (socket->canReadLine()) {
            const QString request = QString::fromUtf8(socket->readLine()).trimmed();
            socket->write(QJsonDocument(answerTo(request)).toJson(QJsonDocument::Compact) + '\n');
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
