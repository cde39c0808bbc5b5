#include "widgets/hoverableflatbuttonview.h"

#include "widgets/flatbutton.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/private/iconbutton.h"

#include <QHBoxLayout>

#include <mutex>

namespace velmora::widgets {

namespace {
const QString interfaceName = QStringLiteral("HoverableFlatButtonView");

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
    std::call_once(registered, [] { registerInterface(interfaceName, buildContents); });
    if (load(interfaceName)) {
        m_buttonToAdd = mainView()->findChild<FlatButton*>(QStringLiteral("buttonToAdd"));
        m_editButton = mainView()->findChild<QAbstractButton*>(QStringLiteral("editButton"));
    }
}

void HoverableFlatButtonView::enterEvent(QEnterEvent* event)
{
    if (m_editButton)
        m_editButton->setVisible(enableEditButton);
    BaseView::enterEvent(event);
}

void HoverableFlatButtonView::leaveEvent(QEvent* event)
{
    if (m_editButton)
        m_editButton->hide();
    BaseView::leaveEvent(event);
}

}  // namespace velmora::widgets
