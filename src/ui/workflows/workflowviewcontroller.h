#pragma once
// The workflows tab: one card per workflow of type "User", then the card that starts a new workflow while
// the user may make one; a panel in place of the cards when there is none, and the Done panel until Done
// has been pressed once. Done and back return to the statistics.
#include "foundation/notificationcenter.h"
#include "tracking/workflowinfo.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/workflows/workflowcollectionviewitem.h"
#include "ui/workflows/workflowservices.h"

#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace velmora {

namespace widgets {
class BackgroundView;
}

class WorkflowViewController : public BaseViewController, public WorkflowCollectionViewItemDelegate {
    Q_OBJECT
public:
    static inline const QString doneButtonTriggeredKey = QStringLiteral("HAVE_TRIGGERD_WORKFLOW_DONE_BUTTON");

    explicit WorkflowViewController(WorkflowServices services, QWidget* parent = nullptr);
    ~WorkflowViewController() override;

    void screenDidAppear() override;
    bool allowsArrowKeyTabSwitch() const override { return !isEditingAnyWorkflowName; }

    virtual void updateDoneAndEmptyViews();
    virtual void updateCanUserAddNewWorkflow();

    int numberOfItems() const;
    void reloadCollection();

    void doneWorkFlowAction();
    void backFromWorkFlowAction();

    void isUserEditingWorkflowName(bool editing) override;
    void workflowDidAddApps(const WorkflowPtr& workflow) override;
    void workflowDidRemoveApp(const WorkflowPtr& workflow) override;
    void userDidDeleteWorkflow(const WorkflowPtr& workflow) override;

    const std::vector<WorkflowPtr>& userWorkflows() const { return m_userWorkflows; }
    bool canUserAddNewWorkflow() const { return m_canUserAddNewWorkflow; }
    // The cards shown, in order.
    const std::vector<WorkflowCollectionViewItem*>& cards() const { return m_cards; }
    widgets::BackgroundView* noWorkFlowBackgroundView() const { return m_noWorkFlowBackgroundView; }
    widgets::BackgroundView* doneButtonBackgroundView() const { return m_doneButtonBackgroundView; }
    QLabel* noWorkflowLabel() const { return m_noWorkflowLabel; }
    QPushButton* doneButton() const { return m_doneButton; }
    QPushButton* backButton() const { return m_backButton; }

    bool isEditingAnyWorkflowName = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshUserWorkflows();
    void removeWorkflow(const WorkflowPtr& workflow);
    // After the workflow list was loaded anew for another user state: the cards show the new objects.
    void followReloadedWorkflows();
    bool withheldFromSignedOutUser() const;
    WorkflowCollectionViewItem* cardFor(int index);

    WorkflowServices m_services;
    std::vector<WorkflowPtr> m_userWorkflows;
    bool m_canUserAddNewWorkflow = false;
    std::vector<WorkflowCollectionViewItem*> m_cards;
    QScrollArea* m_collectionView;
    QWidget* m_collectionContent;
    QHBoxLayout* m_collectionLayout;
    widgets::BackgroundView* m_noWorkFlowBackgroundView;
    QLabel* m_noWorkflowLabel;
    widgets::BackgroundView* m_doneButtonBackgroundView;
    QPushButton* m_doneButton;
    QPushButton* m_backButton;
    ScopedObserver m_userStateObserver;
};

}  // namespace velmora
