/*
 * Shows one week of the user's statistics as a title, stars, four summary lines and a graph, and
 * pages through the weeks with two arrows. Appearances, finished calculations and arrow clicks
 * lead to loadDetailsForWeek, which reads the week, fills the widgets and then sets the arrows.
 * The week, its user and its figures are stored together after a successful read and serve as the
 * starting point for the next step or refresh. The signed-in user and the current week are asked
 * for anew at each use, so a change of either is noticed.
 */
#include "ui/stats/personalstatsviewcontroller.h"

#include "database/dbmanager.h"
#include "foundation/clock.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/velmorautils.h"
#include "server/serverfigures.h"
#include "ui/stats/graphscontainerview.h"
#include "ui/stats/graphstatshelper.h"
#include "ui/stats/statsfont.h"
#include "ui/stats/summarytext.h"
#include "widgets/scrollingbody.h"
#include "widgets/starsearnedview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {
const char* tagProperty = "tag";
// The week's graph gives up height down to this on a short screen; on a shorter one the screen scrolls.
constexpr int leastGraphHeight = 200;


QLabel* summaryField(const QString& name, QWidget* parent)
{
    auto* field = new QLabel(parent);
    field->setObjectName(name);
    // Text set here is read as rich text, so a plain angle bracket or ampersand in it could be
    // taken as markup.
    field->setTextFormat(Qt::RichText);
    field->setFont(statsFont(12));
    return field;
}

QString minutes(int value) { return VelmoraUtils::formatMinutes(value); }

}  // namespace

// The clock is kept as a reference and must outlive this screen; the database is reached through a
// function that is called at each use.
PersonalStatsViewController::PersonalStatsViewController(std::function<DBManager&()> database, const Clock& clock,
                                                         QWidget* parent)
    : BaseViewController(parent), m_database(std::move(database)), m_clock(clock)
{
    setObjectName(QStringLiteral("PersonalStatsViewController"));
    resize(720, 600);
    setStyleSheet(QStringLiteral("QLabel { color: white; }"));

    auto* layout = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("<"), this);
    auto* next = new QPushButton(QStringLiteral(">"), this);
    back->setObjectName(QStringLiteral("backButton"));
    next->setObjectName(QStringLiteral("nextButton"));
    // A screen reader would read the arrows as "less than" and "greater than".
    back->setAccessibleName(tr("Previous week"));
    next->setAccessibleName(tr("Next week"));
    // weekDidChange tells the two arrows apart by this tag.
    back->setProperty(tagProperty, backTag);
    next->setProperty(tagProperty, nextTag);
    backButton = back;
    nextButton = next;
    weekTitleInfoField = new QLabel(this);
    weekTitleInfoField->setObjectName(QStringLiteral("weekTitleInfoField"));
    weekTitleInfoField->setAlignment(Qt::AlignCenter);
    titleRow->addWidget(back);
    titleRow->addWidget(weekTitleInfoField, 1);
    titleRow->addWidget(next);
    layout->addLayout(titleRow);

    auto* summaryRow = new QHBoxLayout;
    startsEarnedView = new widgets::StarsEarnedView(this);
    startsEarnedView->setMinimumSize(260, 120);
    summaryRow->addWidget(startsEarnedView);
    auto* lines = new QVBoxLayout;
    averageProdInfoTextField = summaryField(QStringLiteral("averageProdInfoTextField"), this);
    pointsInfoTextField = summaryField(QStringLiteral("pointsInfoTextField"), this);
    activeTimeInfoField = summaryField(QStringLiteral("activeTimeInfoField"), this);
    longestTimeInfoField = summaryField(QStringLiteral("longestTimeInfoField"), this);
    const std::pair<const char*, QLabel*> rows[] = {{"Average productivity", averageProdInfoTextField},
                                                    {"Points", pointsInfoTextField},
                                                    {"Active time", activeTimeInfoField},
                                                    {"Longest focus", longestTimeInfoField}};
    for (const auto& [caption, field] : rows) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromLatin1(caption), this));
        row->addStretch();
        row->addWidget(field);
        lines->addLayout(row);
    }
    summaryRow->addLayout(lines, 1);
    layout->addLayout(summaryRow);

    graphContrainerView = new GraphsContainerView(this);
    graphContrainerView->setObjectName(QStringLiteral("graphContrainerView"));
    graphContrainerView->setMinimumHeight(leastGraphHeight);
    layout->addWidget(graphContrainerView, 1);
    widgets::scrollBodyWhenShort(this);

    connect(back, &QPushButton::clicked, this, [this, back] { weekDidChange(back); });
    connect(next, &QPushButton::clicked, this, [this, next] { weekDidChange(next); });
    // Adds the curves before any week is loaded, so the first load has something to fill.
    graphContrainerView->setupGraph();

    // Each calculation writes the day's row, the first one of a user who has just signed in included: the
    // shown week is read again, as an appearance would.
    auto& center = NotificationCenter::defaultCenter();
    // Widgets may be touched only on the GUI thread, hence the main queue for the delivery.
    m_calculationObserver = ScopedObserver(
        center, center.addObserver(notifications::StatsCalculated, nullptr, &mainQueue(), [this](const Notification&) {
            // A hidden screen skips the read; its next appearance reads the week again anyway.
            if (isVisible())
                screenDidAppear();
        }));
}

WeekDetails PersonalStatsViewController::currentWeek() const { return WeekDetails::of(m_clock.nowDateTime()); }

std::optional<QString> PersonalStatsViewController::signedInUser() const
{
    return m_database().signedInState()->loggedInUserId();
}

void PersonalStatsViewController::screenDidAppear()
{
    // A week paged to is kept only for the user it was loaded for. With nobody signed in both
    // sides are empty and compare equal, so it is kept then too.
    if (m_weekInUse && m_weekInUseUser == signedInUser()) {
        loadDetailsForWeek(*m_weekInUse);
        return;
    }
    loadDetailsForWeek(currentWeek());
}

void PersonalStatsViewController::loadDetailsForWeek(const WeekDetails& week)
{
    const ComparedWeekStats result = GraphStatsHelper(m_database(), m_clock).getComparedStatsForWeek(week);
    if (result.stats) {
        // Stored only on success, so after a failed read the arrows still step from the last week
        // that loaded. updateWeekSummary reads m_weekInUseStats, which must be set before the
        // call.
        m_weekInUse = week;
        m_weekInUseUser = signedInUser();
        m_weekInUseStats = result.stats;
        graphContrainerView->setPresentingWeekInfo(*result.stats);
        updateWeekSummary();
        weekTitleInfoField->setText(result.stats->weekLabel);
    } else {
        LOG_ERROR("can't load stats...");
        weekTitleInfoField->setText(QStringLiteral("No data"));
        // Not the figures of the week shown before: these could not be read.
        for (QLabel* field : summaryFields())
            field->setText(figures::unknownText());
    }
    // Forward is open for any week but the current one; back follows the data found, whether or
    // not this week could be read.
    enableArrows(result.hasEarlierData, week != currentWeek());
}

// Arrows are turned on before others go off, so that the focus has somewhere to go. Called with
// back false and next true while the back arrow has the focus, it enables the next arrow, moves
// the focus there and then disables the back arrow. When both go off, there may be no arrow left
// to take it.
void PersonalStatsViewController::enableArrows(bool back, bool next)
{
    if (back)
        backButton->setEnabled(true);
    if (next)
        nextButton->setEnabled(true);
    // A disabled arrow would pass the keys on to the next stop of the window, out of this screen.
    const auto turnOff = [this](QAbstractButton* arrow, QAbstractButton* other) {
        if (window()->focusWidget() == arrow && other->isEnabled())
            other->setFocus(Qt::OtherFocusReason);
        arrow->setEnabled(false);
    };
    if (!back)
        turnOff(backButton, nextButton);
    if (!next)
        turnOff(nextButton, backButton);
}

void PersonalStatsViewController::weekDidChange(QAbstractButton* sender)
{
    // Nothing has loaded yet (every load so far failed): start again from the current week.
    if (!m_weekInUse) {
        loadDetailsForWeek(currentWeek());
        return;
    }
    const bool back = sender->property(tagProperty).toInt() == backTag;
    // No week that way: the arrow pressed goes off.
    const auto endOfWeeks = [this, back] {
        // The arrow not pressed keeps its state: after a press on back this is enableArrows(false,
        // nextButton->isEnabled()).
        enableArrows(!back && backButton->isEnabled(), back && nextButton->isEnabled());
    };
    if (!back) {
        if (*m_weekInUse == currentWeek()) {
            LOG_DEBUG("Current week stats are shown so can't go any further...");
            endOfWeeks();
            return;
        }
        const auto next = m_weekInUse->next();
        if (!next) {
            endOfWeeks();
            return;
        }
        LOG_DEBUG(QStringLiteral("Showing next week (") + QString::number(next->weekNumber) + QStringLiteral(") stats..."));
        loadDetailsForWeek(*next);
        return;
    }
    // Each step back is one calendar week, even when that week has no days; older data may lie
    // behind it.
    const auto previous = m_weekInUse->previous();
    if (!previous) {
        endOfWeeks();
        return;
    }
    LOG_DEBUG(QStringLiteral("Showing previous week (") + QString::number(previous->weekNumber)
              + QStringLiteral(") stats... and year: ") + QString::number(previous->year));
    loadDetailsForWeek(*previous);
}

void PersonalStatsViewController::updateWeekSummary()
{
    const GraphStatsWeeklyInfo& stats = *m_weekInUseStats;
    // Without days the totals are still -1, which must not reach the labels or the stars.
    if (stats.daysStats.empty()) {
        startsEarnedView->updateStars(0);
        clearWeekSummary();
        return;
    }
    startsEarnedView->updateStars(stats.numPoints);
    weekTitleInfoField->setText(stats.weekLabel);
    auto number = [](int value) { return QString::number(value); };
    // Each line gets the value, its change and a function that formats the change. The change may
    // be noComparison, which is passed on as it stands and not tested here.
    averageProdInfoTextField->setText(summarytext::line(QString::number(stats.averageProd) + QStringLiteral("% "),
                                                        stats.averageProdChangeBy,
                                                        [](int change) { return QString::number(change) + '%'; }));
    pointsInfoTextField->setText(
        summarytext::line(QString::number(stats.numPoints) + QLatin1Char(' '), stats.numPointsChangeBy, number));
    activeTimeInfoField->setText(
        summarytext::line(minutes(stats.totalActiveTime) + QLatin1Char(' '), stats.activeTimeChangeBy, minutes));
    longestTimeInfoField->setText(
        summarytext::line(minutes(stats.longestFocus) + QLatin1Char(' '), stats.longestFocusChangeBy, minutes));
}

std::array<QLabel*, 4> PersonalStatsViewController::summaryFields() const
{
    return {averageProdInfoTextField, pointsInfoTextField, activeTimeInfoField, longestTimeInfoField};
}

// Blank lines mean a week that was read but has no days; a failed read shows
// figures::unknownText() instead.
void PersonalStatsViewController::clearWeekSummary()
{
    for (QLabel* field : summaryFields())
        field->clear();
}

}  // namespace velmora
