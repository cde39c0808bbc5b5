/*
 * Fetches the top members of the selected team and shows their pictures, or a note in their place
 * when that fails. Each selection starts from a hidden strip; the answer arrives in a callback
 * that may find the view gone or another team selected, and is then ignored. Otherwise it becomes
 * a TopMembersStrip, whose filled slots decide what is shown.
 */
#include "ui/teams/topmembersview.h"

#include "foundation/log.h"
#include "teams/teamsbackend.h"
#include "ui/teams/teamsviewparts.h"
#include "widgets/imageview.h"
#include "widgets/loadfailednote.h"

#include <QHBoxLayout>
#include <QLabel>

namespace velmora {

using namespace teamsview;

TopMembersView::TopMembersView(TeamsBackend& backend, MemberThumbnails& thumbnails, QWidget* parent)
    : QWidget(parent), m_backend(backend), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("topMembersView"));
    auto* strip = new QHBoxLayout(this);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(4);
    auto* answer = named(new QWidget, QStringLiteral("topMembersAnswer"));
    auto* shown = new QHBoxLayout(answer);
    shown->setContentsMargins(0, 0, 0, 0);
    shown->setSpacing(4);
    for (int i = 0; i < kTopMembersCount; ++i) {
        auto* picture = named(new widgets::ImageView, QStringLiteral("memberPic%1").arg(i + 1));
        picture->setFixedSize(36, 36);
        picture->setCircular(true);
        picture->setAccessibleName(tr("Top member %1").arg(i + 1));
        memberPics[std::size_t(i)] = picture;
        shown->addWidget(picture);
    }
    plusMemberLabel = label(QStringLiteral("plusMemberLabel"));
    shown->addWidget(plusMemberLabel);
    strip->addWidget(answer);
    // A failure takes the place of all an earlier answer showed (the cache's, given before the server's).
    loadFailedText = new widgets::LoadFailedNote(tr("The top members"));
    loadFailedText->standInFor(answer);
    strip->addWidget(loadFailedText, 1);
    strip->addStretch(1);
}

// Drops the one strong reference, so callbacks still pending see an expired pointer and return
// before using `this`.
TopMembersView::~TopMembersView() { m_alive.reset(); }

void TopMembersView::select(const UserTeam& team)
{
    // Set before the fetch, since the callback compares the answer's team id with this one.
    m_team = team;
    loadFailedText->loaded();
    hideTopMembers();
    std::weak_ptr<bool> alive = m_alive;
    m_backend.fetchTopMembers(
        team.id(), [this, alive](const QString& teamId, const GraphQLResult<TeamMembersByIdQuery::Data>& result) {
            if (alive.expired() || !m_team || teamId != m_team->id())
                return;  // an answer for a team no longer selected
            // A cancelled fetch is no failure: neither banner nor note appears, and the strip
            // stays as it is.
            if (result.cancelled())
                return;
            if (!result.succeeded()) {
                LOG_INFO(QStringLiteral("failed ") + result.error);
                showError(result.error);
                // No try of its own: the team list shown again on return selects the team anew.
                loadFailedText->failed();
                show();
                return;
            }
            showTopMembers(topMembersStrip(*result.data, m_team->noOfMembers(), m_thumbnails));
        });
}

void TopMembersView::hideTopMembers()
{
    for (auto* picture : memberPics)
        picture->hide();
    plusMemberLabel->hide();
    hide();  // an empty strip takes no room
}

void TopMembersView::showTopMembers(const TopMembersStrip& strip)
{
    bool shown = false;
    for (std::size_t i = 0; i < strip.pictures.size(); ++i) {
        // Slot i belongs to view i; an empty slot is skipped without moving later pictures up.
        if (!strip.pictures[i])
            continue;
        memberPics[i]->show();
        showPicture(m_backend, memberPics[i], *strip.pictures[i]);
        shown = true;
    }
    if (strip.moreMembers) {
        setText(plusMemberLabel, *strip.moreMembers);
        plusMemberLabel->show();
        shown = true;
    }
    // With nothing to show the view stays as it was: hidden after select(), still shown if an
    // earlier answer filled it. isHidden() asks about this widget's own state, so a hidden parent
    // makes no difference.
    setVisible(shown || !isHidden());
}

}  // namespace velmora
