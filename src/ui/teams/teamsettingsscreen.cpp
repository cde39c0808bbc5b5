/*
 * Shows one form that creates a team or edits an existing one, and moves between three modes.
 * Create turns into Created once the server has answered with an id; Edit is chosen at
 * construction and stays. The save button and Return in the name field both enter save, which
 * picks the step by mode, and m_saving blocks a second request until the first is answered.
 * Requests, the loader, questions and closing all go through TeamScreens, which must outlive this
 * widget.
 */
#include "ui/teams/teamsettingsscreen.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "teams/teamformrules.h"
#include "teams/teamlist.h"
#include "teams/teamrequests.h"
#include "teams/teamsbackend.h"
#include "ui/teams/arealoader.h"
#include "ui/teams/teamsviewparts.h"
#include "widgets/elidinglabel.h"
#include "widgets/onelinefields.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Returns the widget with its own type, so it can be made, named and stored in one expression.
template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Shown for a refused save whose outcome is neither cancelled nor Failed.
const QString failedText = QStringLiteral("Failed. Please try again.");

}  // namespace

TeamSettingsScreen::TeamSettingsScreen(TeamScreens& screens, const std::optional<Team>& team, QWidget* parent)
    : QWidget(parent)
    , m_screens(screens)
    , m_team(team)
    , m_mode(team ? Mode::Edit : Mode::Create)
    , m_weekGoal(kDefaultWeekGoal)
{
    setObjectName(QStringLiteral("TeamSettingsScreen"));
    setAutoFillBackground(true);
    // The order matters: fillFrom writes into the widgets made here, and showMode prints the week
    // goal that fillFrom may have replaced.
    buildInterface();
    if (m_team)
        fillFrom(*m_team);
    showMode();
    teamsview::passKeysTo(this, teamName);
}

TeamSettingsScreen::~TeamSettingsScreen()
{
    // Closed while its request was on its way: the answer will not come here to hide the loader.
    if (m_saving)
        m_screens.showLoader(false);
}

void TeamSettingsScreen::buildInterface()
{
    // The widgets are made without a parent; they become children of this screen when their
    // layouts are attached to this one.
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    backButton = named(new QPushButton(tr("Back")), QStringLiteral("backButton"));
    AreaLoader::markExit(backButton);
    titleField = named(new widgets::ElidingLabel, QStringLiteral("titleField"));
    // The title can hold a team's name, which must appear as typed even if it looks like markup.
    titleField->setTextFormat(Qt::PlainText);
    header->addWidget(backButton);
    header->addWidget(titleField, 1);
    layout->addLayout(header);

    teamName = named(new QLineEdit, QStringLiteral("teamName"));
    teamName->setPlaceholderText(tr("Team name"));
    // There is no separate label for the field, so its placeholder also serves screen readers.
    teamName->setAccessibleName(teamName->placeholderText());
    layout->addWidget(teamName);
    biographyTextView = named(new QPlainTextEdit, QStringLiteral("biographyTextView"));
    biographyTextView->setPlaceholderText(QStringLiteral("Please write something about this team!!"));
    biographyTextView->setAccessibleName(biographyTextView->placeholderText());
    biographyTextView->setFixedHeight(70);
    // Without this, Tab would type a tab character and the keyboard could not move on from the
    // text.
    biographyTextView->setTabChangesFocus(true);
    layout->addWidget(biographyTextView);
    groupPrivacy = named(new QCheckBox(tr("Private team")), QStringLiteral("groupPrivacy"));
    inviteMember = named(new QCheckBox(tr("Members can invite others")), QStringLiteral("inviteMember"));
    layout->addWidget(groupPrivacy);
    layout->addWidget(inviteMember);

    auto* goal = new QHBoxLayout;
    goalDownButton = named(new QPushButton(QStringLiteral("-")), QStringLiteral("goalDownButton"));
    goalDownButton->setAccessibleName(tr("Lower the week goal"));
    goalUpButton = named(new QPushButton(QStringLiteral("+")), QStringLiteral("goalUpButton"));
    goalUpButton->setAccessibleName(tr("Raise the week goal"));
    teamWeekGoalButton = named(new QLabel, QStringLiteral("teamWeekGoalButton"));
    goal->addWidget(goalDownButton);
    goal->addWidget(teamWeekGoalButton, 1, Qt::AlignCenter);
    goal->addWidget(goalUpButton);
    layout->addLayout(goal);

    auto* buttons = new QHBoxLayout;
    deleteButton = named(new QPushButton(tr("Delete team")), QStringLiteral("deleteButton"));
    editMembersButton = named(new QPushButton(tr("Members")), QStringLiteral("editMembersButton"));
    saveButton = named(new QPushButton, QStringLiteral("saveButton"));
    saveButton->setDefault(true);
    buttons->addWidget(deleteButton);
    buttons->addWidget(editMembersButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(backButton, &QPushButton::clicked, this, &TeamSettingsScreen::goBack);
    connect(saveButton, &QPushButton::clicked, this, &TeamSettingsScreen::save);
    teamsview::onReturn(teamName, [this] { save(); });
    connect(deleteButton, &QPushButton::clicked, this, &TeamSettingsScreen::askToDelete);
    connect(goalDownButton, &QPushButton::clicked, this, [this] { stepGoal(false); });
    connect(goalUpButton, &QPushButton::clicked, this, [this] { stepGoal(true); });
    // Connected to clicked, not toggled: setChecked does not emit clicked, so filling the form or
    // putting the tick back asks no question.
    connect(groupPrivacy, &QCheckBox::clicked, this, &TeamSettingsScreen::privacyClicked);
    connect(editMembersButton, &QPushButton::clicked, this, [this] {
        if (m_team)
            m_screens.openMembers(*m_team, PendingRequestKind::join);
    });
}

void TeamSettingsScreen::fillFrom(const Team& team)
{
    teamName->setText(team.name());
    biographyTextView->setPlainText(team.bio().value_or(QString()));
    inviteMember->setChecked(team.usersCanInvite().value_or(false));
    groupPrivacy->setChecked(isPrivateTeam(team));
    // Each level may be missing, and then the default goal from the constructor stays. Only the
    // first goal is read.
    if (const auto goals = team.goals(); goals && !goals->empty() && goals->front() && goals->front()->target()) {
        // A target that gives no week goal is kept raw in m_unreadTarget, which fields() passes
        // along until the user steps the goal.
        m_weekGoal = weekGoalFromTarget(*goals->front()->target());
        if (!m_weekGoal)
            m_unreadTarget = *goals->front()->target();
    }
}

void TeamSettingsScreen::showMode()
{
    switch (m_mode) {
    case Mode::Create:
        titleField->setText(QStringLiteral("Create a new team"));
        saveButton->setText(QStringLiteral("Create"));
        break;
    // The title is left alone, so it still reads "Create a new team" after the creation.
    case Mode::Created:
        saveButton->setText(QStringLiteral("Next"));
        break;
    case Mode::Edit:
        // m_team is set here, since Edit is chosen only when a team was given.
        titleField->setText(QStringLiteral("Edit members: ") + widgets::shownLine(m_team->name()));
        saveButton->setText(QStringLiteral("Save"));
        break;
    }
    deleteButton->setVisible(m_mode != Mode::Create);
    // The factory is looked at now; one set later does not bring the button up until showMode runs
    // again.
    editMembersButton->setVisible(m_mode == Mode::Edit && m_screens.hasMembersScreen());
    teamWeekGoalButton->setText(weekGoalText(m_weekGoal));
}

void TeamSettingsScreen::stepGoal(bool up)
{
    m_weekGoal = steppedWeekGoal(weekGoal(), up);
    // The user has now picked a goal, so the unread target must no longer go out with the form.
    m_unreadTarget.clear();
    teamWeekGoalButton->setText(weekGoalText(m_weekGoal));
}

TeamSettingsFields TeamSettingsScreen::fields() const
{
    // The values are matched by position. The two check boxes are both bool, so swapping them
    // would still compile and would exchange privacy with the right to invite.
    return TeamSettingsFields{teamName->text(), biographyTextView->toPlainText(), groupPrivacy->isChecked(),
                              inviteMember->isChecked(), weekGoal(), m_unreadTarget};
}

void TeamSettingsScreen::save()
{
    if (m_saving)
        return;
    // Whatever comes of it, the next team list comes from the server.
    m_screens.backend().clearCache();
    switch (m_mode) {
    case Mode::Create:
        return createTeam();
    // The team exists already, so pressing the button again goes on to the invitations; another
    // createTeam would make a second team.
    case Mode::Created:
        if (m_createdTeamId)
            m_screens.openInvite(*m_createdTeamId, true);
        return;
    case Mode::Edit:
        return updateTeam();
    }
}

bool TeamSettingsScreen::readyToSend() const
{
    // The name is checked first and just one problem is shown: with a bad name and no profile, the
    // user sees the name message and meets the login one on the next try.
    std::optional<QString> problem = teamNameProblem(teamName->text());
    if (!problem && m_screens.userState() == UserState::NoProfile)
        problem = QStringLiteral("Please login!!");
    if (problem)
        TeamScreens::showMessage(*problem, MessageType::Error);
    return !problem;
}

void TeamSettingsScreen::saveFailed(const TeamReply& reply, const QString& logPrefix)
{
    // The sign-in the save was made for has ended: there is nobody to tell.
    if (reply.cancelled())
        return;
    if (reply.outcome == TeamReply::Outcome::Failed)
        LOG_INFO(logPrefix + redact::redactedText(*reply.message));
    TeamScreens::showMessage(reply.outcome == TeamReply::Outcome::Failed ? *reply.message : failedText,
                             MessageType::Error);
}

void TeamSettingsScreen::createTeam()
{
    if (!readyToSend())
        return;
    m_saving = true;
    m_screens.showLoader(true);
    m_screens.requests().createTeam(fields(), this, [this](const TeamReply& reply) {
        m_saving = false;
        m_screens.showLoader(false);
        // After a failure the mode is still Create and the fields keep their text, so the same
        // form can be sent again.
        if (!reply.accepted())
            return saveFailed(reply, QStringLiteral("createTeamFailed "));
        const auto id = reply.dataId();
        // Called before the id is tested, so the cache is cleared even when the answer names no
        // team; the empty id then selects none.
        m_screens.teamsChanged(id);
        if (!id) {
            LOG_ERROR("A team was created but its answer names no team: the team list is reloaded.");
            m_screens.finish();
            return;
        }
        // The mode changes before the invite screen covers this one, so coming back from it shows
        // "Next" instead of "Create".
        showCreated(*id);
        m_screens.openInvite(*id, true);
    });
}

void TeamSettingsScreen::showCreated(const QString& teamId)
{
    // m_team stays empty for a created team, so its id is kept separately for inviting and
    // deleting.
    m_createdTeamId = teamId;
    m_mode = Mode::Created;
    showMode();
}

void TeamSettingsScreen::updateTeam()
{
    if (!VelmoraUtils::isUserOwnerOrAdmin(*m_team)) {
        TeamScreens::showMessage(QStringLiteral("Failed. Only admin can update the team settings."), MessageType::Error);
        return;
    }
    if (!readyToSend())
        return;
    m_saving = true;
    m_screens.showLoader(true);
    m_screens.requests().updateTeam(m_team->id(), fields(), this, [this](const TeamReply& reply) {
        m_saving = false;
        m_screens.showLoader(false);
        if (!reply.accepted())
            return saveFailed(reply, QStringLiteral("Update Team Failed "));
        // Passing the team's own id keeps it selected in the reloaded list.
        m_screens.teamsChanged(m_team->id());
        TeamScreens::showMessage(QStringLiteral("Team updated successfully."), MessageType::Info);
        // This closes the screen the callback belongs to. It is deleted later from the event loop,
        // not during the call, but nothing should follow that counts on it being open.
        m_screens.finish();
    });
}

void TeamSettingsScreen::goBack()
{
    // In Create no team has been made, so the screen below simply shows again without a reload. In
    // Created the list lacks the new team, so everything closes and the list is loaded.
    if (m_mode == Mode::Create)
        m_screens.back(this);
    else
        m_screens.finish();
}

void TeamSettingsScreen::askToDelete()
{
    if (m_mode == Mode::Create)
        return;
    const QString teamId = m_mode == Mode::Created ? m_createdTeamId.value_or(QString()) : m_team->id();
    // A created team goes without its Team, which makes deleteTeam skip the owner-or-admin test.
    const std::optional<Team> team = m_mode == Mode::Edit ? m_team : std::nullopt;
    // The answer captures the TeamScreens pointer and copies of the rest, not this screen, so it
    // does not depend on the screen still existing.
    m_screens.confirm({QStringLiteral("Are you sure you want to delete this team and remove all members?"),
                       QStringLiteral("Delete team"), QStringLiteral("Keep team"),
                       [screens = &m_screens, teamId, team] { screens->deleteTeam(teamId, team); }});
}

void TeamSettingsScreen::privacyClicked(bool nowPrivate)
{
    // Making a team private needs no question, nor does a team not opened for editing.
    if (nowPrivate || m_mode != Mode::Edit)
        return;
    // The click has already removed the tick. It is put back until the question is confirmed, so
    // cancelling leaves the team private in the form.
    groupPrivacy->setChecked(true);
    m_screens.confirm({QStringLiteral("Are you sure you want to make this team public? This means that anyone can "
                                      "join your team without approval."),
                       QStringLiteral("Make Public"), QStringLiteral("Cancel"),
                       [box = QPointer<QCheckBox>(groupPrivacy)] {
                           // The screen may have closed while the question was open. Removing the
                           // tick changes the form alone; the server hears of it on the next save.
                           if (box)
                               box->setChecked(false);
                       }});
}

}  // namespace velmora
