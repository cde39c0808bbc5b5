// The ranked members of a public team come in pages of 50, one at a time, until the team's member count.
#include "teams/rankedmemberpages.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// The rows are numbered from 0 in each call, so two pages of one team hold the same names and the
// tests can only count rows, not tell them apart. Fifty members make a full page and fewer a short
// one.
QVariantMap page(const QString& team, int members)
{
    QVariantList rows;
    for (int i = 0; i < members; ++i)
        rows.append(QVariantMap{{"name", QStringLiteral("member %1").arg(i)}});
    return {{"teamId", team}, {"members", rows}};
}

TEST(RankedMemberPages, PagesFollowOneAnotherUntilTheMemberCount)
{
    RankedMemberPages pages;
    // The count comes as text. With 50 rows to a page, "60" takes two requests: index 0 brings 50
    // rows and index 1 the last 10.
    pages.select("alpha", "m-ada", "60");
    auto first = pages.nextRequest();
    ASSERT_TRUE(first);
    // The body is parsed before it is compared, so neither the order of its keys nor its spacing
    // matters, only the names and values.
    EXPECT_EQ(QJsonDocument::fromJson(first->body()).toVariant().toMap(),
              (QVariantMap{{"startFromMember", true}, {"pageIndex", 0}, {"pageSize", 50}, {"teamId", "alpha"},
                           {"memberId", "m-ada"}}));
    EXPECT_FALSE(pages.nextRequest()) << "one page in flight";
    EXPECT_EQ(pages.pageArrived(*first, page("alpha", 50)), RankedMemberPages::Arrival::appended);

    auto second = pages.nextRequest();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pageIndex, 1);
    EXPECT_FALSE(second->startFromMember);
    // A failure frees the page without moving past it: the next request carries index 1 again, not
    // 2, so no gap opens in the ranking.
    pages.pageFailed(*second);
    second = pages.nextRequest();
    ASSERT_TRUE(second) << "a failed page is asked again";
    EXPECT_EQ(second->pageIndex, 1);
    EXPECT_EQ(pages.pageArrived(*second, page("alpha", 10)), RankedMemberPages::Arrival::appended);
    EXPECT_EQ(pages.rows().size(), 60);
    // The rows built by page() carry no pageIndex, so it is the merge that stamps each row with
    // the page it came from.
    EXPECT_EQ(pages.rows().last().toMap().value("pageIndex"), 1);
    EXPECT_TRUE(pages.allLoaded());
    EXPECT_FALSE(pages.nextRequest());
}

TEST(RankedMemberPages, AnswersOfAnEarlierSelectionOrAnotherTeamAreDropped)
{
    RankedMemberPages pages;
    pages.select("alpha", "m-ada", "60");
    const auto alphaFirst = pages.nextRequest();
    // Selecting the same team again starts over. Both requests now ask for index 0 of "alpha", so
    // neither team nor index can tell the old answer from the new one; the request must carry
    // something of its selection.
    pages.select("alpha", "m-ada", "60");
    const auto alphaAgain = pages.nextRequest();
    ASSERT_TRUE(alphaFirst && alphaAgain);
    EXPECT_EQ(pages.pageArrived(*alphaFirst, page("alpha", 50)), RankedMemberPages::Arrival::dropped);
    // This request is the current one, but its answer names another team. It is dropped and its
    // page is released too, since the retry below is handed out without a call to pageFailed.
    EXPECT_EQ(pages.pageArrived(*alphaAgain, page("beta", 50)), RankedMemberPages::Arrival::dropped);
    EXPECT_TRUE(pages.rows().isEmpty());
    const auto retry = pages.nextRequest();
    ASSERT_TRUE(retry);
    EXPECT_EQ(pages.pageArrived(*retry, page("alpha", 50)), RankedMemberPages::Arrival::appended);
    EXPECT_EQ(pages.rows().size(), 50);
}

// A page given up on (its wait ended) is asked again; its answer arriving late adds nothing twice.
TEST(RankedMemberPages, ALateAnswerToAPageGivenUpOnIsDropped)
{
    RankedMemberPages pages;
    pages.select("alpha", "m-ada", "60");
    const auto given = pages.nextRequest();
    ASSERT_TRUE(given);
    EXPECT_TRUE(pages.isLoading());
    pages.pageFailed(*given);
    EXPECT_FALSE(pages.isLoading());
    // The retry has the same selection and the same index 0 as the request given up on, so a late
    // answer can only be recognised by the single request it belongs to.
    const auto retry = pages.nextRequest();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->pageIndex, 0);
    EXPECT_EQ(pages.pageArrived(*given, page("alpha", 50)), RankedMemberPages::Arrival::dropped);
    // A late failure of the old request must not release the page either. If it did, loading would
    // end while the retry is still out, and page 0 could be asked for twice.
    pages.pageFailed(*given);
    EXPECT_TRUE(pages.isLoading()) << "the retry is still awaited";
    EXPECT_EQ(pages.pageArrived(*retry, page("alpha", 50)), RankedMemberPages::Arrival::appended);
    EXPECT_EQ(pages.rows().size(), 50);
    EXPECT_EQ(pages.nextRequest()->pageIndex, 1);
}

TEST(RankedMemberPages, AMalformedPageReleasesItsIndex)
{
    // In order: no map at all, a map without a team, a team id that is a number, and members that
    // are no list. An empty list is not the fault in the second and third; the team id is.
    const QVariant malformed[] = {QVariant(QStringLiteral("oops")), QVariantMap{{"members", QVariantList{}}},
                                  QVariantMap{{"teamId", 7}, {"members", QVariantList{}}},
                                  QVariantMap{{"teamId", "alpha"}, {"members", "none"}}};
    for (const QVariant& answer : malformed) {
        RankedMemberPages pages;
        pages.select("alpha", "m-ada", "60");
        const auto request = pages.nextRequest();
        ASSERT_TRUE(request);
        // An unreadable answer is reported as invalid, not dropped, yet it frees the page as a
        // failure does: index 0 is handed out again.
        EXPECT_EQ(pages.pageArrived(*request, answer), RankedMemberPages::Arrival::invalid);
        const auto again = pages.nextRequest();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->pageIndex, 0);
    }
}

TEST(RankedMemberPages, NoRequestWithoutAUsableSelection)
{
    // The count is usable in both cases, so the empty member or the empty team is alone the reason
    // that nothing is asked.
    const std::tuple<QString, QString, QString> selections[] = {{"alpha", "", "60"}, {"", "m-ada", "60"}};
    for (const auto& [team, member, count] : selections) {
        RankedMemberPages pages;
        pages.select(team, member, count);
        EXPECT_FALSE(pages.nextRequest()) << team.toStdString() << "/" << member.toStdString() << "/"
                                          << count.toStdString();
    }
}

// A member count that is no count ("-3", past 64 bits, words) is unknown: the ranking is still asked for,
// page after page, until one comes back short.
TEST(RankedMemberPages, AnUnknownMemberCountAsksUntilAShortPage)
{
    // 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit number can
    // hold.
    for (const QString count : {"-3", "18446744073709551616", "sixty", "", "2.5"}) {
        SCOPED_TRACE(count.toStdString());
        RankedMemberPages pages;
        pages.select("alpha", "m-ada", count);
        for (int index = 0; index < 2; ++index) {
            const auto request = pages.nextRequest();
            ASSERT_TRUE(request);
            EXPECT_EQ(request->pageIndex, index);
            EXPECT_FALSE(pages.allLoaded());
            // Page 0 comes back full, which proves nothing about the end, so index 1 is asked for.
            // Its 3 rows are fewer than a page holds and end the ranking at 53 rows.
            pages.pageArrived(*request, page("alpha", index == 0 ? RankedMemberPages::pageSize : 3));
        }
        EXPECT_EQ(pages.rows().size(), RankedMemberPages::pageSize + 3);
        EXPECT_TRUE(pages.allLoaded());
        EXPECT_FALSE(pages.nextRequest());
    }
}

}  // namespace
}  // namespace velmora
