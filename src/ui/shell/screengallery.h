#pragma once
// Renders screens to PNG files as the program shows them: every screen is shown as the selected tab of
// its own master window (mascot, banner, the screen panel, tab buttons), with the program's palette, style
// and window placement (a popover hanging from a tray icon at the bottom of the screen), offscreen unless
// asked otherwise. All screen galleries render through it, so a gallery cannot differ from the program.
#include "foundation/enums.h"

#include <QApplication>
#include <QDir>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace velmora {

class BaseViewController;
class MasterViewController;
class MasterWindow;

class ScreenGallery {
public:
    // The application of a gallery program: offscreen unless QT_QPA_PLATFORM says otherwise.
    static std::unique_ptr<QApplication> makeApplication(int& argc, char** argv);
    // The folder named by "--out DIR" on the command line, created when missing; nothing (after a message)
    // when none is given or it cannot be made.
    static std::optional<QDir> outputFolder(const QApplication& app, const QString& programName,
                                            const QString& description);

    ScreenGallery(const QString& programName, const QDir& out);
    ~ScreenGallery();

    // A new master window whose picture is saved under `name`; screens are shown in it with show(). Its
    // banner takes the messages until the next window is made.
    MasterViewController* newWindow(const QString& name);
    // Adds `screen` (the window's content takes it over) as tab `tab` and selects it, as the program
    // does when the tab's button is clicked.
    void show(MasterViewController* window, BaseViewController* screen, TabIdentifier tab);
    // newWindow() and show() in one step.
    MasterViewController* stage(const QString& name, BaseViewController* screen, TabIdentifier tab);

    // The user state the windows' tabs see; Authorized unless changed (so the weekly tab shows itself).
    void setUserState(UserState state);

    // Lets pending events and short animations run, so pictures show the settled screens.
    static void settle(int milliseconds = 0);
    // Lets events run until `done` holds.
    static void settleUntil(const std::function<bool()>& done);

    // Saves every window and closes it; false when one could not be written or, with --check on the command
    // line, when the screen check found a fault in one (each is printed).
    bool saveAll();
    // The same for a shown window of another kind (onboarding, feedback), saved under `name`.
    bool saveWindow(QWidget* window, const QString& name) const;

private:
    class Account;
    struct Shot {
        QString name;
        std::unique_ptr<MasterWindow> window;
    };

    QString m_programName;
    QDir m_out;
    std::unique_ptr<Account> m_account;
    std::vector<Shot> m_shots;
    bool m_check;
};

}  // namespace velmora
