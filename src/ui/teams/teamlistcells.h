#pragma once
// The row views of the team lists: plain widgets whose named children the screens fill in (texts, images,
// hidden states, actions). The ranked members list paints the same layout through its delegate.
#include <QWidget>

class QLabel;
class QPushButton;

namespace velmora {

namespace widgets {
class BackgroundView;
class ImageView;
}  // namespace widgets

// A ranked member of the teams screen.
class TeamMemberCell : public QWidget {
    Q_OBJECT
public:
    explicit TeamMemberCell(QWidget* parent = nullptr);
    QLabel* usernameLabel;
    widgets::ImageView* avatarImageView;
    QLabel* idLabel;
    QLabel* pointLabel;
    QLabel* activeTimeLabel;
    QLabel* avgProLable;
    widgets::ImageView* adminBadgeImageView;
    widgets::ImageView* ownerBadgeImageView;
    QPushButton* ownerAdminRequestButton;
    widgets::BackgroundView* backgroundWrapper;
};

// A pending request of the members screen.
class RequestMemberCell : public QWidget {
    Q_OBJECT
public:
    explicit RequestMemberCell(QWidget* parent = nullptr);
    QLabel* usernameLabel;
    widgets::ImageView* avatarImageView;
    QPushButton* cancelButton;
    QPushButton* acceptButton;
};

// A member of the members screen.
class EditMemberCell : public QWidget {
    Q_OBJECT
public:
    explicit EditMemberCell(QWidget* parent = nullptr);
    QLabel* usernameLabel;
    widgets::ImageView* avatarImageView;
    QPushButton* deleteButton;
    QPushButton* adminBadgeButton;
    QPushButton* ownerBadgeButton;
    widgets::ImageView* adminBadgeImageView;
    widgets::ImageView* ownerBadgeImageView;
};

// A team of the find-and-join screen.
class SearchTeamCell : public QWidget {
    Q_OBJECT
public:
    explicit SearchTeamCell(QWidget* parent = nullptr);
    QLabel* memberCount;
    QLabel* teamName;
    QPushButton* joinButton;
    QPushButton* requestAccess;
    QPushButton* requestSentButton;
};

}  // namespace velmora
