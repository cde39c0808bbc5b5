#include "ui/store/storepopup.h"

#include "widgets/presskeys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::storeui {

StorePopup::StorePopup(QWidget* parent) : QFrame(parent), m_panel(new QFrame(this)), m_panelLayout(new QVBoxLayout(m_panel))
{
    setObjectName(QStringLiteral("storePopup"));
    setStyleSheet(QStringLiteral("#storePopup { background: rgba(20, 26, 34, 170); }"
                                 "#storePopupPanel { background: white; border-radius: 10px; }"));
    m_panel->setObjectName(QStringLiteral("storePopupPanel"));
    m_panelLayout->setContentsMargins(18, 18, 18, 18);
    m_panelLayout->setSpacing(8);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 16, 24, 16);
    outer->addWidget(m_panel);
    // The popup holds the keys when none of its buttons can (while a purchase is on its way), so that Escape
    // and Return still reach it; with nothing of its own to operate, Tab never stops on it.
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

void StorePopup::present(QWidget* host, int top)
{
    // The window's own record of the keys, so that a popup shown while another window is in front (a
    // purchase answered meanwhile) still knows where to hand them back.
    if (!isVisible())
        m_returnFocusTo = host->window()->focusWidget();
    if (parentWidget() != host)
        uncover();
    setParent(host);
    setGeometry(0, top, host->width(), host->height() - top);
    show();
    raise();
    if (m_default && m_default->isEnabled())
        m_default->setFocus();
    else
        setFocus();
    cover(host);
}

void StorePopup::dismiss()
{
    uncover();
    // The keys go back before the popup hides: hidden with them, it would pass them to whatever follows it.
    if (m_returnFocusTo && m_returnFocusTo->isVisible())
        m_returnFocusTo->setFocus(Qt::OtherFocusReason);
    m_returnFocusTo = nullptr;
    hide();
}

void StorePopup::cover(QWidget* host)
{
    // Disabled, the covered widgets leave the Tab chain with everything in them, also cards made while the
    // popup shows. One disabled by its own owner is left to that owner.
    for (QObject* child : host->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == this || widget->isWindow() || widget->isHidden()
            || widget->testAttribute(Qt::WA_ForceDisabled))
            continue;
        widget->setEnabled(false);
        m_covered.append(widget);
    }
}

void StorePopup::uncover()
{
    for (const QPointer<QWidget>& widget : std::as_const(m_covered))
        if (widget)
            widget->setEnabled(true);
    m_covered.clear();
}

StorePopup* StorePopup::frontmostIn(const QWidget* holder)
{
    // Children are kept in stacking order: the one raised last lies in front.
    const QObjectList laid = holder->children();
    for (auto child = laid.rbegin(); child != laid.rend(); ++child) {
        auto* popup = qobject_cast<StorePopup*>(*child);
        if (popup && popup->isVisible())
            return popup;
    }
    return nullptr;
}

void StorePopup::escape()
{
    if (StorePopup* inner = frontmostIn(this)) {
        inner->escape();
        return;
    }
    if (m_escape && m_escape->isVisible() && m_escape->isEnabled())
        m_escape->click();
}

void StorePopup::keyPressEvent(QKeyEvent* event)
{
    // The repeats of a held key are taken and do nothing.
    if (widgets::isHeldPressKey(*event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        escape();
        event->accept();
        return;
    }
    if (widgets::isReturnPress(*event)) {
        if (m_default && m_default->isEnabled() && m_default->isVisible())
            m_default->click();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace velmora::storeui
