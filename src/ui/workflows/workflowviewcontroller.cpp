#include "ui/workflows/workflowviewcontroller.h"

#include "database/dbmanager.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/notificationcenter.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "tracking/workflowhelper.h"
#include "widgets/backgroundview.h"
#include "widgets/controlhelpers.h"
#include "widgets/errormessageview.h"
#include "widgets/flatbutton.h"
#include "widgets/scrollingbody.h"
#include "widgets/screenpanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>
#include <optional>

namespace velmora {

namespace {

const QString emptyPanelText = QStringLiteral("Group the apps you use together into a workflow.");
// Shown in place of the cards to a signed-out user who has signed in on this computer before.
const QString signInPanelText = QStringLiteral("Sign in to access your workflows.");

}  // namespace

WorkflowViewController::WorkflowViewController(WorkflowServices services, QWidget* parent)
    : BaseViewController(parent)
    , m_services(std::move(services))
    , m_collectionView(new QScrollArea(this))
    , m_collectionContent(new QWidget)
    , m_collectionLayout(new QHBoxLayout(m_collectionContent))
    , m_noWorkFlowBackgroundView(new widgets::BackgroundView(this))
    , m_noWorkflowLabel(new QLabel(emptyPanelText, m_noWorkFlowBackgroundView))
    , m_doneButtonBackgroundView(new widgets::BackgroundView(this))
    , m_doneButton(new widgets::FlatButton(QStringLiteral("Done"), m_doneButtonBackgroundView))
    , m_backButton(new QPushButton(QStringLiteral("Back"), this))
{
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Workflows"), this);
    QFont titleFont = title->font();  // a style sheet would take the text colour from outside the panel
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    m_backButton->setFlat(true);
    header->addWidget(m_backButton);
    header->addWidget(title, 1, Qt::AlignCenter);
    layout->addLayout(header);

    m_noWorkflowLabel->setAlignment(Qt::AlignCenter);
    m_noWorkflowLabel->setWordWrap(true);
    auto* emptyLayout = new QVBoxLayout(m_noWorkFlowBackgroundView);
    emptyLayout->addWidget(m_noWorkflowLabel);
    m_noWorkFlowBackgroundView->setBackgroundCornerRadius(8);
    m_noWorkFlowBackgroundView->setBackgroundColor(widgets::ScreenPanel::backgroundColor());
    m_noWorkflowLabel->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(m_noWorkFlowBackgroundView);

    // The cards' white circles and names stand on the program's dark panel colour.
    QPalette cardsPalette = m_collectionContent->palette();
    cardsPalette.setColor(QPalette::Window, widgets::ScreenPanel::backgroundColor());
    m_collectionContent->setPalette(cardsPalette);
    m_collectionContent->setAutoFillBackground(true);
    m_collectionLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_collectionLayout->setContentsMargins(4, 4, 4, 4);
    m_collectionLayout->setSpacing(8);
    m_collectionLayout->addStretch(1);
    m_collectionView->setWidget(m_collectionContent);
    m_collectionView->setWidgetResizable(true);
    m_collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collectionView->setMinimumHeight(WorkflowCollectionViewItem::cardHeight + 24);
    // The keys go to the cards' names and plus tiles, never to the area that holds them.
    widgets::passFocusToContents(m_collectionView);
    layout->addWidget(m_collectionView, 1);

    auto* doneLayout = new QHBoxLayout(m_doneButtonBackgroundView);
    doneLayout->addStretch(1);
    doneLayout->addWidget(m_doneButton);
    doneLayout->addStretch(1);
    layout->addWidget(m_doneButtonBackgroundView);
    m_doneButtonBackgroundView->hide();
    // The cards' whole height with the header and Done above and below: on a short screen it all scrolls.
    widgets::scrollBodyWhenShort(this);

    connect(m_doneButton, &QPushButton::clicked, this, [this] { doneWorkFlowAction(); });
    connect(m_backButton, &QPushButton::clicked, this, [this] { backFromWorkFlowAction(); });

    updateCanUserAddNewWorkflow();
    reloadCollection();

    // The tracker reloads the workflow list on the main queue when the user state changes; the cards
    // follow once that is done, so that a change made on them reaches the objects the tracker looks in.
    auto& center = NotificationCenter::defaultCenter();
    m_userStateObserver = ScopedObserver(
        center, center.addObserver(notifications::UserStateDidChange, nullptr, &mainQueue(), [this](const auto&) {
            QTimer::singleShot(0, this, [this] { followReloadedWorkflows(); });
        }));
}

WorkflowViewController::~WorkflowViewController()
{
    // A name still being edited is saved when its field loses the keys, and its card tells this screen: let
    // that happen now, while the screen is whole, rather than as the window closes under it.
    if (QWidget* editing = QApplication::focusWidget(); editing && isAncestorOf(editing))
        editing->clearFocus();
}

void WorkflowViewController::followReloadedWorkflows()
{
    // The reload brings new objects of the same workflows: a name being typed stays as typed, on the card
    // of the same workflow (or the card that starts a new one), and is saved when its typing ends.
    struct Typing {
        std::optional<qint64> workflowId;  // none: the card that starts a new workflow
        QString text;
        int cursor = 0;
    };
    std::optional<Typing> typing;
    for (WorkflowCollectionViewItem* card : m_cards) {
        if (card->nameTextField()->hasFocus() && card->nameTextField()->isModified()) {
            typing = Typing{card->workflowItem ? std::optional(card->workflowItem->id) : std::nullopt,
                            card->nameTextField()->text(), card->nameTextField()->cursorPosition()};
        }
    }

    const bool doneShown = !m_doneButtonBackgroundView->isHidden();
    refreshUserWorkflows();
    updateCanUserAddNewWorkflow();
    reloadCollection();
    updateDoneAndEmptyViews();
    if (!doneShown)
        m_doneButtonBackgroundView->hide();

    if (!typing)
        return;
    for (WorkflowCollectionViewItem* card : m_cards) {
        const std::optional<qint64> id = card->workflowItem ? std::optional(card->workflowItem->id) : std::nullopt;
        if (id == typing->workflowId) {
            card->nameTextField()->setText(typing->text);
            card->nameTextField()->setModified(true);
            card->nameTextField()->setCursorPosition(typing->cursor);
            return;
        }
    }
}

void WorkflowViewController::removeWorkflow(const WorkflowPtr& workflow)
{
    if (WorkflowHelper* workflows = m_services.workflows())
        workflows->removeWorkflow(workflow);
}

void WorkflowViewController::refreshUserWorkflows()
{
    m_userWorkflows.clear();
    WorkflowHelper* workflows = m_services.workflows();
    if (!workflows)
        return;
    for (const WorkflowPtr& workflow : workflows->getWorkflows()) {
        if (workflow->workflowType == WorkflowInfo::UserType)
            m_userWorkflows.push_back(workflow);
    }
}

bool WorkflowViewController::withheldFromSignedOutUser() const
{
    // Before the tracking has started there is nothing to withhold yet, and the database is left alone.
    return m_services.workflows() && !m_services.database().signedInState()->isAuthorized()
        && m_services.defaults.boolean(WorkflowHelper::HaveAnyUserLoggedInKey);
}

void WorkflowViewController::showEvent(QShowEvent* event)
{
    BaseViewController::showEvent(event);
    refreshUserWorkflows();
    if (auto* banner = widgets::sharedErrorMessageView())
        banner->clear();
    updateDoneAndEmptyViews();
    // The Done panel shows only after a card has reported a change while the screen is visible.
    m_doneButtonBackgroundView->hide();
}

void WorkflowViewController::screenDidAppear()
{
    updateCanUserAddNewWorkflow();
    reloadCollection();
}

void WorkflowViewController::updateCanUserAddNewWorkflow()
{
    if (withheldFromSignedOutUser()) {
        m_canUserAddNewWorkflow = false;
        return;
    }
    m_canUserAddNewWorkflow = std::none_of(m_userWorkflows.begin(), m_userWorkflows.end(),
                                           [](const WorkflowPtr& workflow) { return workflow->workflowApps.empty(); });
}

void WorkflowViewController::updateDoneAndEmptyViews()
{
    if (!m_userWorkflows.empty()) {
        m_doneButtonBackgroundView->setVisible(!m_services.defaults.boolean(doneButtonTriggeredKey));
        m_noWorkFlowBackgroundView->hide();
        return;
    }
    m_doneButtonBackgroundView->hide();
    m_noWorkFlowBackgroundView->show();
    if (withheldFromSignedOutUser()) {
        m_canUserAddNewWorkflow = false;
        m_noWorkflowLabel->setText(signInPanelText);
    } else {
        m_noWorkflowLabel->setText(emptyPanelText);
    }
}

int WorkflowViewController::numberOfItems() const
{
    return int(m_userWorkflows.size()) + (m_canUserAddNewWorkflow ? 1 : 0);
}

WorkflowCollectionViewItem* WorkflowViewController::cardFor(int index)
{
    if (index < int(m_cards.size()))
        return m_cards[size_t(index)];
    auto* card = new WorkflowCollectionViewItem(m_services, m_collectionContent);
    m_collectionLayout->insertWidget(index, card, 0, Qt::AlignTop);
    m_cards.push_back(card);
    return card;
}

void WorkflowViewController::reloadCollection()
{
    const int count = numberOfItems();
    while (int(m_cards.size()) > count) {
        // A card may be the one whose report led here; it goes once its event is over.
        WorkflowCollectionViewItem* card = m_cards.back();
        m_cards.pop_back();
        card->hide();
        card->delegate = nullptr;
        m_collectionLayout->removeWidget(card);
        card->deleteLater();
    }
    for (int i = 0; i < count; ++i) {
        WorkflowCollectionViewItem* card = cardFor(i);
        card->delegate = this;
        card->removeItemViews();
        if (i < int(m_userWorkflows.size())) {
            card->configure(m_userWorkflows[size_t(i)]);
        } else {
            card->configure(nullptr);
            card->nameTextField()->setText(QStringLiteral("New Flow"));
        }
        card->show();
    }
}

void WorkflowViewController::doneWorkFlowAction()
{
    m_services.defaults.setValue(doneButtonTriggeredKey, true);
    NotificationCenter::defaultCenter().post(notifications::UserDidDoneWorkflow);
}

void WorkflowViewController::backFromWorkFlowAction()
{
    NotificationCenter::defaultCenter().post(notifications::UserDidDoneWorkflow);
}

void WorkflowViewController::isUserEditingWorkflowName(bool editing)
{
    std::cout << "isUserEditingWorkflowName: " << (editing ? "true" : "false") << std::endl;
    isEditingAnyWorkflowName = editing;
}

void WorkflowViewController::workflowDidAddApps(const WorkflowPtr& workflow)
{
    if (workflow && !workflow->workflowApps.empty()) {
        refreshUserWorkflows();
        m_canUserAddNewWorkflow = true;
        reloadCollection();
    }
    updateDoneAndEmptyViews();
}

void WorkflowViewController::workflowDidRemoveApp(const WorkflowPtr& workflow)
{
    if (workflow && workflow->workflowApps.empty()) {
        m_canUserAddNewWorkflow = true;
        removeWorkflow(workflow);
        refreshUserWorkflows();
        reloadCollection();
    }
    updateDoneAndEmptyViews();
}

void WorkflowViewController::userDidDeleteWorkflow(const WorkflowPtr& workflow)
{
    removeWorkflow(workflow);
    refreshUserWorkflows();
    reloadCollection();
    updateDoneAndEmptyViews();
}

}  // namespace velmora
