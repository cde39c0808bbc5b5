/*
 * Builds four kinds of team row as plain widgets. Each constructor creates its children, gives
 * them object names equal to their member names, keeps the pointers in public members and lays the
 * children out from left to right; texts, images and actions are left to the code that uses the
 * row. The helpers make widgets without a parent, and adding them to a layout hands them to the
 * row.
 */
#include "ui/teams/teamlistcells.h"

#include "widgets/backgroundview.h"
#include "widgets/imageview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace velmora {

namespace {
constexpr int rowHeight = 45;

template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel* label(const QString& name)
{
    auto* text = named(new QLabel, name);
    // QLabel would otherwise guess the format, and a name that looks like markup would be rendered
    // instead of shown as typed.
    text->setTextFormat(Qt::PlainText);
    return text;
}

widgets::ImageView* picture(const QString& name, int side)
{
    auto* view = named(new widgets::ImageView, name);
    view->setFixedSize(side, side);
    return view;
}

QPushButton* button(const QString& name, const QString& title)
{
    auto* control = named(new QPushButton(title), name);
    control->setAccessibleName(title);
    return control;
}

QHBoxLayout* rowLayout(QWidget* row)
{
    row->setFixedHeight(rowHeight);
    auto* layout = new QHBoxLayout(row);
    // Margins of 4 above and below leave 37 of the 45 pixels, enough for a 32-pixel avatar.
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    return layout;
}
}  // namespace

TeamMemberCell::TeamMemberCell(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    backgroundWrapper = named(new widgets::BackgroundView, QStringLiteral("backgroundWrapper"));
    outer->addWidget(backgroundWrapper);
    auto* layout = rowLayout(backgroundWrapper);
    // rowLayout() fixed the wrapper at this height; with no outer margins the cell needs the same
    // height for the background to fill it.
    setFixedHeight(rowHeight);
    layout->addWidget(idLabel = label(QStringLiteral("idLabel")));
    layout->addWidget(avatarImageView = picture(QStringLiteral("avatarImageView"), 32));
    avatarImageView->setCircular(true);
    // The stretch of 1 gives the name the spare width, which pushes what follows to the right
    // edge.
    layout->addWidget(usernameLabel = label(QStringLiteral("usernameLabel")), 1);
    layout->addWidget(adminBadgeImageView = picture(QStringLiteral("adminBadgeImageView"), 16));
    layout->addWidget(ownerBadgeImageView = picture(QStringLiteral("ownerBadgeImageView"), 16));
    layout->addWidget(ownerAdminRequestButton = button(QStringLiteral("ownerAdminRequestButton"), tr("Pending offer")));
    layout->addWidget(pointLabel = label(QStringLiteral("pointLabel")));
    layout->addWidget(activeTimeLabel = label(QStringLiteral("activeTimeLabel")));
    layout->addWidget(avgProLable = label(QStringLiteral("avgProLable")));
    // Hidden from the start, so a row that is not yet filled in shows no badge and no offer.
    adminBadgeImageView->hide();
    ownerBadgeImageView->hide();
    ownerAdminRequestButton->hide();
}

RequestMemberCell::RequestMemberCell(QWidget* parent) : QWidget(parent)
{
    auto* layout = rowLayout(this);
    layout->addWidget(avatarImageView = picture(QStringLiteral("avatarImageView"), 32));
    layout->addWidget(usernameLabel = label(QStringLiteral("usernameLabel")), 1);
    layout->addWidget(cancelButton = button(QStringLiteral("cancelButton"), tr("Decline")));
    layout->addWidget(acceptButton = button(QStringLiteral("acceptButton"), tr("Accept")));
}

EditMemberCell::EditMemberCell(QWidget* parent) : QWidget(parent)
{
    auto* layout = rowLayout(this);
    layout->addWidget(avatarImageView = picture(QStringLiteral("avatarImageView"), 32));
    layout->addWidget(usernameLabel = label(QStringLiteral("usernameLabel")), 1);
    // Nothing is hidden here, unlike in TeamMemberCell: badges and buttons show until the filling
    // code hides them.
    layout->addWidget(adminBadgeImageView = picture(QStringLiteral("adminBadgeImageView"), 16));
    layout->addWidget(ownerBadgeImageView = picture(QStringLiteral("ownerBadgeImageView"), 16));
    layout->addWidget(adminBadgeButton = button(QStringLiteral("adminBadgeButton"), tr("Make admin")));
    layout->addWidget(ownerBadgeButton = button(QStringLiteral("ownerBadgeButton"), tr("Make owner")));
    layout->addWidget(deleteButton = button(QStringLiteral("deleteButton"), tr("Remove")));
}

SearchTeamCell::SearchTeamCell(QWidget* parent) : QWidget(parent)
{
    auto* layout = rowLayout(this);
    layout->addWidget(teamName = label(QStringLiteral("teamName")), 1);
    layout->addWidget(memberCount = label(QStringLiteral("memberCount")));
    // The three buttons all start out visible; picking the one that suits the team is left to the
    // filling code.
    layout->addWidget(joinButton = button(QStringLiteral("joinButton"), tr("Join")));
    layout->addWidget(requestAccess = button(QStringLiteral("requestAccess"), tr("Request access")));
    layout->addWidget(requestSentButton = button(QStringLiteral("requestSentButton"), tr("Request sent")));
}

}  // namespace velmora
