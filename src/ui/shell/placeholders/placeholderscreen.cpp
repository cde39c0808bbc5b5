/*
 * Builds simple tab screens from a centred bold title and an optional line of text, and registers
 * functions that create them. Both screen classes do their whole set-up through one shared helper
 * called from the constructor, so they look alike and differ in their base class. Title, size and
 * description are looked up from the tab when a factory runs, not when it is registered.
 * Installing fills the gaps it finds at that moment, so factories that should win are best set
 * first, though a later set still replaces a placeholder.
 */
#include "ui/shell/placeholders/placeholderscreen.h"

#include "ui/shell/screenfactories.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

namespace {
// Expects a widget without a layout: QVBoxLayout installs itself on the screen, and Qt refuses a
// second one.
void buildTitle(QWidget* screen, const QString& title, QSize size, const QString& description = {})
{
    screen->setObjectName(title);
    screen->resize(size);
    auto* layout = new QVBoxLayout(screen);
    // This stretch and the equal one at the end share the spare height, which keeps the texts in
    // the vertical middle with or without a description.
    layout->addStretch(1);
    auto* label = new QLabel(title, screen);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    // Scaled from the label's own font, so a 10 point default gives a 13 point title.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    layout->addWidget(label);
    if (!description.isEmpty()) {
        auto* text = new QLabel(description, screen);
        text->setObjectName(QStringLiteral("placeholderDescription"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    layout->addStretch(1);
}

QString tabTitle(TabIdentifier tab)
{
    switch (tab) {
    case TabIdentifier::StatsTabID: return QStringLiteral("Statistics");
    case TabIdentifier::PersonalStatsTabID: return QStringLiteral("Personal statistics");
    case TabIdentifier::StoreTabID: return QStringLiteral("Store");
    case TabIdentifier::TeamsTabID: return QStringLiteral("Teams");
    case TabIdentifier::UserProfileTabID: return QStringLiteral("Profile");
    case TabIdentifier::UserRegistrationTabID: return QStringLiteral("Registration");
    case TabIdentifier::UserLoginTabID: return QStringLiteral("Sign in");
    case TabIdentifier::WorkFlowTabID: return QStringLiteral("Workflows");
    case TabIdentifier::SettingsTabID: return QStringLiteral("Settings");
    case TabIdentifier::Unkown: break;
    }
    return {};
}

// One line on what the tab holds; empty for the tabs that need no account.
QString description(TabIdentifier tab)
{
    switch (tab) {
    case TabIdentifier::StoreTabID:
        return QStringLiteral("The points store will show here: spend the points you earn. It needs a Velmora account.");
    case TabIdentifier::TeamsTabID:
        return QStringLiteral("Your teams will show here, with their goals, rankings and live statistics. They need "
                              "a Velmora account.");
    case TabIdentifier::UserProfileTabID:
        return QStringLiteral("Your profile and settings will show here. They need a Velmora account.");
    case TabIdentifier::UserRegistrationTabID:
    case TabIdentifier::UserLoginTabID:
    case TabIdentifier::PersonalStatsTabID:
        return QStringLiteral("Signing in will show here: your weekly statistics need a Velmora account.");
    case TabIdentifier::StatsTabID:
    case TabIdentifier::WorkFlowTabID:
    case TabIdentifier::SettingsTabID:
    case TabIdentifier::Unkown: break;
    }
    return {};
}
}  // namespace

PlaceholderScreen::PlaceholderScreen(const QString& title, QSize size, const QString& description, QWidget* parent)
    : BaseViewController(parent)
{
    buildTitle(this, title, size, description);
}

PlaceholderStatsScreen::PlaceholderStatsScreen(const QString& title, QSize size, QWidget* parent)
    : StatsScreen(parent)
{
    buildTitle(this, title, size);
}

void installPlaceholderScreens(ScreenFactories& factories)
{
    // SettingsTabID and Unkown are left out, so create() still gives null for them unless a
    // factory is set elsewhere. The statistics tab has its own slot below because its factory must
    // return a StatsScreen.
    for (TabIdentifier tab : {TabIdentifier::PersonalStatsTabID, TabIdentifier::StoreTabID, TabIdentifier::TeamsTabID,
                              TabIdentifier::UserProfileTabID, TabIdentifier::UserRegistrationTabID,
                              TabIdentifier::UserLoginTabID, TabIdentifier::WorkFlowTabID}) {
        if (!factories.hasFactory(tab))
            factories.setFactory(tab, [tab] {
                // The tab is captured by value since the loop variable is gone by the time the
                // factory runs.
                return new PlaceholderScreen(tabTitle(tab), ScreenFactories::tabSize(tab), description(tab));
            });
    }
    if (!factories.hasStatsFactory())
        factories.setStatsFactory([] {
            return new PlaceholderStatsScreen(tabTitle(TabIdentifier::StatsTabID),
                                              ScreenFactories::tabSize(TabIdentifier::StatsTabID));
        });
}

}  // namespace velmora
