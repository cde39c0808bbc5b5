/*
 * Puts screens into real master windows, lets the event loop settle them and writes each window to
 * a PNG file. A gallery program makes the application first, then reads the output folder, stages
 * its screens and finally calls saveAll(), which empties the list of windows. The windows share
 * one account object owned by the gallery, so that object has to outlive them. Failures are
 * printed to stderr and gathered into one result, so a single bad picture does not stop the rest.
 */
#include "ui/shell/screengallery.h"

#include "ui/shell/baseviewcontroller.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "widgets/screencheck.h"
#include "ui/shell/shellports.h"
#include "widgets/errormessageview.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdio>

namespace velmora {

// The state is a plain public member so that setUserState() can change it at any time;
// getUserState() answers with the value at the moment it is asked, also for windows made earlier.
class ScreenGallery::Account final : public AccountPort {
public:
    UserState state = UserState::Authorized;
    UserState getUserState() const override { return state; }
    void clearLocalUser() override {}
    void setupCountry() override {}
    void loadVelmoraUserIfPresentOnAppStart() override {}
};

std::unique_ptr<QApplication> ScreenGallery::makeApplication(int& argc, char** argv)
{
    // Must come before the QApplication is constructed, because Qt picks its platform plugin
    // there. A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    return app;
}

std::optional<QDir> ScreenGallery::outputFolder(const QApplication& app, const QString& programName,
                                                const QString& description)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."),
                                       QStringLiteral("DIR"));
    parser.addOption(outOption);
    parser.addOption(QCommandLineOption(QStringLiteral("check"),
                                        QStringLiteral("Also look at every window as a user would: it fails on a window "
                                                       "past the screen's edge, a widget past its window, faint, "
                                                       "cut-off or unnamed texts and controls.")));
    // process() ends the program itself for --help and for an unknown option, so the code below
    // sees only a command line that parsed. That is also why --check is declared here although the
    // constructor reads it from the raw arguments.
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "%s: --out DIR is required\n", qPrintable(programName));
        return std::nullopt;
    }
    QDir out(parser.value(outOption));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "%s: cannot create %s\n", qPrintable(programName), qPrintable(out.path()));
        return std::nullopt;
    }
    return out;
}

ScreenGallery::ScreenGallery(const QString& programName, const QDir& out)
    : m_programName(programName)
    , m_out(out)
    , m_account(std::make_unique<Account>())
    , m_check(QCoreApplication::arguments().contains(QStringLiteral("--check")))
{
}

// Defined here, where Account is a complete type, as its unique_ptr needs for the deletion.
// Members go in reverse order of declaration, so windows still in m_shots are destroyed before the
// account they use.
ScreenGallery::~ScreenGallery() = default;

void ScreenGallery::setUserState(UserState state) { m_account->state = state; }

MasterViewController* ScreenGallery::newWindow(const QString& name)
{
    auto window = std::make_unique<MasterWindow>();
    MasterViewController* content = window->createContent(*m_account);
    // Placed as the program places it: a popover hanging from a tray icon at the screen's bottom right.
    window->setPopoverMode(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // The made-up icon lies just below the usable area. On an area of 800 by 600 at the
        // origin, right() is 799 and bottom() is 599, so the icon's corner is at 679, 601.
        window->placeAt(QRect(available.right() - 120, available.bottom() + 2, 24, 24));
    }
    // As in the program, messages go to the banner of the window being set up.
    widgets::setSharedErrorMessageView(content->errorMessageView);
    // Moving the unique_ptr does not move the window, so `content` stays valid here and when the
    // vector grows later.
    m_shots.push_back({name, std::move(window)});
    return content;
}

void ScreenGallery::show(MasterViewController* window, BaseViewController* screen, TabIdentifier tab)
{
    window->addTab(screen, tab);
    window->clickTab(tab);
    window->window()->show();
}

MasterViewController* ScreenGallery::stage(const QString& name, BaseViewController* screen, TabIdentifier tab)
{
    MasterViewController* window = newWindow(name);
    show(window, screen, tab);
    return window;
}

void ScreenGallery::settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The body runs before the time is tested, so settle(0) still handles the pending events once.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (timer.elapsed() < milliseconds);
}

void ScreenGallery::settleUntil(const std::function<bool()>& done)
{
    // What is already posted runs before `done` is asked (a resize that starts on the next turn). Bounded,
    // for an animation that never ends: the pictures then show where it stands.
    QElapsedTimer timer;
    timer.start();
    do {
        settle();
    } while (!done() && timer.elapsed() < 30'000);
}

bool ScreenGallery::saveWindow(QWidget* window, const QString& name) const
{
    const QString path = m_out.filePath(name + QStringLiteral(".png"));
    bool ok = window->grab().save(path);
    if (!ok)
        std::fprintf(stderr, "%s: cannot write %s\n", qPrintable(m_programName), qPrintable(path));
    // Without --check the result depends on the writing alone. With it, the faults are listed even
    // when the file could not be written.
    if (!m_check)
        return ok;
    for (const QString& fault : ScreenCheck::faults(window)) {
        std::fprintf(stderr, "%s: %s: %s\n", qPrintable(m_programName), qPrintable(name), qPrintable(fault));
        ok = false;
    }
    return ok;
}

bool ScreenGallery::saveAll()
{
    // Every window at the size its tab asked for: the resize animations have ended.
    settleUntil([this] {
        return std::none_of(m_shots.begin(), m_shots.end(), [](const Shot& shot) { return shot.window->isResizing(); });
    });
    bool ok = true;
    // saveWindow() stands to the left of && so that it runs for every shot; the other way round,
    // the first failure would skip all later pictures.
    for (const auto& shot : m_shots)
        ok = saveWindow(shot.window.get(), shot.name) && ok;
    std::printf("%s: %zu images in %s\n", qPrintable(m_programName), m_shots.size(), qPrintable(m_out.absolutePath()));
    // Done before the windows go, since the shared view is a banner inside one of them and would
    // be left pointing at a destroyed widget.
    widgets::setSharedErrorMessageView(nullptr);
    m_shots.clear();  // the screens go while the services they were given still exist
    return ok;
}

}  // namespace velmora
