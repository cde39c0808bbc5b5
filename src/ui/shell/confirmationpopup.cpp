#include "ui/shell/confirmationpopup.h"

#include "widgets/answerkeys.h"
#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"
#include "widgets/onelinefields.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace velmora {

ConfirmationPopup::ConfirmationPopup(QWidget* parent)
    : QFrame(parent)
    , m_title(new QLabel)
    , m_message(new QLabel)
    , m_confirm(new QPushButton)
    , m_cancel(new QPushButton)
{
    setObjectName(QStringLiteral("TeamAlertViewController"));
    setAttribute(Qt::WA_NoMousePropagation);
    // A click on the shade keeps the keys in the question (Escape cancels it); with nothing of its own to
    // operate, the shade is no stop of the Tab chain.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(0, 0, 0, 90));
    setPalette(shade);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("alertPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#alertPanel { background: #f4f5f7; border-radius: 8px; }"
                                        "#alertPanel QLabel { color: #1f2430; }"));
    m_title->setObjectName(QStringLiteral("alertTitle"));
    m_message->setObjectName(QStringLiteral("AlertMessage"));
    m_message->setWordWrap(true);
    widgets::usePlainText({m_title, m_message});
    m_message->setAlignment(Qt::AlignCenter);
    m_confirm->setObjectName(QStringLiteral("deleteButton"));
    m_cancel->setObjectName(QStringLiteral("keepButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(m_title);
    panelLayout->addWidget(m_message);
    panelLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch();
    layout->addWidget(panel);
    layout->addStretch();

    widgets::moveArrowsAmongAnswers({m_cancel, m_confirm});
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { finish(true); });
    if (parent)
        parent->installEventFilter(this);
    hide();
}

ConfirmationPopup::~ConfirmationPopup() { setCoveredEnabled(true); }

void ConfirmationPopup::present(Confirmation confirmation, QWidget* area)
{
    m_current = std::move(confirmation);
    m_title->setText(m_current.title);
    m_title->setVisible(!m_current.title.isEmpty());
    m_confirm->setText(m_current.confirmTitle);
    m_cancel->setText(m_current.cancelTitle);
    setCoveredEnabled(true);
    if (m_area)
        m_area->removeEventFilter(this);
    m_area = area;
    if (m_area)
        m_area->installEventFilter(this);
    if (QWidget* focus = QApplication::focusWidget(); focus && !isAncestorOf(focus))
        m_focusBefore = focus;
    cover();
    show();
    raise();
    showMessage();
    // The safe answer: a Return meant for what opened the question, or pressed once more, keeps.
    m_cancel->setFocus();
    setCoveredEnabled(false);
}

void ConfirmationPopup::dismiss()
{
    hide();
    setCoveredEnabled(true);
    m_current = {};
}

void ConfirmationPopup::cancel()
{
    if (!isHidden())
        finish(false);
}

void ConfirmationPopup::setCoveredEnabled(bool enabled)
{
    if (enabled) {
        for (const auto& widget : std::exchange(m_disabled, {})) {
            if (widget)
                widget->setEnabled(true);
        }
        return;
    }
    // The area, or with no area of its own (or one that holds the popup) everything else in the parent.
    std::vector<QWidget*> covered;
    if (m_area && !m_area->isAncestorOf(this))
        covered.push_back(m_area);
    else if (QWidget* parent = parentWidget())
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != this && !child->isWindow())
                covered.push_back(child);
    // A widget disabled by its owner stays so afterwards: only what the popup disabled is enabled again.
    for (QWidget* widget : covered) {
        if (widget->testAttribute(Qt::WA_ForceDisabled))
            continue;
        widget->setEnabled(false);
        m_disabled.emplace_back(widget);
    }
}

QString ConfirmationPopup::message() const { return m_message->text(); }

void ConfirmationPopup::cover()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    if (m_area && m_area != parent && parent->isAncestorOf(m_area))
        setGeometry(QRect(m_area->mapTo(parent, QPoint(0, 0)), m_area->size()));
    else
        setGeometry(parent->rect());
    if (isVisible())
        showMessage();
}

void ConfirmationPopup::showMessage()
{
    const QString whole = m_current.name.isEmpty() ? m_current.message : m_current.message.arg(m_current.name);
    m_message->setAccessibleName(whole);
    if (m_current.name.isEmpty()) {
        m_message->setText(whole);
        m_message->setToolTip(QString());
        return;
    }
    // The message's width follows the popup's, whatever the text: laid out first, it is known.
    layout()->activate();
    const QFontMetrics metrics = m_message->fontMetrics();
    const int room = std::max(m_message->contentsRect().width(), metrics.averageCharWidth() * 10);
    const QString shown = m_current.message.arg(widgets::elidedLine(metrics, m_current.name, room));
    m_message->setText(shown);
    const bool cut = shown != m_current.message.arg(widgets::isolated(m_current.name));
    widgets::setPlainToolTip(m_message, cut ? whole : QString());
}

bool ConfirmationPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (isVisible() && (event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
        (watched == parentWidget() || watched == m_area))
        cover();
    // The question belongs to the screen that asked: when that screen goes (another tab, the window
    // hidden), so does the question, answered as cancelled. Tested with isHidden(): the popup may already
    // be hidden along with the window.
    if (event->type() == QEvent::Hide && watched == m_area && !isHidden())
        finish(false);
    return QFrame::eventFilter(watched, event);
}

void ConfirmationPopup::finish(bool confirmed)
{
    Confirmation done = std::exchange(m_current, {});
    setCoveredEnabled(true);
    hide();
    // Before the steps run, so that a screen they open keeps the focus it takes.
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    m_focusBefore = nullptr;
    if (confirmed && done.confirmed)
        done.confirmed();
    else if (!confirmed && done.cancelled)
        done.cancelled();
}

// The background: every click, drag and wheel turn over the caller's area ends here.
void ConfirmationPopup::mousePressEvent(QMouseEvent* event) { event->accept(); }
void ConfirmationPopup::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void ConfirmationPopup::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void ConfirmationPopup::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void ConfirmationPopup::wheelEvent(QWheelEvent* event) { event->accept(); }

void ConfirmationPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Only the first press of a held key answers; the repeats end here.
        if (!event->isAutoRepeat())
            finish(false);
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace velmora
