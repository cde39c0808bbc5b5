#pragma once
// Stand-in screens for the tests and galleries of the shell, which run without the real screens: a tab's
// title and one line on what it holds, and a statistics screen that counts what the shell asks of it.
// The program never links them.
#include "ui/shell/statsscreen.h"

#include <QString>
#include <atomic>

namespace velmora {

class ScreenFactories;

class PlaceholderScreen : public BaseViewController {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& title, QSize size, const QString& description = {}, QWidget* parent = nullptr);
};

class PlaceholderStatsScreen : public StatsScreen {
    Q_OBJECT
public:
    PlaceholderStatsScreen(const QString& title, QSize size, QWidget* parent = nullptr);

    void refreshTimeSpentOnWorkflow() override { ++m_refreshes; }
    void restoreMainContentView() override { ++m_restores; }
    bool dndEnabledManually() const override { return m_dndEnabledManually; }
    void setDNDEnabledManually(bool enabled) override { m_dndEnabledManually = enabled; }

    int refreshCount() const { return m_refreshes; }
    int restoreCount() const { return m_restores; }

private:
    std::atomic<int> m_refreshes{0};
    int m_restores = 0;
    bool m_dndEnabledManually = false;
};

// Gives every tab that has no screen yet (the statistics tab included) its placeholder; screens already
// registered stay.
void installPlaceholderScreens(ScreenFactories& factories);

}  // namespace velmora
