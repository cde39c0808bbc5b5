/*
 * Keeps the functions that build the tab screens and runs them on request. No screen is cached:
 * each successful create call runs its factory again. A setter replaces what was set before, and
 * the lookup happens at the time of the call, so a factory must be registered before its screen is
 * asked for. A missing screen is logged and gives null, while a missing popup factory falls back
 * to the built-in popup.
 */
#include "ui/shell/screenfactories.h"

#include "foundation/log.h"
#include "ui/shell/confirmationpopup.h"

namespace velmora {

ScreenFactories& ScreenFactories::shared()
{
    static ScreenFactories factories;
    return factories;
}

void ScreenFactories::setFactory(TabIdentifier tab, Factory factory) { m_factories[tab] = std::move(factory); }
void ScreenFactories::setStatsFactory(StatsFactory factory) { m_statsFactory = std::move(factory); }
void ScreenFactories::setConfirmationPopupFactory(PopupFactory factory) { m_popupFactory = std::move(factory); }

// An empty function counts as none: setFactory(tab, {}) leaves a map entry, but calling it would
// throw. create() relies on this test before it uses at().
bool ScreenFactories::hasFactory(TabIdentifier tab) const
{
    const auto found = m_factories.find(tab);
    return found != m_factories.end() && found->second;
}

BaseViewController* ScreenFactories::create(TabIdentifier tab) const
{
    if (hasFactory(tab))
        return m_factories.at(tab)();
    LOG_ERROR(QStringLiteral("ScreenFactories: no screen is registered for tab ") + rawValue(tab));
    return nullptr;
}

StatsScreen* ScreenFactories::createStatsScreen() const
{
    if (m_statsFactory)
        return m_statsFactory();
    LOG_ERROR("ScreenFactories: no statistics screen is registered");
    return nullptr;
}

QWidget* ScreenFactories::createConfirmationPopup(QWidget* parent) const
{
    if (m_popupFactory)
        return m_popupFactory(parent);
    return new ConfirmationPopup(parent);
}

QSize ScreenFactories::tabSize(TabIdentifier tab)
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
    // Settings has no size of its own and shares the 400 by 500 fallback.
    case TabIdentifier::SettingsTabID:
    case TabIdentifier::Unkown: break;
    }
    return {400, 500};
}

}  // namespace velmora
