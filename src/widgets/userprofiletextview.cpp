#include "widgets/userprofiletextview.h"

#include "widgets/controlhelpers.h"
#include "widgets/custombackgroundnsview.h"
#include "widgets/hoverablensbutton.h"
#include "widgets/private/iconbutton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

namespace velmora::widgets {

UserProfileTextView::UserProfileTextView(QWidget* parent)
    : BaseView(parent)
    , m_customBackgroundTextView(new CustomBackgroundNSView(this))
    , m_textField(new QLineEdit(m_customBackgroundTextView))
    , m_editButton(makeIconButton(QStringLiteral("edit-icon"), tr("Edit"), 24, 18, this))
    , m_saveButton(makeIconButton(QStringLiteral("save-icon"), tr("Save"), 24, 18, this))
{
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
        m_saveButton->hide();
        m_editButton->hide();
        m_textField->clearFocus();
        m_textField->setReadOnly(true);
    }
}

void UserProfileTextView::userDidClickEditButton()
{
    if (delegate)
        delegate->userWillStartEditing(this);
    setEditing(true);
}

void UserProfileTextView::userDidClickSaveButton()
{
    setEditing(false);
    if (delegate)
        delegate->userDidEnterText(m_textField->text(), this);
}

void UserProfileTextView::returnPressed()
{
    if (!isEditing())
        return;
    // The delegate hears of the text first; the line returns to rest right after.
    QPointer<UserProfileTextView> self(this);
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
    m_editButton->setVisible(m_saveButton->isHidden() && enableEditButton);
    BaseView::enterEvent(event);
}

void UserProfileTextView::leaveEvent(QEvent* event)
{
    m_editButton->hide();
    BaseView::leaveEvent(event);
}

}  // namespace velmora::widgets
