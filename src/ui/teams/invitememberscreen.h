#pragma once
// Inviting someone to a team by e-mail address. Send, or Return in the field, sends while the field holds
// one whole address; the screen stays open after every answer, ready for the next address.
#include "ui/teams/teamscreens.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class InviteMemberScreen : public QWidget {
    Q_OBJECT
public:
    // `fromCreation`: opened right after the team was created, which shows the save button.
    InviteMemberScreen(TeamScreens& screens, const QString& teamId, bool fromCreation, QWidget* parent = nullptr);
    ~InviteMemberScreen() override;

    QLineEdit* textField = nullptr;
    QPushButton* sendButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* backButton = nullptr;

private:
    void send();

    TeamScreens& m_screens;
    QString m_teamId;
    bool m_sending = false;
};

}  // namespace velmora
