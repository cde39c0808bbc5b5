// velmora-shell-gallery --out DIR: the tray icons of every level on light, grey and dark panels, the
// onboarding pages, and the tabs whose screens are still to come as the master window shows them.
#include "foundation/manualclock.h"
#include "foundation/userdefaults.h"
#include "ui/shell/onboardflowviewcontroller.h"
#include "ui/shell/placeholders/placeholderscreen.h"
#include "ui/shell/screenfactories.h"
#include "ui/shell/screengallery.h"
#include "ui/shell/shellimages.h"
#include "ui/shell/statusbarcontroller.h"

#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <iterator>

using namespace velmora;

namespace {

// Every level's icon at the tray's size, on the panel colours trays come in.
bool saveTrayIcons(const QDir& out)
{
    // The order here is the column order of the sheet, and the panels below give the rows.
    const StatsLevel levels[] = {StatsLevel::Low,     StatsLevel::Inactive, StatsLevel::Level_Up,
                                 StatsLevel::Level_Down, StatsLevel::High,  StatsLevel::High_75,
                                 StatsLevel::High_50, StatsLevel::High_25,  StatsLevel::High_Red};
    const QColor panels[] = {QColor(0xEF, 0xEF, 0xEF), QColor(0x8A, 0x8F, 0x98), QColor(0x2B, 0x34, 0x40)};
    // Each 24-pixel icon sits in a 32-pixel cell with (32 - 24) / 2 = 4 pixels around it. Nine
    // levels on three panels make a sheet of 288 by 96.
    constexpr int cell = 32, icon = 24;
    QImage sheet(cell * int(std::size(levels)), cell * int(std::size(panels)), QImage::Format_RGB32);
    QPainter painter(&sheet);
    for (int row = 0; row < int(std::size(panels)); ++row) {
        // A new QImage holds undefined pixels; filling each row over the full width leaves none of
        // them showing.
        painter.fillRect(0, row * cell, sheet.width(), cell, panels[row]);
        for (int column = 0; column < int(std::size(levels)); ++column)
            painter.drawPixmap(column * cell + (cell - icon) / 2, row * cell + (cell - icon) / 2,
                               ShellImages::pixmap(StatusBarController::imagesFor(levels[column]).image,
                                                   QSize(icon, icon)));
    }
    // Painting has to be finished before the image is read for scaling. Doubled, the sheet is
    // saved at 576 by 192.
    painter.end();
    return sheet.scaled(sheet.size() * 2).save(out.filePath(QStringLiteral("tray-icons.png")));
}

bool saveOnboardingPages(const ScreenGallery& gallery)
{
    // Declared before the defaults, the folder is destroyed after them, so the settings file's
    // place exists as long as they do. The pages start from fresh settings and leave the user's
    // own alone.
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("Velmora.conf")));
    ManualClock clock(1'800'000'000);
    OnboardFlowViewController::Options options;
    options.showDNDSetup = true;
    // An empty step stands in for quitting, so nothing in the flow can end the gallery through it.
    options.quit = [] {};
    OnboardFlowViewController flow(defaults, clock, options);
    flow.show();
    bool ok = true;
    for (int page = 0; page < flow.pageCount(); ++page) {
        // Waits 100 ms longer than the cross-fade, so that the picture does not catch two pages
        // blended.
        ScreenGallery::settle(OnboardFlowViewController::crossFadeMilliseconds + 100);
        // The number counts from 1: page 0 is saved as "onboarding-1-" and its identifier. The
        // name is taken before showNextPage() moves on.
        const QString name = QStringLiteral("onboarding-%1-%2").arg(page + 1).arg(flow.currentPageIdentifier());
        ok &= gallery.saveWindow(&flow, name);
        flow.showNextPage(true);
    }
    return ok;
}

}  // namespace

// Exits with 0 when every picture was written, 1 when one failed and 2 when there is no output
// folder.
int main(int argc, char* argv[])
{
    const auto app = ScreenGallery::makeApplication(argc, argv);
    const auto out = ScreenGallery::outputFolder(*app, QStringLiteral("velmora-shell-gallery"),
                                                 QStringLiteral("Renders the shell's windows to PNG files."));
    if (!out)
        return 2;
    ScreenGallery gallery(QStringLiteral("velmora-shell-gallery"), *out);
    bool ok = saveTrayIcons(*out);
    // The &= evaluates its right side even after a failure, so one unwritten picture does not keep
    // the others from being tried.
    ok &= saveOnboardingPages(gallery);

    gallery.setUserState(UserState::NoProfile);
    // The factories must be installed before the loop below asks them for screens.
    installPlaceholderScreens(ScreenFactories::shared());
    for (TabIdentifier tab : {TabIdentifier::StoreTabID, TabIdentifier::TeamsTabID, TabIdentifier::UserProfileTabID,
                              TabIdentifier::UserRegistrationTabID}) {
        gallery.stage(QStringLiteral("tab-") + rawValue(tab), ScreenFactories::shared().create(tab), tab);
    }
    ok &= gallery.saveAll();
    if (!ok)
        std::fprintf(stderr, "velmora-shell-gallery: some pictures could not be written\n");
    return ok ? 0 : 1;
}
