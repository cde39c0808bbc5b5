// Ranked member pages against the product-server double: the exact request, the pages one after another
// until the team's member count, and a failed page that the next scroll asks again.
#include "wiresupport.h"

#include "foundation/executor.h"
#include "teams/rankedmembersrequester.h"

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;
using testsupport::fixture::adaJwt;

namespace {

const QString alpha = QStringLiteral("65f1b0000000000000000001");
// ada's membership of Alpha in the double's fixtures.
const QString adaInAlpha = QStringLiteral("65f1c0000000000000000001");

// What the requester's callback delivered. When error is set the page counts as failed and body is
// not looked at.
struct Answer {
    QVariant body;
    std::optional<QString> error;
};

// Joins the two halves under test: pages decides which page is next and what becomes of an answer,
// and requester puts that request on the wire. Each test starts with Alpha selected, 60 members
// expected and nothing loaded.
class RankedPagesWire : public ServerWire {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the requester is built on the inherited client and
        // tokens.
        ServerWire::SetUp();
        tokens.set(QString::fromLatin1(adaJwt));
        requester = std::make_unique<RankedMembersRequester>(*client, tokens, mainQueue());
        pages.select(alpha, adaInAlpha, QStringLiteral("60"));
    }

    // Sends the next page and merges its answer on the main thread, as the screen does.
    std::optional<Answer> loadNext()
    {
        // An empty result means either that there is no page to ask for or that no answer came in
        // time. The second also records a test failure, so a test may read an empty result as
        // "nothing left to ask".
        const auto request = pages.nextRequest();
        if (!request)
            return std::nullopt;
        // The callback writes into this local variable, so the function has to stay here, running
        // the main thread's events, until the answer is in.
        std::optional<Answer> answer;
        EXPECT_TRUE(requester->send(*request, [&](QVariant body, std::optional<QString> error) {
            answer = Answer{std::move(body), std::move(error)};
        }));
        EXPECT_TRUE(spinUntil([&] { return answer.has_value(); }));
        // After a wait without an answer neither pageFailed nor pageArrived is called, so the page
        // stays in flight and later calls get no request.
        if (!answer)
            return std::nullopt;
        // Every answer has to be reported back one way or the other, as pages hands out no further
        // request while one is open.
        if (answer->error)
            pages.pageFailed(*request);
        else
            pages.pageArrived(*request, answer->body);
        return answer;
    }

    std::unique_ptr<RankedMembersRequester> requester;
    RankedMemberPages pages;
};

TEST_F(RankedPagesWire, AsksPageByPageWithTheBearerTokenUntilEveryMemberIsLoaded)
{
    ASSERT_TRUE(loadNext());
    const json first = journal("/get-ranked-public-team-members-new");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].at("body").at("json"),
              json({{"startFromMember", true}, {"pageIndex", 0}, {"pageSize", 50}, {"teamId", alpha.toStdString()},
                    {"memberId", adaInAlpha.toStdString()}}));
    // The token set in SetUp has to arrive as a bearer token in the header; it is not part of the
    // body compared above.
    EXPECT_EQ(headerOf(first[0], "Authorization"), std::string("Bearer ") + adaJwt);
    ASSERT_EQ(pages.rows().size(), 50);
    EXPECT_EQ(pages.rows().first().toMap().value("rank").toInt(), 1);

    ASSERT_TRUE(loadNext());
    const json both = journal("/get-ranked-public-team-members-new", 2);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].at("body").at("json").at("pageIndex"), 1);
    EXPECT_EQ(both[1].at("body").at("json").at("startFromMember"), false);
    EXPECT_EQ(pages.rows().size(), 60);
    EXPECT_TRUE(pages.allLoaded());
    // With 60 of 60 rows loaded, nextRequest gives nothing and loadNext returns before it reaches
    // the requester.
    EXPECT_FALSE(loadNext()) << "no third request";
    EXPECT_EQ(allRequests().size(), 2u);
}

TEST_F(RankedPagesWire, AFailedPageIsAskedAgainByTheNextLoad)
{
    ASSERT_TRUE(loadNext());
    // The fault is set only after page 0 has loaded, so it strikes page 1. With times at 1 it is
    // used up by that request, and the next load gets a real answer.
    server().addFault({{"match", {{"service", "base"}, {"path", "^/get-ranked-public-team-members-new$"}}},
                       {"status", 500}, {"body", {{"message", "down"}}}, {"times", 1}});
    const auto failed = loadNext();
    ASSERT_TRUE(failed && failed->error);
    // The error is built from the status code; the "down" of the answer's body does not show in
    // it.
    EXPECT_EQ(*failed->error, "Invalid response status code 500 received.");
    EXPECT_EQ(pages.rows().size(), 50);
    ASSERT_TRUE(loadNext());
    const json all = journal("/get-ranked-public-team-members-new", 3);
    ASSERT_EQ(all.size(), 3u);
    // The three requests carry the indexes 0, 1 and 1: the failed page was asked again, not
    // skipped.
    EXPECT_EQ(all[2].at("body").at("json").at("pageIndex"), 1);
    EXPECT_EQ(pages.rows().size(), 60);
}

TEST_F(RankedPagesWire, SendsNothingWhileNobodyIsSignedIn)
{
    // Takes back the token that SetUp stored. The pages know nothing of it and still hand out a
    // request; the requester is what refuses to send it.
    tokens.set(std::nullopt);
    const auto request = pages.nextRequest();
    ASSERT_TRUE(request);
    EXPECT_FALSE(requester->send(*request, [](QVariant, std::optional<QString>) { ADD_FAILURE(); }));
    // The condition never holds, so this runs events for the full 300 ms and gives a stray request
    // or callback the time to show itself. The result is false by design and is ignored.
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(allRequests().empty());
}

}  // namespace
