/*
 * Draws the live scores, the current workflow and today's points from a stats source, and acts on
 * Focus: a High level can bring up the complete-task button and switch on do-not-disturb. A
 * finished calculation or the screen appearing leads to a queued refreshStats, which reads the
 * scores once and hands them to the update methods. Completing a task goes to the source, puts the
 * question panel away and queues the same refresh. That panel moves in and out of the widget tree,
 * so its ownership changes with it.
 */
#include "ui/stats/productivitystatscontroller.h"

#include "foundation/constants.h"
#include "foundation/countednoun.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "foundation/velmorautils.h"
#include "tracking/laststats.h"
#include "ui/shell/accessibilityhelper.h"
#include "ui/shell/infopopover.h"
#include "ui/shell/masterviewcontroller.h"
#include "widgets/applicationicon.h"
#include "widgets/elidinglabel.h"
#include "widgets/errormessageview.h"
#include "widgets/imageview.h"
#include "widgets/readablecolour.h"
#include "widgets/screenpanel.h"
#include "widgets/staticprogressbar.h"
#include "widgets/taskiconimageview.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QDateTime>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace velmora {

namespace {

const QString arrowUp = QStringLiteral("arrow-up");
const QString arrowDown = QStringLiteral("arrow-down");
const QString defaultWorkflowPrefix = QStringLiteral("dwf_");

// An empty name gives the application's window icon, which stands in while no workflow is active.
// Other names are looked up in the icon theme first and treated as a file only when the theme has
// no such icon.
QImage iconImage(const QString& icon)
{
    if (icon.isEmpty())
        return QApplication::windowIcon().pixmap(48).toImage();
    const QIcon themed = QIcon::hasThemeIcon(icon) ? QIcon::fromTheme(icon) : QIcon(icon);
    return themed.pixmap(48).toImage();
}

QImage appImage(const WorkflowAppLook& app)
{
    return widgets::applicationImage(app.icon, app.name, app.id, 48);
}

QLabel* label(const QString& name, QWidget* parent)
{
    auto* field = new QLabel(parent);
    field->setObjectName(name);
    return field;
}

}  // namespace

// Builds and wires the widgets once; the figures come with the first refreshStats. The services
// are moved in because they hold the source in a unique_ptr, which makes this screen its owner.
ProductivityStatsController::ProductivityStatsController(Services services, QWidget* parent)
    : StatsScreen(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("ProductivityStatsController"));
    setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    resize(400, 560);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    contentView = new QWidget(this);
    contentView->setObjectName(QStringLiteral("contentView"));
    outer->addWidget(contentView);
    auto* layout = new QVBoxLayout(contentView);

    auto* scores = new QGridLayout;
    // Each row holds the addresses of three member pointers, so one loop can create the widgets
    // and fill the members. A row takes two grid lines: Activity uses 0 and 1, Focus 2 and 3,
    // Productivity 4 and 5, with the bar on the second line across all four columns.
    const struct {
        const char* name;
        int tag;
        widgets::StaticProgressBar** bar;
        QLabel** value;
        QLabel** arrow;
    } rows[] = {{"Activity", 0, &activityPorgressBar, &activityValueTextField, &activityArrowImageView},
                {"Focus", 1, &focusPorgressBar, &focusValueTextField, &focusArrowImageView},
                {"Productivity", 2, &productivityPorgressBar, &productivityValueTextField, &productivityArrowImageView}};
    int line = 0;
    for (const auto& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        auto* info = new QPushButton(QStringLiteral("?"), contentView);
        info->setObjectName(name.toLower() + QStringLiteral("InfoButton"));
        info->setFixedSize(20, 20);
        InfoPopover::markAsInfoButton(info);
        // The tag is copied into the lambda because the rows array is gone once the constructor
        // returns.
        connect(info, &QPushButton::clicked, this, [this, info, tag = row.tag] {
            InfoPopover::shared().showPopover(infoText(tag), info, [this](bool) { window()->activateWindow(); });
        });
        *row.bar = new widgets::StaticProgressBar(contentView);
        (*row.bar)->setObjectName(name.toLower() + QStringLiteral("PorgressBar"));
        *row.value = label(name.toLower() + QStringLiteral("ValueTextField"), contentView);
        *row.arrow = label(name.toLower() + QStringLiteral("ArrowImageView"), contentView);
        scores->addWidget(new QLabel(name, contentView), line, 0);
        scores->addWidget(info, line, 1);
        scores->addWidget(*row.value, line, 2);
        scores->addWidget(*row.arrow, line, 3);
        scores->addWidget(*row.bar, line + 1, 0, 1, 4);
        line += 2;
    }
    layout->addLayout(scores);

    auto* workflowRow = new QHBoxLayout;
    activeAppImageView = label(QStringLiteral("activeAppImageView"), contentView);
    activeAppImageView->setFixedSize(40, 40);
    activeAppImageView->setScaledContents(true);
    workflowRow->addWidget(activeAppImageView);
    for (int i = 0; i < 4; ++i) {
        auto* icon = new widgets::TaskIconImageView(contentView);
        icon->setObjectName(QStringLiteral("otherAppImageView") + QString::number(i + 1));
        icon->setFixedSize(28, 28);
        wfAppIconImageViews.push_back(icon);
        workflowRow->addWidget(icon);
    }
    workflowRow->addStretch();
    auto* workflows = new QPushButton(QStringLiteral("Workflows"), contentView);
    workflows->setObjectName(QStringLiteral("workFlowButton"));
    workflows->setCheckable(true);
    workFlowButton = workflows;
    redDot = new QWidget(workflows);
    redDot->setObjectName(QStringLiteral("redDot"));
    redDot->setGeometry(2, 2, 8, 8);
    redDot->setStyleSheet(QStringLiteral("background: red; border-radius: 4px;"));
    workflowRow->addWidget(workflows);
    layout->addLayout(workflowRow);

    // The workflow's name is the user's: a long one is cut, it never widens the window.
    timeSpentOnWorkflowTextField = new widgets::ElidingLabel(contentView);
    timeSpentOnWorkflowTextField->setObjectName(QStringLiteral("timeSpentOnWorkflowTextField"));
    layout->addWidget(timeSpentOnWorkflowTextField);
    auto* complete = new QPushButton(QStringLiteral("Mark task complete"), contentView);
    complete->setObjectName(QStringLiteral("completeTaskButton"));
    complete->hide();
    completeTaskButton = complete;
    layout->addWidget(complete);
    efficientWorkInfoTextField = label(QStringLiteral("efficientWorkInfoTextField"), contentView);
    efficientWorkInfoTextField->setWordWrap(true);
    bonusPointsTextField = label(QStringLiteral("bonusPointsTextField"), contentView);
    layout->addWidget(efficientWorkInfoTextField);
    layout->addWidget(bonusPointsTextField);
    layout->addStretch();

    completeTaskAlertView = new QFrame(this);
    completeTaskAlertView->setObjectName(QStringLiteral("completeTaskAlertView"));
    completeTaskAlertView->setStyleSheet(QStringLiteral("#completeTaskAlertView { background: #1c2030; }"));
    auto* alert = new QVBoxLayout(completeTaskAlertView);
    auto* question = new QLabel(QStringLiteral("Completed your task? You earn 10 bonus points."), completeTaskAlertView);
    question->setWordWrap(true);
    auto* markComplete = new QPushButton(QStringLiteral("Mark complete"), completeTaskAlertView);
    markComplete->setObjectName(QStringLiteral("markCompleteButton"));
    auto* stay = new QPushButton(QStringLiteral("Stay on task"), completeTaskAlertView);
    stay->setObjectName(QStringLiteral("stayOnTaskButton"));
    alert->addWidget(question);
    alert->addWidget(markComplete);
    alert->addWidget(stay);
    // Taken out of the tree again so that the panel does not cover the screen until the complete
    // button asks for it. Without a parent Qt no longer deletes it; the destructor does.
    completeTaskAlertView->setParent(nullptr);
    completeTaskAlertView->hide();

    connect(complete, &QPushButton::clicked, this, &ProductivityStatsController::completeTaskButtonClickedOnMainView);
    connect(markComplete, &QPushButton::clicked, this, &ProductivityStatsController::markCompleteAndAddBonusPoints);
    connect(stay, &QPushButton::clicked, this, &ProductivityStatsController::stayOnCurrentTaskButtonClicked);
    connect(workflows, &QPushButton::clicked, this, &ProductivityStatsController::showWorkFlowViewAction);

    // A calculation has just finished: redraw half a second later while the screen is shown.
    m_statsObserver = ScopedObserver(
        NotificationCenter::defaultCenter(),
        NotificationCenter::defaultCenter().addObserver(notifications::StatsCalculated, nullptr, &mainQueue(),
                                                        [this](const auto&) {
                                                            // One a minute: the fired ones go, or they pile up.
                                                            std::erase_if(m_pending, [](const TimerPtr& timer) {
                                                                return !timer->isValid();
                                                            });
                                                            // The handle is kept so that the destructor can
                                                            // cancel a timer still running, whose callback holds
                                                            // this.
                                                            m_pending.push_back(m_services.clock.schedule(0.5, false, [this] {
                                                                if (!isHidden())
                                                                    scheduleRefresh();
                                                            }));
                                                        }));
    activeAppImageView->setPixmap(QPixmap::fromImage(iconImage(QString())));
    // Remembers the 400 by 560 frame set above; restoreWorkflowButton goes back to it.
    m_originalFrame = geometry();
    m_visibleView = contentView;
}

// Stops the timers whose callbacks would otherwise reach a destroyed screen. The question panel is
// deleted here only while it has no parent; when attached it is a child of this widget and goes
// with the other children.
ProductivityStatsController::~ProductivityStatsController()
{
    for (auto& timer : m_pending)
        timer->invalidate();
    if (!completeTaskAlertView->parent())
        delete completeTaskAlertView;
}

QString ProductivityStatsController::infoText(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("Your Focus % is based on how many tasks you are doing at the same time. Stay on one task to "
                              "increase your focus.");
    case 2: return QStringLiteral("Your Productivity is the average of your Activity and Focus.");
    default:
        return QStringLiteral("Your activity % is based on your input to the computer. Keystrokes, mouse clicks and "
                              "movement is counted.");
    }
}

// Queued rather than run at once: the update happens in this widget's thread from its event loop,
// whichever thread calls, and Qt drops it if the widget is destroyed first.
void ProductivityStatsController::refreshTimeSpentOnWorkflow()
{
    QMetaObject::invokeMethod(this, [this] { updateTimeSpentOnWorkflow(); }, Qt::QueuedConnection);
}

// Queued in the same way. Requests are not merged: two calls give two refreshes.
void ProductivityStatsController::scheduleRefresh()
{
    QMetaObject::invokeMethod(this, [this] { refreshStats(); }, Qt::QueuedConnection);
}

void ProductivityStatsController::screenDidAppear()
{
    if (AccessibilityHelper::permission()) {
        if (auto* banner = widgets::sharedErrorMessageView()) {
            // Only the prompt is this screen's to take back: a message of the start (the database kept
            // aside, or not writable) is still to be read when the window first opens.
            if (AccessibilityHelper::checkAccessabilityPermission(false))
                banner->withdrawPermissionPrompt();
            else
                banner->show(QStringLiteral("System permissions missing - Configure."), MessageType::Error, -1);
        }
    }
    // A question left open earlier is put away without completing the task.
    completeTaskAlertView->setParent(nullptr);
    completeTaskAlertView->hide();
    scheduleRefresh();
}

// Reads the scores once, so the three rows and the mascot come from the same set. A score missing
// from the map reaches its update method as an empty optional. The workflow and the points are
// fetched by their own methods.
void ProductivityStatsController::refreshStats()
{
    ++m_refreshes;
    const StatsMap stats = m_services.source->latestStats();
    auto entry = [&stats](StatsType type) -> std::optional<ProductivityData> {
        const auto found = stats.find(type);
        return found == stats.end() ? std::nullopt : std::optional(found->second);
    };
    updateActivityStats(entry(StatsType::Activity));
    updateFocusStats(entry(StatsType::Focus));
    updateProductivityStats(entry(StatsType::Productivity));
    // Leaves the old text when no workflow is active; updateWorkflowAppIcons, called next, clears
    // it.
    updateTimeSpentOnWorkflow();
    updateWorkflowAppIcons();
    updateTodaysPoints();
    showCalculationTime();
    if (MasterViewController* master = m_services.master()) {
        std::map<StatsType, StatsLevel> levels;
        for (const auto& [type, data] : stats)
            levels[type] = data.statsLevel;
        master->updateMascotImage(levels);
    }
    redDot->setVisible(!m_services.source->hasUserWorkflow());
}

// Draws the arrow as a character and keeps the image name in `name`, for activityArrowImage and
// focusArrowImage to return. The level's bar colour goes through readableShade with the panel's
// background before it is used as text colour.
void ProductivityStatsController::setArrow(QLabel* view, QString& name, bool up)
{
    name = up ? arrowUp : arrowDown;
    view->setText(up ? QStringLiteral("▲") : QStringLiteral("▼"));
    const QColor level = up ? highValueBarColor() : lowValueBarColor();
    view->setStyleSheet(QStringLiteral("color: ")
                        + widgets::readableShade(level, widgets::ScreenPanel::backgroundColor()).name());
}

// Missing data leaves the last figures on screen. The bar gets the exact value, the text a whole
// number not below 0: 62.5 reads 63% and -3 reads 0%. When the rounded value is 0 or less the
// arrow points up whatever the trend.
void ProductivityStatsController::updateActivityStats(const std::optional<ProductivityData>& data)
{
    if (!data) {
        LOG_ERROR("no stats available for Activity...");
        return;
    }
    const long rounded = std::lround(data->statsValue);
    activityPorgressBar->setProgress(data->statsValue);
    activityValueTextField->setText(QString::number(std::max(rounded, 0L)) + QLatin1Char('%'));
    setArrow(activityArrowImageView, m_activityArrow, data->isItPositiveTrend || rounded <= 0);
}

// Besides its row, Focus drives the complete-task button and do-not-disturb. Without data the
// method returns first, so both keep their state until a later refresh brings a score.
void ProductivityStatsController::updateFocusStats(const std::optional<ProductivityData>& data)
{
    if (!data) {
        LOG_ERROR("no stats available for Focus...");
        return;
    }
    const long rounded = std::lround(data->statsValue);
    const bool high = data->statsLevel == StatsLevel::High;
    focusPorgressBar->setProgress(data->statsValue);
    focusValueTextField->setText(QString::number(rounded) + QLatin1Char('%'));
    const bool up = data->isItPositiveTrend || rounded == 0;
    setArrow(focusArrowImageView, m_focusArrow, up);
    // High with the arrow up shows the button, and a level other than High hides it. High with a
    // falling trend changes nothing: at 85% and falling, a button already shown stays and a hidden
    // one stays hidden.
    if (up || !high)
        completeTaskButton->setVisible(high);

    const bool authorized = m_services.source->userState() == UserState::Authorized;
    if (!authorized || !high) {
        // Read before the state is reset, because dndEnabledManually looks at m_dnd. Only a switch
        // that is on or under way is turned off; after a refusal the state just goes back to Off,
        // which allows a new request in the next High period.
        const bool switchedOn = dndEnabledManually();
        m_dnd = DndSwitch::Off;
        if (switchedOn)
            m_services.setDoNotDisturb(false, {});
    } else if (m_dnd == DndSwitch::Off && m_services.defaults.boolean(autoEnableDndKey)) {
        // Set before the call, so that an answer given during it is accepted and the next refresh
        // does not ask again.
        m_dnd = DndSwitch::TurningOn;
        // The answer may come after the screen is gone, hence the QPointer, or after Focus has
        // dropped, when m_dnd is no longer TurningOn and a late yes must not put it to On.
        m_services.setDoNotDisturb(true, [self = QPointer(this)](bool turned) {
            if (self && self->m_dnd == DndSwitch::TurningOn)
                self->m_dnd = turned ? DndSwitch::On : DndSwitch::Refused;
        });
    }
}

void ProductivityStatsController::updateProductivityStats(const std::optional<ProductivityData>& data)
{
    if (!data) {
        LOG_ERROR("no stats available for Productivity...");
        return;
    }
    const long rounded = std::lround(data->statsValue);
    productivityPorgressBar->setProgress(data->statsValue);
    productivityValueTextField->setText(QString::number(rounded) + QLatin1Char('%'));
    m_services.defaults.setValue(liveProductivityKey, QString::number(rounded));
}

// Shows the elapsed time less the inactive time; a workflow without an end time runs up to now.
// From 60 seconds on it counts whole minutes, rounded down: 200 seconds elapsed with 50 inactive
// leave 150, passed on as 2 minutes.
void ProductivityStatsController::updateTimeSpentOnWorkflow()
{
    const auto active = m_services.source->activeWorkflow();
    if (!active)
        return;
    const double now = m_services.source->now();
    const double elapsed = active->endTime.value_or(now) - active->startTime;
    double activeSeconds = elapsed - active->inactiveTime;
    // Once more than a minute has elapsed, less than 60 active seconds counts as none: 300 elapsed
    // with 250 inactive gives 50, shown as 0sec, while 45 elapsed with 5 inactive still shows
    // 40sec. An inactive time longer than the elapsed one also ends at 0.
    if ((elapsed > 60 && activeSeconds < 60) || activeSeconds < 0)
        activeSeconds = 0;
    QString name = active->workflowName;
    if (name.startsWith(defaultWorkflowPrefix))
        name.remove(defaultWorkflowPrefix);
    const auto seconds = qint64(activeSeconds);
    timeSpentOnWorkflowTextField->setText(
        activeSeconds < 60 ? QString::number(seconds) + QStringLiteral("sec in ") + name
                           : VelmoraUtils::formatMinutes(seconds / 60) + QStringLiteral(" in ") + name);
}

// With two other applications the first two views are filled and the last two emptied and hidden;
// applications past the fourth have no view.
void ProductivityStatsController::updateWorkflowAppIcons()
{
    const auto active = m_services.source->activeWorkflow();
    if (!active)
        timeSpentOnWorkflowTextField->clear();
    activeAppImageView->setPixmap(QPixmap::fromImage(active ? appImage(active->activeApp) : iconImage(QString())));
    for (size_t i = 0; i < wfAppIconImageViews.size(); ++i) {
        widgets::TaskIconImageView* view = wfAppIconImageViews[i];
        const bool shown = active && i < active->otherApps.size();
        view->imageView()->setImage(shown ? appImage(active->otherApps[i]) : QImage());
        view->setVisible(shown);
    }
}

void ProductivityStatsController::showCalculationTime()
{
    // While the database is held by another program the calculations wait: the figures say how old they are.
    QString when;
    // The time is in seconds and Qt takes milliseconds, so 1.5 becomes 1500. Without a time `when`
    // stays empty, which removes the old tooltips.
    if (const auto time = m_services.source->lastCalculationTime()) {
        const QTime at = QDateTime::fromMSecsSinceEpoch(qint64(*time * 1000.0)).time();
        when = QStringLiteral("Calculated at ") + QLocale().toString(at, QLocale::ShortFormat);
    }
    for (QLabel* field : {activityValueTextField, focusValueTextField, productivityValueTextField,
                          efficientWorkInfoTextField})
        field->setToolTip(when);
}

// A bonus counts only from 1 up, in its own line and in the total: 40 points with a bonus of 10
// make 50, while a bonus of 0 clears the line and leaves 40.
void ProductivityStatsController::updateTodaysPoints()
{
    const TodaysPoints today = m_services.source->todaysPoints();
    qint64 total = today.numPoints;
    if (today.bonusPoints < 1) {
        bonusPointsTextField->clear();
    } else {
        bonusPointsTextField->setText(QStringLiteral("+") +
                                      counted(today.bonusPoints, QStringLiteral("Point"), QStringLiteral("Points")));
        total += today.bonusPoints;
    }
    const long minutes = std::lround(m_services.source->todaysActiveMinutes());
    efficientWorkInfoTextField->setText(counted(total, QStringLiteral("point"), QStringLiteral("points"))
                                        + QStringLiteral(" and ")
                                        + VelmoraUtils::formatMinutes(minutes) + QStringLiteral(" of activity today!"));
}

void ProductivityStatsController::showMascot(bool shown)
{
    if (MasterViewController* master = m_services.master(); master && master->mascotImageView)
        master->mascotImageView->setVisible(shown);
}

void ProductivityStatsController::completeTaskButtonClickedOnMainView()
{
    if (m_services.defaults.boolean(dontShowCompleteTaskAlertKey)) {
        markCompleteAndAddBonusPoints();
        return;
    }
    showMascot(false);
    // Changing the parent hides a widget, so show() is needed each time. No layout manages the
    // panel, so it takes this screen's size here, and raise() puts it above contentView.
    completeTaskAlertView->setParent(this);
    completeTaskAlertView->setGeometry(QRect(completeTaskAlertView->pos(), size()));
    completeTaskAlertView->show();
    completeTaskAlertView->raise();
}

// Names the counter for completed tasks: the plain key while nobody is authorized, and the key
// with an underscore and the identifier for a signed-in user. An empty result tells the caller to
// count nothing.
QString ProductivityStatsController::completionsCountKey() const
{
    if (m_services.source->userState() != UserState::Authorized)
        return completionsKey;
    const QString user = m_services.defaults.string(QStringLiteral("USER_ID"));
    // A signed-in user without an identifier is not counted.
    return user.isEmpty() ? QString() : completionsKey + QLatin1Char('_') + user;
}

// Runs from the panel's button, or straight from the main view when the question is switched off;
// the panel is then already detached and putting it away changes nothing.
void ProductivityStatsController::markCompleteAndAddBonusPoints()
{
    m_services.source->completeTask(bonusPointsForCompletion);
    m_services.showStatusLevel(StatsLevel::Low);
    completeTaskAlertView->setParent(nullptr);
    completeTaskAlertView->hide();
    // The database says "Added" once the points are written.
    LOG_DEBUG(QStringLiteral("Task marked complete, %1 bonus points handed to the database....").arg(bonusPointsForCompletion));
    // Queued, so the redraw comes after the last calculated stats have been cleared from the
    // defaults below.
    scheduleRefresh();
    showMascot(true);
    clearLastCalculatedStatsFromDefaults(m_services.defaults);

    const QString key = completionsCountKey();
    if (key.isEmpty())
        return;
    // The count read does not include this completion. A stored 5 calls for the feedback window
    // and is saved as 6, so the next completion passes without it.
    const qint64 count = m_services.defaults.integer(key);
    if (count == 5) {
        LOG_INFO("Showing feedback window....");
        m_services.sendDebugLog(completeTaskButton);
    }
    m_services.defaults.setValue(key, count + 1);
}

void ProductivityStatsController::stayOnCurrentTaskButtonClicked()
{
    completeTaskAlertView->setParent(nullptr);
    completeTaskAlertView->hide();
    showMascot(true);
}

void ProductivityStatsController::showWorkFlowViewAction()
{
    if (MasterViewController* master = m_services.master())
        master->selectTab(TabIdentifier::WorkFlowTabID);
    // The button is checkable, so a click can leave it checked; it is set back with or without a
    // master.
    workFlowButton->setChecked(false);
}

void ProductivityStatsController::removeChildContent()
{
    if (m_visibleView && m_visibleView != contentView) {
        m_visibleView->hide();
        m_visibleView->setParent(nullptr);
    }
    m_visibleView = contentView;
    contentView->show();
}

void ProductivityStatsController::restoreMainContentView()
{
    if (m_visibleView != contentView)
        removeChildContent();
    restoreWorkflowButton();
}

// Gives the tab back its construction size, both in the master's size table and through
// updateWindowSize. Without a master only the button and the dot are brought up to date.
void ProductivityStatsController::restoreWorkflowButton()
{
    workFlowButton->show();
    if (MasterViewController* master = m_services.master()) {
        master->viewControllerSizes[QStringLiteral("StatsTabID")] = m_originalFrame;
        updateWindowSize(true, TabIdentifier::StatsTabID, m_originalFrame.width(), m_originalFrame.height());
    }
    redDot->setVisible(!m_services.source->hasUserWorkflow());
}

}  // namespace velmora
