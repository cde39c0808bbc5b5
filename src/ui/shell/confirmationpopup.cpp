#include "ui/shell/confirmationpopup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

ConfirmationPopup::ConfirmationPopup(QWidget* parent)
    : QFrame(parent)
    , m_title(new QLabel(this))
    , m_message(new QLabel(this))
    , m_confirm(new QPushButton(this))
{
    setObjectName(QStringLiteral("TeamAlertViewController"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_message->setWordWrap(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { finish(true); });
    hide();
}

void ConfirmationPopup::ask(const QString& title, const QString& message, const QString& confirmText,
                            std::function<void(bool)> done)
{
    m_title->setText(title);
    m_message->setText(message);
    m_confirm->setText(confirmText);
    m_done = std::move(done);
    if (parentWidget())
        setGeometry(parentWidget()->rect().adjusted(24, 120, -24, -120));
    show();
    raise();
}

void ConfirmationPopup::finish(bool confirmed)
{
    hide();
    if (auto done = std::exchange(m_done, nullptr))
        done(confirmed);
}

}  // namespace velmora
