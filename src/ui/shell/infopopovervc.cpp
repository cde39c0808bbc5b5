#include "ui/shell/infopopovervc.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

InfoPopoverVC& InfoPopoverVC::shared()
{
    static auto* popover = new InfoPopoverVC;  // lives for the process
    return *popover;
}

InfoPopoverVC::InfoPopoverVC(QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , infoTextField(new QLabel(this))
{
    setObjectName(QStringLiteral("InfoPopoverVC"));
    setFrameShape(QFrame::StyledPanel);
    infoTextField->setWordWrap(true);
    infoTextField->setFixedWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(infoTextField);
}

void InfoPopoverVC::showPopover(const QString& text, QWidget* sender, std::function<void(bool)> completion)
{
    infoTextField->setText(text);
    infoTextField->setFixedHeight(infoTextField->heightForWidth(infoTextField->width()));
    m_completionHandler = std::move(completion);
    if (isVisible()) {
        close();
        return;
    }
    adjustSize();
    if (sender)
        move(sender->mapToGlobal(QPoint(sender->width() / 2 - width() / 2, sender->height())));
    show();
}

void InfoPopoverVC::addButton(const QString& text, int tag)
{
    auto* button = new QPushButton(text, this);
    layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, tag] { popoverButtonClicked(tag); });
}

void InfoPopoverVC::popoverButtonClicked(int tag)
{
    close();
    if (m_completionHandler)
        m_completionHandler(tag != 0);
}

void InfoPopoverVC::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (QWidget* active = parentWidget() ? parentWidget()->window() : nullptr)
        active->activateWindow();
}

}  // namespace velmora
