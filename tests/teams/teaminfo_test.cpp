// The membership cache reads back what the team list stored, reads an absent entry as no teams, and a
// damaged one as unreadable.
#include "foundation/userdefaults.h"
#include "teams/teaminfo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Gives each test a settings file of its own in a temporary folder, so that what TeamInfo stores
// can be read back, replaced, removed or damaged without touching real settings. The folder must
// be declared before the defaults, because members are built in that order and the path comes from
// the folder.
struct Defaults {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath("Velmora.conf")};
};

TEST(TeamInfo, ReadsBackWhatWasSavedAndEmptiesWhenRemoved)
{
    Defaults store;
    // Nothing stored yet is an empty list, not the empty optional that stands for an unreadable
    // entry.
    EXPECT_EQ(TeamInfo::load(store.defaults), TeamMemberships{});
    const TeamMemberships pairs{{"team-alpha", "member-1"}, {"team-beta", "member-2"}};
    TeamInfo::save(store.defaults, pairs);
    // Reads through a second object on the same path, so the pairs must be reachable outside the
    // one that saved them.
    EXPECT_EQ(TeamInfo::load(UserDefaults(store.defaults.filePath())), pairs);
    // Saving replaces the whole list: team-beta is gone afterwards, not merged in.
    TeamInfo::save(store.defaults, {{"team-alpha", "member-1"}});
    EXPECT_EQ(TeamInfo::load(store.defaults), (TeamMemberships{{"team-alpha", "member-1"}}));
    TeamInfo::remove(store.defaults);
    EXPECT_EQ(TeamInfo::load(store.defaults), TeamMemberships{});
}

TEST(TeamInfo, AnythingButAnObjectOfTextsReadsAsNothing)
{
    const QVariant damaged[] = {QStringLiteral("[1]"), QStringLiteral("{\"a\": 1}"), QStringLiteral("not json"),
                                QVariant(42), QStringLiteral("{\"a\": null}")};
    for (const QVariant& value : damaged) {
        Defaults store;
        // Writes under the key directly, past TeamInfo::save, since save takes only well-formed
        // pairs.
        store.defaults.setValue("TeamInfo", value);
        EXPECT_EQ(TeamInfo::load(store.defaults), std::nullopt) << value.toString().toStdString();
    }
}

}  // namespace
}  // namespace velmora
