#include "ui/shell/screenfactories.h"

#include "ui/shell/confirmationpopup.h"
#include "ui/shell/placeholderscreen.h"

namespace velmora {

ScreenFactories& ScreenFactories::shared()
{
    static ScreenFactories factories;
    return factories;
}

void ScreenFactories::setFactory(TabIdentifier tab, Factory factory) { m_factories[tab] = std::move(factory); }
void ScreenFactories::setStatsFactory(StatsFactory factory) { m_statsFactory = std::move(factory); }
void ScreenFactories::setConfirmationPopupFactory(PopupFactory factory) { m_popupFactory = std::move(factory); }

BaseViewController* ScreenFactories::create(TabIdentifier tab) const
{
    if (auto found = m_factories.find(tab); found != m_factories.end() && found->second)
        return found->second();
    return new PlaceholderScreen(tabTitle(tab), placeholderSize(tab), placeholderText(tab));
}

StatsScreen* ScreenFactories::createStatsScreen() const
{
    if (m_statsFactory)
        return m_statsFactory();
    return new PlaceholderStatsScreen(tabTitle(TabIdentifier::StatsTabID), placeholderSize(TabIdentifier::StatsTabID));
}

QWidget* ScreenFactories::createConfirmationPopup(QWidget* parent) const
{
    if (m_popupFactory)
        return m_popupFactory(parent);
    return new ConfirmationPopup(parent);
}

QSize ScreenFactories::placeholderSize(TabIdentifier tab)
{
    switch (tab) {
    case TabIdentifier::StatsTabID: return {400, 560};
    case TabIdentifier::PersonalStatsTabID: return {720, 600};
    case TabIdentifier::StoreTabID: return {560, 600};
    case TabIdentifier::TeamsTabID: return {720, 620};
    case TabIdentifier::UserProfileTabID: return {480, 600};
    case TabIdentifier::UserRegistrationTabID: return {460, 600};
    case TabIdentifier::UserLoginTabID: return {460, 520};
    case TabIdentifier::WorkFlowTabID: return {560, 600};
    case TabIdentifier::SettingsTabID:
    case TabIdentifier::Unkown: break;
    }
    return {400, 500};
}

QString ScreenFactories::placeholderText(TabIdentifier tab)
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

QString ScreenFactories::tabTitle(TabIdentifier tab)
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

}  // namespace velmora
