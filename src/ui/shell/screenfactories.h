#pragma once
// The tab hosts: which screen each tab of the master window gets. The screens' own folders register
// their factories before the master window is first built; a tab without one has no screen.
#include "foundation/enums.h"

#include <QSize>
#include <functional>
#include <map>

class QWidget;

namespace velmora {

class BaseViewController;
class StatsScreen;

class ScreenFactories {
public:
    using Factory = std::function<BaseViewController*()>;
    using StatsFactory = std::function<StatsScreen*()>;
    // The shared confirmation popup of the team screens, parented to the master view.
    using PopupFactory = std::function<QWidget*(QWidget* parent)>;

    static ScreenFactories& shared();

    void setFactory(TabIdentifier tab, Factory factory);
    void setStatsFactory(StatsFactory factory);
    void setConfirmationPopupFactory(PopupFactory factory);

    bool hasFactory(TabIdentifier tab) const;
    bool hasStatsFactory() const { return bool(m_statsFactory); }

    // Nothing (and an error in the log) for a tab without a factory.
    BaseViewController* create(TabIdentifier tab) const;
    StatsScreen* createStatsScreen() const;
    QWidget* createConfirmationPopup(QWidget* parent) const;

    // The size a tab's screen starts with.
    static QSize tabSize(TabIdentifier tab);

private:
    std::map<TabIdentifier, Factory> m_factories;
    StatsFactory m_statsFactory;
    PopupFactory m_popupFactory;
};

}  // namespace velmora
