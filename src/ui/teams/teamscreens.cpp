/*
 * Runs a stack of child widgets over one area of the teams screen, and carries out leaving and
 * deleting a team. perform notes the port, its lifetime token and its area, then opens the first
 * screen; child screens open others above themselves and end through back, close or finish.
 * Opening and closing both call disableCovered, which works out from m_stack what may take input.
 * An accepted request calls teamsChanged before the reload, so the cache is already cleared when
 * the list is asked for.
 */
#include "ui/teams/teamscreens.h"

#include "account/sessionkeys.h"
#include "foundation/log.h"
#include "foundation/redact.h"
#include "foundation/userdefaults.h"
#include "teams/teamrequests.h"
#include "teams/teamsbackend.h"
#include "ui/teams/findteamsscreen.h"
#include "ui/teams/invitememberscreen.h"
#include "ui/teams/teamsettingsscreen.h"
#include "widgets/controlhelpers.h"
#include "widgets/errormessageview.h"

#include <QEvent>

namespace velmora {

namespace {
constexpr int bannerSeconds = 5;
}

TeamScreens::TeamScreens(TeamScreensServices services, QObject* parent) : QObject(parent), m_services(std::move(services))
{
}

TeamScreens::~TeamScreens()
{
    // The screens are deleted here, while this object is whole, because their destructors may call
    // back: TeamSettingsScreen's calls showLoader when a save is pending. Retired screens have no
    // parent, so no widget tree would delete them.
    m_keys.stop();
    for (auto& open : m_stack)
        delete open.screen.data();
    m_stack.clear();
    for (auto& screen : m_retired)
        delete screen.data();
    m_retired.clear();
    // With the stack empty this only enables the area's widgets again.
    disableCovered();
}

bool TeamScreens::isAvailable(TeamAction action) const
{
    switch (action) {
    case TeamAction::findOrCreate:
    case TeamAction::settings:
    case TeamAction::invite:
    case TeamAction::leave:
        return true;
    case TeamAction::pendingRequests:
    case TeamAction::adminOffers:
    case TeamAction::ownerOffers:
        return hasMembersScreen();
    }
    return false;
}

void TeamScreens::perform(TeamAction action, const std::optional<Team>& team, TeamsScreenPort& screen)
{
    m_screen = &screen;
    // The port is kept as a raw pointer; this token tells liveScreen whether it may still be used.
    m_screenAlive = screen.lifetime();
    if (m_area != screen.childArea()) {
        if (m_area)
            m_area->removeEventFilter(this);
        m_area = screen.childArea();
        if (m_area)
            m_area->installEventFilter(this);
    }
    // Leaving is handled before the stack is emptied, so the question appears over whatever is
    // open and keeping the team changes nothing.
    if (action == TeamAction::leave) {
        if (team)
            askToLeave(*team);
        return;
    }
    // A new opening from the teams screen replaces whatever was open.
    for (auto& open : m_stack)
        delete open.screen.data();
    m_stack.clear();
    // Needed even though open calls it too: an action that comes without its team opens nothing,
    // and the area would stay disabled.
    disableCovered();
    switch (action) {
    case TeamAction::findOrCreate:
        open(new FindTeamsScreen(*this));
        break;
    case TeamAction::settings:
        if (team)
            open(new TeamSettingsScreen(*this, team));
        break;
    case TeamAction::invite:
        if (team)
            openInvite(team->id(), false);
        break;
    case TeamAction::pendingRequests:
        if (team)
            openMembers(*team, PendingRequestKind::join);
        break;
    case TeamAction::adminOffers:
        if (team)
            openMembers(*team, PendingRequestKind::adminOffer);
        break;
    case TeamAction::ownerOffers:
        if (team)
            openMembers(*team, PendingRequestKind::ownerOffer);
        break;
    case TeamAction::leave:
        break;
    }
}

void TeamScreens::retire(QWidget* screen)
{
    if (!screen)
        return;
    screen->hide();
    // Out of the tab's tree at once: nothing done to the tab's screens before the deletion (a failed list asked
    // for again on return) reaches a closed one.
    screen->setParent(nullptr);
    // Deletion waits for the event loop because a screen often closes itself from its own button's
    // signal, as TeamSettingsScreen::goBack does, and must survive until that handler returns.
    screen->deleteLater();
    std::erase_if(m_retired, [](const QPointer<QWidget>& gone) { return gone.isNull(); });
    m_retired.emplace_back(screen);
}

void TeamScreens::dropClosedScreens()
{
    std::erase_if(m_stack, [](const OpenScreen& open) { return open.screen.isNull(); });
}

bool TeamScreens::hasOpenChild() const
{
    return std::any_of(m_stack.begin(), m_stack.end(), [](const OpenScreen& open) { return !open.screen.isNull(); });
}

void TeamScreens::closeChild()
{
    if (hasOpenChild())
        finish();
}

std::vector<QWidget*> TeamScreens::openScreens() const
{
    std::vector<QWidget*> screens;
    for (const auto& open : m_stack) {
        if (open.screen)
            screens.push_back(open.screen.data());
    }
    return screens;
}

void TeamScreens::open(QWidget* screen)
{
    if (!m_area) {
        delete screen;
        return;
    }
    // Entries whose widget is gone would make the stack look occupied, and the compact size below
    // would not be set for the first screen.
    dropClosedScreens();
    m_keys.stop();
    // The opener is read before the new screen shows and before disableCovered runs, since
    // disabling the focused widget moves the focus away from it.
    QWidget* holder = m_area->window()->focusWidget();
    QWidget* opener = holder && m_area->isAncestorOf(holder) ? holder : nullptr;
    if (TeamsScreenPort* teams = liveScreen(); m_stack.empty() && teams)
        teams->setCompactWindowSize();
    // The screen must be a direct child of the area: disableCovered looks at direct children only,
    // and cover uses the area's own coordinates.
    screen->setParent(m_area);
    m_stack.push_back({screen, KeysReturn::Opener::of(opener)});
    cover(screen);
    screen->show();
    screen->raise();
    // Runs after the push because it takes the last entry of m_stack as the one screen to leave
    // enabled.
    disableCovered();
    widgets::focusIfShown(screen);
}

void TeamScreens::disableCovered()
{
    // Everything disabled earlier is enabled before the new choice is made. Otherwise those
    // widgets would still carry WA_ForceDisabled, be taken below for ones their owner disabled,
    // and drop out of m_disabled for good. With settings and invite open, settings is disabled;
    // after going back from invite it is enabled here and, now on top, left so.
    for (const auto& widget : std::exchange(m_disabled, {})) {
        if (widget)
            widget->setEnabled(true);
    }
    dropClosedScreens();
    if (!m_area || m_stack.empty())
        return;
    const QWidget* top = m_stack.back().screen.data();
    for (QWidget* covered : m_area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // What its owner disabled stays so; the screens closing go anyway.
        if (covered == top || covered->isWindow() || covered->testAttribute(Qt::WA_ForceDisabled))
            continue;
        covered->setEnabled(false);
        m_disabled.emplace_back(covered);
    }
}

void TeamScreens::cover(QWidget* screen) const
{
    if (m_area)
        screen->setGeometry(m_area->rect());
}

bool TeamScreens::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        for (auto& open : m_stack) {
            if (open.screen)
                cover(open.screen);
        }
    }
    // The base class returns false, so the area still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void TeamScreens::back(QWidget* screen)
{
    const auto at = std::find_if(m_stack.begin(), m_stack.end(),
                                 [screen](const OpenScreen& open) { return open.screen == screen; });
    if (at == m_stack.end())
        return;
    // Read before the popup is dismissed and the screens are hidden, as both can move the focus.
    // The opener is copied because the erase below destroys its entry.
    const bool keysHere = keysAreHere();
    const KeysReturn::Opener opener = at->opener;
    if (auto* asking = popup())
        asking->dismiss();
    // Screens above the closing one go with it: with A, B and C open, back(B) retires B and C and
    // leaves A on top.
    for (auto it = at; it != m_stack.end(); ++it)
        retire(it->screen);
    m_stack.erase(at, m_stack.end());
    disableCovered();
    // The answer to a closed screen's request goes nowhere: nothing waits for it under the loader.
    showLoader(false);
    // Comes after disableCovered, since the opener lies in what was covered and cannot take the
    // focus while disabled. If the focus was elsewhere, it stays there.
    if (keysHere)
        m_keys.giveTo(opener, m_area);
}

void TeamScreens::closeAll(bool keysBack)
{
    const bool keysHere = keysBack && hasOpenChild() && keysAreHere();
    // The bottom entry's opener is used because it was noted before any child screen lay over the
    // area; those of higher entries may belong to screens that are closing now.
    const KeysReturn::Opener opener = m_stack.empty() ? KeysReturn::Opener{} : m_stack.front().opener;
    if (auto* asking = popup())
        asking->dismiss();
    for (auto& open : m_stack)
        retire(open.screen);
    m_stack.clear();
    disableCovered();
    showLoader(false);
    if (keysHere)
        m_keys.giveTo(opener, m_area);
}

void TeamScreens::finish()
{
    closeAll(true);
    if (TeamsScreenPort* teams = liveScreen())
        teams->reloadTeams();
}

void TeamScreens::closeChildrenWithoutReload() { closeAll(false); }

bool TeamScreens::keysAreHere() const
{
    if (!m_area)
        return false;
    const QWidget* holder = m_area->window()->focusWidget();
    // No focused widget counts as the keys being here, so they are not left on nothing after a
    // close.
    if (!holder || m_area->isAncestorOf(holder))
        return true;
    const ConfirmationPopup* asking = popup();
    return asking && asking->isVisible() && asking->isAncestorOf(holder);
}

void TeamScreens::forgetOpeners()
{
    // Must run before finish, because closeAll reads the bottom entry's opener.
    for (auto& open : m_stack)
        open.opener = {};
}

QWidget* TeamScreens::firstControl() const
{
    if (!m_area)
        return nullptr;
    const auto open = openScreens();
    if (!open.empty())
        return open.back();  // which passes the keys on to its first field
    TeamsScreenPort* teams = liveScreen();
    return teams ? teams->firstControl() : nullptr;
}

bool TeamScreens::closeQuestion()
{
    ConfirmationPopup* asking = popup();
    if (!asking || asking->isHidden())
        return false;
    asking->cancel();
    return true;
}

void TeamScreens::close(QWidget* screen)
{
    // A dead entry at the front would hide the real bottom screen from the test below, which would
    // then go back without a reload.
    dropClosedScreens();
    if (!m_stack.empty() && m_stack.front().screen == screen)
        finish();
    else
        back(screen);
}

void TeamScreens::teamsChanged(const std::optional<QString>& selectTeamId)
{
    // The reload is left to the caller, so several changes can share one.
    m_services.backend.clearCache();
    if (TeamsScreenPort* teams = liveScreen())
        teams->forgetSelection(selectTeamId);
}

void TeamScreens::confirm(Confirmation confirmation)
{
    if (auto* asking = popup())
        asking->present(std::move(confirmation), m_area);
}

void TeamScreens::openSettingsToCreate() { open(new TeamSettingsScreen(*this, std::nullopt)); }

void TeamScreens::openInvite(const QString& teamId, bool fromCreation)
{
    open(new InviteMemberScreen(*this, teamId, fromCreation));
}

void TeamScreens::openMembers(const Team& team, PendingRequestKind kind)
{
    if (!m_services.membersScreen)
        return;
    if (QWidget* screen = m_services.membersScreen(*this, team, kind))
        open(screen);
}

// A weak pointer that was never set is expired too, so this is also null before the first perform.
TeamsScreenPort* TeamScreens::liveScreen() const { return m_screenAlive.expired() ? nullptr : m_screen; }

void TeamScreens::showLoader(bool shown) const
{
    if (TeamsScreenPort* teams = liveScreen())
        teams->showLoader(shown);
}

void TeamScreens::showMessage(const QString& message, MessageType type)
{
    if (auto* banner = widgets::sharedErrorMessageView())
        banner->show(message, type, bannerSeconds);
}

QString TeamScreens::userId() const { return m_services.defaults.string(sessionkeys::userId); }

// ---- Leaving and deleting ----

void TeamScreens::askToLeave(const Team& team)
{
    // The id is copied because the question may be answered after `team` is gone.
    const QString teamId = team.id();
    confirm({QStringLiteral("Are you sure you want to leave this team?"), QStringLiteral("Leave team"),
             QStringLiteral("Keep team"), [this, teamId] { leave(teamId); }});
}

void TeamScreens::leave(const QString& teamId)
{
    if (m_leaving)
        return;
    m_leaving = true;
    showLoader(true);
    m_services.requests.leaveTeam(teamId, this, [this](const TeamReply& reply) {
        m_leaving = false;
        showLoader(false);
        if (!reply.accepted()) {
            LOG_INFO(QStringLiteral("left team Request Failed ")
                     + redact::redactedText(reply.message.value_or(QString())));
            showMessage(*reply.message, MessageType::Error);
            return;
        }
        if (reply.message)
            showMessage(*reply.message, MessageType::Info);
        teamsChanged();
        forgetOpeners();
        // finish reloads the list itself; the path below does so for the case with no child open,
        // so the list is asked for once either way.
        if (hasOpenChild()) {
            finish();
            return;
        }
        // The leave button goes with its team.
        if (keysAreHere())
            m_keys.giveTo({}, m_area);
        if (TeamsScreenPort* teams = liveScreen())
            teams->reloadTeams();
    });
}

void TeamScreens::deleteTeam(const QString& teamId, const std::optional<Team>& team)
{
    // No team means one just created by the settings screen, which passes none, so the test is
    // skipped.
    if (team && !VelmoraUtils::isUserOwnerOrAdmin(*team)) {
        showMessage(QStringLiteral("Only admin can delete the team."), MessageType::Error);
        return;
    }
    if (m_deleting)
        return;
    m_deleting = true;
    showLoader(true);
    m_services.requests.deleteTeam(teamId, this, [this](const TeamReply& reply) {
        m_deleting = false;
        showLoader(false);
        if (!reply.accepted()) {
            showMessage(*reply.message, MessageType::Error);
            return;
        }
        teamsChanged();
        forgetOpeners();
        finish();
        if (reply.message)
            showMessage(*reply.message, MessageType::Info);
    });
}

}  // namespace velmora
