#pragma once
#include "ui/shell/statsscreen.h"

#include <QString>
#include <atomic>

namespace velmora {

// The screen of a tab whose own screen is not built yet: its title and one line on what it will hold.
class PlaceholderScreen : public BaseViewController {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& title, QSize size, const QString& description = {}, QWidget* parent = nullptr);
};

// The statistics tab until the statistics screen replaces it: counts its refreshes, keeps the
// do-not-disturb flag, and shows its title.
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

}  // namespace velmora
