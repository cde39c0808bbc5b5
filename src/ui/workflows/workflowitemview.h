#pragma once
// One tile of a workflow card: a white circle with the application's icon (or a plus sign on the tile that
// adds applications), the line down to the next tile, and a delete button shown while the pointer is over
// a tile with an application or while the tile has the keyboard, where Delete or Backspace removes it. The
// plus tile is a button, "Add applications", for the pointer, the keyboard (Tab reaches it; Return, Enter or
// Space presses it) and screen readers: it opens the application picker.
#include "foundation/enums.h"
#include "platform/appidentity.h"
#include "tracking/workflowappinfo.h"

#include <QWidget>

#include <vector>

class QToolButton;

namespace velmora {

namespace widgets {
class BackgroundView;
}

struct WorkflowServices;

class WorkflowItemViewDelegate {
public:
    virtual ~WorkflowItemViewDelegate() = default;
    virtual void userDidAddApps(const std::vector<WorkflowAppPtr>& apps) = 0;
    virtual void userDidDeleteApp(const WorkflowAppPtr& app) = 0;
};

class WorkflowItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int lineHeight = 16;
    static constexpr int lineWidth = 4;
    static constexpr int maximumApps = 5;

    WorkflowItemView(WorkflowServices& services, const QRect& frame, QWidget* parent = nullptr);

    WorkflowItemLevel wfItemLevel = WorkflowItemLevel::Top;
    WorkflowAppPtr workflowApp;  // none on the plus tile
    WorkflowItemViewDelegate* delegate = nullptr;

    virtual void refreshView();
    virtual void layoutDeleteButton();
    // New, unsaved applications for the chosen ones, handed to the delegate.
    virtual void addApps(const std::vector<platform::AppIdentity>& chosen);
    virtual void deleteButtonClicked();

    // What the plus tile does when pressed, by any means: the application picker.
    void press();

    QToolButton* deleteButton() const { return m_deleteButton; }
    widgets::BackgroundView* lineView() const { return m_lineView; }
    bool isPlusTile() const { return !workflowApp; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void chooseApplications();
    QRect circleRect() const;
    QRect iconRect() const;

    WorkflowServices& m_services;
    widgets::BackgroundView* m_lineView = nullptr;
    QToolButton* m_deleteButton = nullptr;
};

}  // namespace velmora
