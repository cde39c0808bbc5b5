#pragma once
// A workflow card: the name row and the chain of application tiles, at most five, then a plus tile while
// there is room. The card with no workflow starts a new one when applications are first added to it.
#include "tracking/workflowinfo.h"
#include "ui/workflows/workflowitemview.h"

#include <QWidget>

#include <map>

class QLineEdit;

namespace velmora {

class WorkflowNameWrapperView;

class WorkflowCollectionViewItemDelegate {
public:
    virtual ~WorkflowCollectionViewItemDelegate() = default;
    virtual void isUserEditingWorkflowName(bool editing) = 0;
    virtual void workflowDidAddApps(const WorkflowPtr& workflow) = 0;
    virtual void workflowDidRemoveApp(const WorkflowPtr& workflow) = 0;
    virtual void userDidDeleteWorkflow(const WorkflowPtr& workflow) = 0;
};

class WorkflowCollectionViewItem : public QWidget, public WorkflowItemViewDelegate {
    Q_OBJECT
public:
    static inline const QString addNewKey = QStringLiteral("ADD_NEW");
    static constexpr int cardWidth = 140;
    static constexpr int cardHeight = 420;

    explicit WorkflowCollectionViewItem(WorkflowServices& services, QWidget* parent = nullptr);

    WorkflowPtr workflowItem;
    std::map<QString, WorkflowItemView*> itemViews;
    WorkflowCollectionViewItemDelegate* delegate = nullptr;

    virtual void removeItemViews();
    // Shows `workflow`, or the card that starts a new workflow when it is empty.
    virtual void configure(const WorkflowPtr& workflow);

    void userDidAddApps(const std::vector<WorkflowAppPtr>& apps) override;
    void userDidDeleteApp(const WorkflowAppPtr& app) override;
    void deleteWorkflowButtonClicked();

    QLineEdit* nameTextField() const { return m_nameTextField; }
    WorkflowNameWrapperView* nameWrapperView() const { return m_nameWrapperView; }
    // The application tiles top to bottom, then the plus tile when there is one.
    std::vector<WorkflowItemView*> tilesInOrder() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nameDidChange();
    void nameDidEndEditing();
    WorkflowItemView* makeTile(const QRect& frame);
    void addPlusTile(const QRect& frame, WorkflowItemLevel level);
    void orderTabStops();
    bool plusTileHasFocus() const;
    // The keys go on to this card's plus tile, or to the next card's when this one is full.
    void focusPlusTile();
    void showAlert(const QString& message, const QString& informative);

    WorkflowServices& m_services;
    WorkflowNameWrapperView* m_nameWrapperView;
    QLineEdit* m_nameTextField;
};

}  // namespace velmora
