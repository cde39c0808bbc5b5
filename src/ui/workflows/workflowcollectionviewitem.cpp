/*
 * Shows one workflow as a card: its name, a delete button and a column of app tiles, ending in a
 * plus tile while there is room. A card without a workflow has just the plus tile and creates the
 * workflow when the first apps are chosen. configure() does all the layout and runs again after
 * apps are added or removed, finding its tiles in itemViews by app id. Tiles report to the card as
 * their delegate; the card updates the workflow, lays itself out and then tells its own delegate.
 */
#include "ui/workflows/workflowcollectionviewitem.h"

#include "foundation/clock.h"
#include "foundation/countednoun.h"
#include "foundation/log.h"
#include "tracking/workflowhelper.h"
#include "ui/workflows/workflownamewrapperview.h"
#include "ui/workflows/workflowservices.h"
#include "widgets/elidinglineedit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace velmora {

namespace {

constexpr int nameRowTop = 10;
constexpr int nameRowHeight = 36;
constexpr int firstTileWidth = 60;
constexpr int firstTileHeight = 65;
constexpr int tileWidth = 50;
constexpr int tileHeight = 55;

}  // namespace

WorkflowCollectionViewItem::WorkflowCollectionViewItem(WorkflowServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_nameWrapperView(new WorkflowNameWrapperView(this))
    , m_nameTextField(new widgets::ElidingLineEdit(m_nameWrapperView))
{
    setFixedSize(cardWidth, cardHeight);
    m_nameWrapperView->setGeometry(10, nameRowTop, cardWidth - 20, nameRowHeight);
    auto* row = new QHBoxLayout(m_nameWrapperView);
    row->setContentsMargins(6, 2, 2, 2);
    row->setSpacing(2);
    row->addWidget(m_nameTextField, 1);
    row->addWidget(m_nameWrapperView->deleteWorkflowButton());
    m_nameTextField->setFrame(false);
    m_nameTextField->setAccessibleName(tr("Workflow name"));
    m_nameTextField->setAlignment(Qt::AlignCenter);
    m_nameTextField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; font-weight: bold; }"));
    // QLineEdit has no signal for gaining focus, so the card watches the field's events.
    m_nameTextField->installEventFilter(this);
    m_nameWrapperView->watchFocusOf(m_nameTextField);
    // textEdited comes from the user's edits only, so the setText calls in configure() and
    // nameDidChange() do not set this off.
    connect(m_nameTextField, &QLineEdit::textEdited, this, [this] { nameDidChange(); });
    connect(m_nameTextField, &QLineEdit::editingFinished, this, [this] { nameDidEndEditing(); });
    connect(m_nameWrapperView->deleteWorkflowButton(), &QToolButton::clicked, this,
            [this] { deleteWorkflowButtonClicked(); });
}

void WorkflowCollectionViewItem::removeItemViews()
{
    // A tile may be the one whose button started this; it goes once its event is over.
    for (auto& [key, tile] : itemViews) {
        tile->hide();
        // Without a parent the tile is at once no longer part of the card, but the card will not
        // destroy it either; deleteLater does.
        tile->setParent(nullptr);
        tile->deleteLater();
    }
    itemViews.clear();
}

WorkflowItemView* WorkflowCollectionViewItem::makeTile(const QRect& frame)
{
    auto* tile = new WorkflowItemView(m_services, frame, this);
    tile->delegate = this;
    return tile;
}

// The caller must have removed any earlier plus tile, because the entry under addNewKey is simply
// overwritten; configure() does so first.
void WorkflowCollectionViewItem::addPlusTile(const QRect& frame, WorkflowItemLevel level)
{
    auto* tile = makeTile(frame);
    tile->wfItemLevel = level;
    tile->refreshView();
    tile->show();
    itemViews[addNewKey] = tile;
}

// Tab goes down the card: its name, the delete button (shown while the name has the keyboard), the tiles.
void WorkflowCollectionViewItem::orderTabStops()
{
    QWidget* previous = m_nameTextField;
    // Without a workflow there is nothing to delete and configure() hides the button, so it is
    // left out of the order.
    if (workflowItem) {
        setTabOrder(previous, m_nameWrapperView->deleteWorkflowButton());
        previous = m_nameWrapperView->deleteWorkflowButton();
    }
    for (WorkflowItemView* tile : tilesInOrder()) {
        setTabOrder(previous, tile);
        previous = tile;
    }
}

bool WorkflowCollectionViewItem::plusTileHasFocus() const
{
    const auto plus = itemViews.find(addNewKey);
    // The window's focus widget: the picker, a window of its own, may hold the keyboard just now.
    return plus != itemViews.end() && window()->focusWidget() == plus->second;
}

// Gives the keyboard to this card's plus tile. A full card has none and passes it to the nearest
// card on its right that has one: with cards at x 0, 200 and 400, the first two full, the third
// gets it. The second call finds a plus tile at once, so it goes no further. If no card qualifies,
// focus stays where it is.
void WorkflowCollectionViewItem::focusPlusTile()
{
    if (const auto plus = itemViews.find(addNewKey); plus != itemViews.end()) {
        plus->second->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!parentWidget())
        return;
    WorkflowCollectionViewItem* next = nullptr;
    for (auto* card : parentWidget()->findChildren<WorkflowCollectionViewItem*>(Qt::FindDirectChildrenOnly)) {
        if (card->x() > x() && card->itemViews.count(addNewKey) && (!next || card->x() < next->x()))
            next = card;
    }
    if (next)
        next->focusPlusTile();
}

// Lays the card out for `workflow`, or as the card for a new one when it is null. Existing tiles
// are reused by app id, but those of apps no longer listed are not dropped here: call
// removeItemViews() first when apps have gone.
void WorkflowCollectionViewItem::configure(const WorkflowPtr& workflow)
{
    workflowItem = workflow;
    m_nameWrapperView->isItAddNewWorkflowView = !workflow;
    m_nameWrapperView->nameTextField = m_nameTextField;
    if (!workflow)
        m_nameWrapperView->deleteWorkflowButton()->hide();

    // QRect::bottom() is the last row inside, so 1 is added: the name row starts at 10 and is 36
    // high, which gives 46, and the first tile starts at 51.
    const int nameBottom = m_nameWrapperView->geometry().bottom() + 1;
    const QRect firstFrame((width() - firstTileWidth) / 2, nameBottom + 5, firstTileWidth, firstTileHeight);

    // The plus tile is made anew each time, since its size, place and level depend on how many
    // apps there are.
    if (auto plus = itemViews.find(addNewKey); plus != itemViews.end()) {
        plus->second->hide();
        plus->second->setParent(nullptr);
        plus->second->deleteLater();
        itemViews.erase(plus);
    }

    if (!workflow) {
        addPlusTile(firstFrame, WorkflowItemLevel::Top);
        // More than a caption: userDidAddApps() takes the field's text as the name of the workflow
        // it creates.
        m_nameTextField->setText(QStringLiteral("Workflow"));
        orderTabStops();
        return;
    }

    m_nameTextField->setText(workflow->workflowName.value_or(QStringLiteral("Workflow ")));
    const auto& apps = workflow->workflowApps;
    if (apps.empty()) {
        addPlusTile(firstFrame, WorkflowItemLevel::Top);
        orderTabStops();
        return;
    }
    const int count = int(apps.size());
    QRect frame;
    for (int i = 0; i < count; ++i) {
        const WorkflowAppPtr& app = apps[size_t(i)];
        // Each tile starts right below the one before. The first covers 51 to 115, so the second
        // starts at 116 and the third at 171.
        frame = i == 0 ? firstFrame
                       : QRect((width() - tileWidth) / 2, frame.bottom() + 1, tileWidth, tileHeight);
        const QString key = app->appID.value_or(QString());
        WorkflowItemView* tile = nullptr;
        if (auto found = itemViews.find(key); found != itemViews.end()) {
            tile = found->second;
            tile->setGeometry(frame);
        } else {
            tile = makeTile(frame);
        }
        // The last app is Bottom only on a full card; otherwise the plus tile takes that level.
        // Two apps on a card with room are Top and Middle, with the plus tile below as Bottom.
        tile->wfItemLevel = i == 0 ? WorkflowItemLevel::Top
                            : (count == WorkflowItemView::maximumApps && i == count - 1) ? WorkflowItemLevel::Bottom
                                                                                       : WorkflowItemLevel::Middle;
        tile->workflowApp = app;
        tile->refreshView();
        tile->show();
        itemViews[key] = tile;
    }
    if (count != WorkflowItemView::maximumApps)
        addPlusTile(QRect((width() - tileWidth) / 2, frame.bottom() + 1, tileWidth, tileHeight),
                    WorkflowItemLevel::Bottom);
    orderTabStops();
}

std::vector<WorkflowItemView*> WorkflowCollectionViewItem::tilesInOrder() const
{
    std::vector<WorkflowItemView*> tiles;
    for (const auto& [key, tile] : itemViews)
        tiles.push_back(tile);
    // itemViews goes by app id, not by position; the tiles form one column, so their y gives the
    // order on screen.
    std::sort(tiles.begin(), tiles.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return tiles;
}

void WorkflowCollectionViewItem::showAlert(const QString& message, const QString& informative)
{
    if (m_services.dialogs.showAlert)
        m_services.dialogs.showAlert(message, informative, window());
}

// Adds the chosen apps, creating the workflow first if the card has none. Apps already held are
// left out and the rest still go in.
void WorkflowCollectionViewItem::userDidAddApps(const std::vector<WorkflowAppPtr>& apps)
{
    if (apps.empty())
        return;  // nothing usable was chosen: no workflow is started for nothing
    const int maximum = WorkflowItemView::maximumApps;
    WorkflowHelper* workflows = m_services.workflows();
    if (!workflows) {
        LOG_ERROR("Unable to save workflow details, the workflow list is not loaded yet....");
        return;
    }
    if (workflowItem) {
        const int held = int(workflowItem->workflowApps.size());
        // The batch is refused as a whole, never cut to fit. With room for one app and two chosen,
        // nothing is added and the message names 1 app.
        if (held + int(apps.size()) > maximum) {
            showAlert(QStringLiteral("Error"),
                      QStringLiteral("Maximum %1 can be added to the workflow.")
                          .arg(counted(maximum - held, QStringLiteral("app"), QStringLiteral("apps"))));
            return;
        }
    } else {
        auto workflow = std::make_shared<WorkflowInfo>(m_services.database());
        workflow->workflowType = WorkflowInfo::UserType;
        workflow->workflowName = m_nameTextField->text();
        workflow->createdDate = m_services.clock.now();
        // Set before the loop, which then works the same for a new workflow and an old one.
        workflowItem = workflow;
        workflows->addWorkflow(workflow);
    }

    bool metDuplicate = false;
    for (const WorkflowAppPtr& app : apps) {
        const auto& held = workflowItem->workflowApps;
        const bool duplicate = std::any_of(held.begin(), held.end(),
                                           [&](const WorkflowAppPtr& other) { return other->appID == app->appID; });
        if (duplicate) {
            metDuplicate = true;
            continue;
        }
        workflows->addWorkflowApp(workflowItem, app);
    }

    // Asked before configure(), which replaces the plus tile and so takes the focus away from it.
    const bool fromKeyboard = plusTileHasFocus();
    // A copy, because configure() takes a reference and assigns to workflowItem; it also keeps the
    // workflow alive during the delegate's call.
    const WorkflowPtr workflow = workflowItem;
    configure(workflow);
    if (delegate)
        delegate->workflowDidAddApps(workflow);
    if (fromKeyboard)
        focusPlusTile();
    // Said once for the whole batch, after layout and focus are settled.
    if (metDuplicate)
        showAlert(QStringLiteral("Info"), QStringLiteral("This app is already in your workflow 😊."));
}

void WorkflowCollectionViewItem::userDidDeleteApp(const WorkflowAppPtr& app)
{
    // Removed with the keyboard: the keys stay on this card, at its plus tile.
    QWidget* focused = window()->focusWidget();
    // The cast yields null when nothing has focus, so isAncestorOf() is not reached with a null
    // pointer.
    const bool fromKeyboard = qobject_cast<WorkflowItemView*>(focused) && isAncestorOf(focused);
    if (workflowItem)
        std::erase_if(workflowItem->workflowApps,
                      [&](const WorkflowAppPtr& other) { return other->appID == app->appID; });
    app->deleteRecord();
    // All tiles go, not just one, because configure() would leave the removed app's tile standing.
    removeItemViews();
    const WorkflowPtr workflow = workflowItem;
    configure(workflow);
    if (delegate)
        delegate->workflowDidRemoveApp(workflow);
    if (fromKeyboard)
        focusPlusTile();
}

// The card deletes nothing itself: it asks, then leaves the work to its delegate. Without a
// confirm dialog the answer counts as no.
void WorkflowCollectionViewItem::deleteWorkflowButtonClicked()
{
    const bool confirmed = m_services.dialogs.confirm
        && m_services.dialogs.confirm(QStringLiteral("Confirm Delete"),
                                      QStringLiteral("Are you sure you want to delete this workflow?"), window());
    if (confirmed && delegate && workflowItem)
        delegate->userDidDeleteWorkflow(workflowItem);
}

bool WorkflowCollectionViewItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameTextField && event->type() == QEvent::FocusIn && delegate)
        delegate->isUserEditingWorkflowName(true);
    // The event is only observed, so the field still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

// Clearing the field puts "Add Name" there, selected: delete the last letter, type B, and the
// field holds just B.
void WorkflowCollectionViewItem::nameDidChange()
{
    // The stand-in name is selected, so the next key typed replaces it.
    if (m_nameTextField->text().isEmpty()) {
        m_nameTextField->setText(QStringLiteral("Add Name"));
        m_nameTextField->selectAll();
    }
    if (delegate)
        delegate->isUserEditingWorkflowName(true);
}

void WorkflowCollectionViewItem::nameDidEndEditing()
{
    if (delegate)
        delegate->isUserEditingWorkflowName(false);
    const QString text = m_nameTextField->text();
    // Without a workflow there is nothing to store yet; the name waits in the field until apps are
    // added. An empty text never replaces the stored name.
    if (workflowItem && !text.isEmpty()) {
        workflowItem->workflowName = text;
        workflowItem->update();
    }
}

}  // namespace velmora
