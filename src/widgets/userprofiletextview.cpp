/*
 * Switches one line of text between rest and editing. The field's read-only flag is the record of
 * that state: isEditing() reads it, and setEditing() changes it together with the colours, the
 * buttons and the focus. The edit button, the save button and Return lead to setEditing(), while
 * pointer and focus events lead to updateEditButton(), which works out the pencil's visibility
 * afresh each time. The resting colours come from setupView(), not from the constructor.
 */
#include "widgets/userprofiletextview.h"

#include "widgets/controlhelpers.h"
#include "widgets/backgroundview.h"
#include "widgets/elidinglineedit.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/private/iconbutton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

namespace velmora::widgets {

UserProfileTextView::UserProfileTextView(QWidget* parent)
    : BaseView(parent)
    , m_customBackgroundTextView(new BackgroundView(this))
    , m_textField(new ElidingLineEdit(m_customBackgroundTextView))
    , m_editButton(makeIconButton(QStringLiteral("edit-icon"), tr("Edit"), 24, 18, this))
    , m_saveButton(makeIconButton(QStringLiteral("save-icon"), tr("Save"), 24, 18, this))
{
    // With no frame of its own and a transparent base, the field lets the background view behind
    // it show through, so that view alone decides how the box looks.
    m_textField->setFrame(false);
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_textField->setPalette(palette);
    auto* boxLayout = new QHBoxLayout(m_customBackgroundTextView);
    boxLayout->setContentsMargins(6, 2, 6, 2);
    boxLayout->addWidget(m_textField);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_customBackgroundTextView, 1);
    layout->addWidget(m_editButton);
    layout->addWidget(m_saveButton);

    connect(m_editButton, &QAbstractButton::clicked, this, &UserProfileTextView::userDidClickEditButton);
    connect(m_saveButton, &QAbstractButton::clicked, this, &UserProfileTextView::userDidClickSaveButton);
    connect(m_textField, &QLineEdit::returnPressed, this, &UserProfileTextView::returnPressed);
    m_editButton->hide();
    m_saveButton->hide();
    m_textField->setReadOnly(true);
    // The save button needs no filter: it is shown for editing, and then the pencil stays hidden
    // wherever the focus is.
    m_textField->installEventFilter(this);
    m_editButton->installEventFilter(this);
}

void UserProfileTextView::setupView()
{
    setPlaceholderColor(m_textField, Qt::lightGray);
    setEditing(false);
}

bool UserProfileTextView::isEditing() const { return !m_textField->isReadOnly(); }

void UserProfileTextView::setTextColor(const QColor& color)
{
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::Text, color);
    m_textField->setPalette(palette);
}

void UserProfileTextView::setEditing(bool editing)
{
    if (editing) {
        m_saveButton->show();
        m_editButton->hide();
        m_textField->setReadOnly(false);
        setTextColor(Qt::black);
        m_customBackgroundTextView->setBackgroundColor(QColor(Qt::white));
        m_customBackgroundTextView->setBackgroundCornerRadius(5.0);
        m_textField->setFocus(Qt::OtherFocusReason);
        moveCaretToEnd(m_textField);
    } else {
        m_customBackgroundTextView->setBackgroundCornerRadius(0.0);
        m_customBackgroundTextView->setBackgroundColor(std::nullopt);
        setTextColor(Qt::white);
        // Read before the save button is hidden, because hiding a focused widget takes its focus
        // away and the answer would be lost.
        const bool typedHere = m_textField->hasFocus() || m_saveButton->hasFocus();
        m_saveButton->hide();
        // Must precede updateEditButton(), which keeps the pencil hidden for as long as
        // isEditing() is true.
        m_textField->setReadOnly(true);
        // The pencil comes back at once: under the pointer, and with the focus for whoever typed here.
        updateEditButton(underMouse());
        // isVisibleTo() ignores whether the view's own parents are shown. With enableEditButton
        // false the pencil stays hidden, and the field gives up the focus instead.
        if (typedHere && m_editButton->isVisibleTo(this))
            m_editButton->setFocus(Qt::OtherFocusReason);
        else
            m_textField->clearFocus();
    }
}

// The pencil shows while the line is at rest and the pointer is over it or the keyboard focus is in it.
void UserProfileTextView::updateEditButton(bool pointed)
{
    const bool focused = m_textField->hasFocus() || m_editButton->hasFocus() || m_saveButton->hasFocus();
    // At rest, with the pointer away but the focus in the field, this gives true && true && (false
    // || true) and the pencil shows. While editing the second term is false and hides it.
    m_editButton->setVisible(enableEditButton && !isEditing() && (pointed || focused));
}

bool UserProfileTextView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The focus may only be passing between the field and the pencil: look once it has settled.
        QPointer<UserProfileTextView> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                // The line may have gone into editing before this queued call runs; setEditing()
                // has then already set the buttons.
                if (self && !self->isEditing())
                    self->updateEditButton(self->underMouse());
            },
            Qt::QueuedConnection);
    }
    return BaseView::eventFilter(watched, event);
}

void UserProfileTextView::userDidClickEditButton()
{
    // Told before the switch, so a delegate that asks isEditing() during the call sees the state
    // from before the click.
    if (delegate)
        delegate->userWillStartEditing(this);
    setEditing(true);
}

void UserProfileTextView::userDidClickSaveButton()
{
    // The line is back at rest before the delegate hears of the text, the reverse of the order in
    // returnPressed(). The text survives the switch, so it can be read afterwards.
    setEditing(false);
    if (delegate)
        delegate->userDidEnterText(m_textField->text(), this);
}

void UserProfileTextView::returnPressed()
{
    // A read-only QLineEdit emits returnPressed too, so Return on a resting line has to be dropped
    // here.
    if (!isEditing())
        return;
    // The delegate hears of the text first; the line returns to rest right after.
    QPointer<UserProfileTextView> self(this);
    // Posted before the delegate is called, so the line also goes to rest when the delegate runs a
    // nested event loop, such as a dialog. The guarded pointer covers a delegate that destroys the
    // view.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            moveCaretToEnd(self->m_textField);
            self->setEditing(false);
        },
        Qt::QueuedConnection);
    if (delegate)
        delegate->userDidEnterText(m_textField->text(), this);
}

void UserProfileTextView::enterEvent(QEnterEvent* event)
{
    updateEditButton(true);
    BaseView::enterEvent(event);
}

void UserProfileTextView::leaveEvent(QEvent* event)
{
    updateEditButton(false);
    BaseView::leaveEvent(event);
}

}  // namespace velmora::widgets
