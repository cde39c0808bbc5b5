/*
 * Lets the user send one invitation at a time and stay on the form for the next. Each change of
 * the text decides whether the send button is enabled, and both its click and Return end in
 * send(), which checks the address again before it shows the loader and passes the request on.
 * m_sending spans the time from request to reply: it blocks a second send and tells the destructor
 * whether a loader is still up.
 */
#include "ui/teams/invitememberscreen.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "teams/teamformrules.h"
#include "teams/teamrequests.h"
#include "ui/teams/arealoader.h"
#include "ui/teams/teamsviewparts.h"
#include "widgets/controlhelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

InviteMemberScreen::InviteMemberScreen(TeamScreens& screens, const QString& teamId, bool fromCreation, QWidget* parent)
    : QWidget(parent), m_screens(screens), m_teamId(teamId)
{
    setObjectName(QStringLiteral("InviteMemberScreen"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    backButton = new QPushButton(tr("Back"));
    backButton->setObjectName(QStringLiteral("backButton"));
    AreaLoader::markExit(backButton);
    auto* title = new QLabel(tr("Invite member"));
    title->setObjectName(QStringLiteral("inviteTitle"));
    header->addWidget(backButton);
    header->addWidget(title, 1);
    layout->addLayout(header);
    auto* row = new QHBoxLayout;
    textField = new QLineEdit;
    textField->setObjectName(QStringLiteral("textField"));
    textField->setPlaceholderText(tr("E-mail address"));
    textField->setAccessibleName(textField->placeholderText());
    sendButton = new QPushButton(tr("Send invite"));
    sendButton->setObjectName(QStringLiteral("sendButton"));
    // The field starts empty and textChanged has not fired yet, so the first state is set here.
    sendButton->setEnabled(false);
    row->addWidget(textField, 1);
    row->addWidget(sendButton);
    layout->addLayout(row);
    saveButton = new QPushButton(tr("Done"));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setVisible(fromCreation);
    layout->addWidget(saveButton, 0, Qt::AlignRight);
    layout->addStretch(1);

    connect(textField, &QLineEdit::textChanged, this,
            [this](const QString& text) { sendButton->setEnabled(invitationAddress(text).has_value()); });
    // Return sends, as the other forms do.
    teamsview::onReturn(textField, [this] {
        // send() returns early while the button is disabled, so a whole address in the field
        // enables it first. A request under way still stops the send through m_sending.
        if (invitationAddress(textField->text()))
            sendButton->setEnabled(true);
        send();
    });
    connect(sendButton, &QPushButton::clicked, this, &InviteMemberScreen::send);
    connect(backButton, &QPushButton::clicked, this, [this] { m_screens.finish(); });
    // Each invitation goes out when it is sent, so Done has nothing left to store and closes the
    // screen just as Back does.
    connect(saveButton, &QPushButton::clicked, this, [this] { m_screens.finish(); });
    teamsview::passKeysTo(this, textField);
}

InviteMemberScreen::~InviteMemberScreen()
{
    // Closed while its request was on its way: the answer will not come here to hide the loader.
    if (m_sending)
        m_screens.showLoader(false);
}

void InviteMemberScreen::send()
{
    const auto address = invitationAddress(textField->text());
    if (m_sending || !sendButton->isEnabled() || !address)
        return;
    // Set before the request is made, so that the reply handler is what clears it, however soon
    // the reply comes.
    m_sending = true;
    m_screens.showLoader(true);
    m_screens.requests().inviteMember(m_teamId, *address, this, [this](const TeamReply& reply) {
        m_sending = false;
        m_screens.showLoader(false);
        if (!reply.accepted()) {
            if (reply.outcome == TeamReply::Outcome::Failed)
                LOG_INFO(QStringLiteral("inviteMember Failed ") + redact::redactedText(*reply.message));
            // The text stays in the field, so the user can correct it and send again. The message
            // is read without a check here: a reply that is not accepted must carry one, while an
            // accepted reply may have none.
            TeamScreens::showMessage(*reply.message, MessageType::Error);
            return;
        }
        // Ready for the next address, unless the user has taken the keys elsewhere while it was sent.
        const QWidget* keys = window()->focusWidget();
        // Worked out before the button is disabled below, because Qt moves the focus off a widget
        // that becomes disabled. No focus widget at all counts as still being on the form.
        const bool keysOnTheForm = keys == nullptr || keys == textField || keys == sendButton;
        textField->clear();
        sendButton->setEnabled(false);
        if (keysOnTheForm)
            widgets::focusIfShown(textField);
        if (reply.message)
            TeamScreens::showMessage(*reply.message, MessageType::Info);
    });
}

}  // namespace velmora
