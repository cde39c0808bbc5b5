/*
 * Builds a row with a flat button and an edit button, and decides when the edit button shows. The
 * constructor registers the builder, loads the row, finds both buttons by object name and puts an
 * event filter on them. Pointer events set m_hovered and focus events set m_keysOn; after either
 * changes, showEditButton() combines them. Gaining focus takes effect at once, while losing it is
 * judged one event-loop turn later, when the new focus owner is known.
 */
#include "widgets/hoverableflatbuttonview.h"

#include "widgets/flatbutton.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/private/iconbutton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

#include <mutex>

namespace velmora::widgets {

namespace {
const QString interfaceName = QStringLiteral("HoverableFlatButtonView");

// The owner argument is unused because load() reparents the returned widget. The object names set
// here must match those the constructor searches for, or its pointers stay null.
QWidget* buildContents(QWidget*)
{
    auto* contents = new QWidget;
    auto* layout = new QHBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* button = new FlatButton;
    button->setObjectName(QStringLiteral("buttonToAdd"));
    auto* edit = makeIconButton(QStringLiteral("edit-icon"), QObject::tr("Edit"), 24, 18);
    edit->setObjectName(QStringLiteral("editButton"));
    edit->hide();
    layout->addWidget(button, 1);
    layout->addWidget(edit);
    return contents;
}
}  // namespace

HoverableFlatButtonView::HoverableFlatButtonView(QWidget* parent)
    : BaseView(parent)
    , LoadableView(this)
{
    static std::once_flag registered;
    // The registry is shared by the whole process, so one registration serves every instance; it
    // has to come before load(), which fails for an unknown name.
    std::call_once(registered, [] { registerInterface(interfaceName, buildContents); });
    if (load(interfaceName)) {
        m_buttonToAdd = mainView()->findChild<FlatButton*>(QStringLiteral("buttonToAdd"));
        m_editButton = mainView()->findChild<QAbstractButton*>(QStringLiteral("editButton"));
    }
    for (QWidget* button : {static_cast<QWidget*>(m_buttonToAdd), static_cast<QWidget*>(m_editButton)}) {
        // Both pointers stay null when load() fails, and the view then works as an empty widget.
        if (button)
            button->installEventFilter(this);
    }
}

void HoverableFlatButtonView::showEditButton()
{
    // enableEditButton is a plain public field, so a change to it shows only at the next hover or
    // focus change.
    if (m_editButton)
        m_editButton->setVisible(enableEditButton && (m_hovered || m_keysOn));
}

void HoverableFlatButtonView::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    showEditButton();
    BaseView::enterEvent(event);
}

void HoverableFlatButtonView::leaveEvent(QEvent* event)
{
    m_hovered = false;
    showEditButton();
    BaseView::leaveEvent(event);
}

bool HoverableFlatButtonView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Shift+Tab from what follows comes to the edit button first, as Tab leaves through it.
        const bool enteredBackwards = !m_keysOn && watched == m_buttonToAdd
                                      && static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason;
        // Set only after enteredBackwards is worked out, since that test needs the old value: with
        // the keys already in the row, Shift+Tab from the edit button must reach the flat button
        // and not bounce back.
        m_keysOn = true;
        showEditButton();
        // A hidden widget can't take focus, so this follows showEditButton(). The call re-enters
        // this filter: the flat button's FocusOut queues a check, which finds focus still inside
        // the view and changes nothing.
        if (enteredBackwards && m_editButton && m_editButton->isVisible())
            m_editButton->setFocus(Qt::BacktabFocusReason);
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Keys that go to another window or a menu come back here.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return BaseView::eventFilter(watched, event);
        // A question about the team takes the keys and covers the row, disabled, until it hands them back:
        // judged once the move is complete.
        QTimer::singleShot(0, this, [self = QPointer(this)] {
            // Null when no widget of the application has focus, which counts as having left the
            // row. A view that is gone or disabled is left as it is.
            QWidget* now = QApplication::focusWidget();
            if (!self || (now && self->isAncestorOf(now)) || !self->isEnabled())
                return;
            self->m_keysOn = false;
            self->showEditButton();
        });
    }
    return BaseView::eventFilter(watched, event);
}

}  // namespace velmora::widgets
