#pragma once
// The best-times graph of the teams screen: a week grid with the selected team's best times for individual
// work, meetings and being available, each slot a stroke in its weekday's column, and a dot for the hour of
// the last selection.
#include "server/besttimesresponse.h"
#include "server/teamoperations.h"
#include "ui/stats/besttimesgraphmodel.h"
#include "widgets/backgroundview.h"

#include <functional>
#include <optional>

class QChart;

namespace velmora {

class BTGraphHostingView;
class Clock;
class Timer;

namespace widgets {
class LoadFailedNote;
}

class BestTimesViewWrapper : public widgets::BackgroundView {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<BestTimesResponse>, std::optional<QString> message)>;
    // Asks the server for a team's best times; the completion may run on any thread.
    using BestTimesRequest = std::function<void(const QString& teamId, Completion completion)>;

    // The request is deferred by this long after a selection.
    static constexpr double requestDelay = 0.05;

    BestTimesViewWrapper(Clock& clock, BestTimesRequest request, QWidget* parent = nullptr);
    ~BestTimesViewWrapper() override;

    // Builds the graph; called once by the screen that shows it.
    void setupGraphHostingView();
    // Empties the curves at once, moves the dot to now, and asks for the team's best times; a failed answer
    // is said in place of the graph and asked for again when the user comes back.
    void updateSelectedTeam(const UserTeam& team);

    const BestTimesGraphModel& model() const { return m_model; }
    const std::optional<UserTeam>& selectedTeam() const { return m_selectedTeam; }
    BTGraphHostingView* graphHostingView() const { return m_graphHostingView; }
    // Stands in place of the graph when the best times could not be loaded.
    widgets::LoadFailedNote* loadFailedText() const { return m_loadFailed; }
    // Redraws the curves from the model.
    void reloadData();

private:
    void scheduleBestTimesRequest();
    void receive(const QString& teamId, const std::optional<BestTimesResponse>& reply);

    Clock& m_clock;
    BestTimesRequest m_request;
    BestTimesGraphModel m_model;
    std::optional<UserTeam> m_selectedTeam;
    BTGraphHostingView* m_graphHostingView = nullptr;
    widgets::LoadFailedNote* m_loadFailed = nullptr;
    QChart* m_xyGraph = nullptr;
    std::shared_ptr<Timer> m_pendingRequest;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace velmora
