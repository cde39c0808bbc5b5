/*
 * Shows and hides the border and the delete button from two sources, the pointer over the frame
 * and the keyboard focus inside it. The border follows the pointer alone, while the button stays
 * until both are gone.
 */
#include "ui/workflows/workflownamewrapperview.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QToolButton>

namespace velmora {

WorkflowNameWrapperView::WorkflowNameWrapperView(QWidget* parent)
    : QFrame(parent), m_deleteWorkflowButton(new QToolButton(this))
{
    setAttribute(Qt::WA_Hover);
    setObjectName(QStringLiteral("workflowNameWrapper"));
    m_deleteWorkflowButton->setText(QStringLiteral("✕"));
    m_deleteWorkflowButton->setAccessibleName(QStringLiteral("Delete workflow"));
    m_deleteWorkflowButton->setAutoRaise(true);
    // White on the card's dark panel, like the name beside it.
    QPalette palette = m_deleteWorkflowButton->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    m_deleteWorkflowButton->setPalette(palette);
    // Tab reaches the button, but a click on it does not take the keyboard from the name field.
    m_deleteWorkflowButton->setFocusPolicy(Qt::TabFocus);
    m_deleteWorkflowButton->installEventFilter(this);
    m_deleteWorkflowButton->hide();
    setHighlighted(false);
}

void WorkflowNameWrapperView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    // The selector by object name keeps the border off the child widgets. The transparent border
    // is as wide as the white one, so highlighting does not shift the contents.
    setStyleSheet(QStringLiteral("#workflowNameWrapper { border: 2px solid %1; border-radius: 6px; }")
                      .arg(highlighted ? QStringLiteral("white") : QStringLiteral("transparent")));
}

void WorkflowNameWrapperView::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    setHighlighted(true);
    if (!isItAddNewWorkflowView)
        m_deleteWorkflowButton->show();
}

void WorkflowNameWrapperView::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    setHighlighted(false);
    // With no focus widget at all, isAncestorOf() gets null and returns false, so the button
    // hides.
    if (!isAncestorOf(QApplication::focusWidget()))
        m_deleteWorkflowButton->hide();
}

void WorkflowNameWrapperView::watchFocusOf(QWidget* field) { field->installEventFilter(this); }

// While the name or the delete button has the keyboard, the delete button shows, so Tab reaches it.
bool WorkflowNameWrapperView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt changes the focus widget before it sends FocusOut, so on Tab from the name to the button
    // the new holder is already inside the frame and the button stays.
    if (event->type() == QEvent::FocusIn && !isItAddNewWorkflowView)
        m_deleteWorkflowButton->show();
    else if (event->type() == QEvent::FocusOut && !underMouse() && !isAncestorOf(QApplication::focusWidget()))
        m_deleteWorkflowButton->hide();
    return QFrame::eventFilter(watched, event);
}

}  // namespace velmora
