/*
 * Wraps one line edit and forwards its changes and end of editing to a delegate, together with the
 * field name. The name is read at each call, while the placeholder is read only in setupView(), so
 * it must be set before that.
 */
#include "widgets/commontextfieldview.h"

#include "widgets/controlhelpers.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora::widgets {

CommonTextFieldView::CommonTextFieldView(QWidget* parent)
    : BaseView(parent)
    , m_commonTextField(new QLineEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_commonTextField);
    connect(m_commonTextField, &QLineEdit::textChanged, this, &CommonTextFieldView::textDidChange);
    connect(m_commonTextField, &QLineEdit::editingFinished, this, &CommonTextFieldView::textDidEndEditing);
}

void CommonTextFieldView::setupView()
{
    m_commonTextField->setPlaceholderText(placeholderString.value_or(QString()));
    // Must follow the placeholder text, as it does nothing while that is empty.
    setPlaceholderColor(m_commonTextField, Qt::lightGray);
}

void CommonTextFieldView::focusView()
{
    m_commonTextField->setFocus(Qt::OtherFocusReason);
    moveCaretToEnd(m_commonTextField);
}

void CommonTextFieldView::textDidChange(const QString& text)
{
    // The delegate's verdict on the text is not used here.
    if (delegate)
        delegate->commonTextFieldDidChange(fieldName.value_or(QString()), text);
}

void CommonTextFieldView::textDidEndEditing()
{
    if (delegate)
        delegate->commonTextFieldDidEndEditing(fieldName.value_or(QString()), m_commonTextField->text());
}

}  // namespace velmora::widgets
