#include "widgets/hoverableflatbuttonview.h"

#include "widgets/flatbutton.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/private/iconbutton.h"

#include <QApplication>
#include <QFocusEvent>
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
    for (QWidget* button : {static_cast<QWidget*>(m_buttonToAdd), static_cast<QWidget*>(m_editButton)}) {
        if (button)
            button->installEventFilter(this);
    }
}

void HoverableFlatButtonView::showEditButton()
{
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
        m_keysOn = true;
        showEditButton();
    } else if (event->type() == QEvent::FocusOut) {
        // The focus widget is already the one the keys went to.
        QWidget* now = QApplication::focusWidget();
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool movedOn = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                             || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        if (movedOn && !(now && isAncestorOf(now))) {
            m_keysOn = false;
            showEditButton();
        }
    }
    return BaseView::eventFilter(watched, event);
}

}  // namespace velmora::widgets
