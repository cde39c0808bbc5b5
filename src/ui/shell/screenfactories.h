#pragma once
// The tab hosts: which screen each tab of the master window gets. The screens' own folders register
// their factories before the master window is first built; a tab without one gets an empty screen with
// its title.
#include "foundation/enums.h"

#include <QSize>
#include <QString>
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

    BaseViewController* create(TabIdentifier tab) const;
    StatsScreen* createStatsScreen() const;
    QWidget* createConfirmationPopup(QWidget* parent) const;

    // The size of a tab's placeholder screen, and its title.
    static QSize placeholderSize(TabIdentifier tab);
    static QString tabTitle(TabIdentifier tab);
    // One line on what a tab whose screen is not built yet will hold; empty for the others.
    static QString placeholderText(TabIdentifier tab);

private:
    std::map<TabIdentifier, Factory> m_factories;
    StatsFactory m_statsFactory;
    PopupFactory m_popupFactory;
};

}  // namespace velmora
