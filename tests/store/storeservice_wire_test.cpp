// The store service against the product-server double: what each request needs before it sends, what goes
// on the wire, and what each kind of answer gives the caller.
#include "../server/wiresupport.h"

#include "account/sessionkeys.h"
#include "foundation/signedinstate.h"
#include "store/storeservice.h"
#include "support/logcapture.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;
using namespace velmora::store;
using testsupport::fixture::adaId;
using testsupport::fixture::adaJwt;

namespace {

// The path test spells this id out in its expected GET paths, so a change here has to be made
// there too.
const QString kE1 = QStringLiteral("65f19000000000000000e001");
// Product that buy() asks for by default, and the one whose price the figures test changes while
// the other products keep theirs.
const QString kP1 = QStringLiteral("65f1e0000000000000000001");

// What one completion handed over, with the thread it ran on. A default one reads as a failure
// without answer or message, which is also what run() returns when no completion came.
template <class Answer>
struct Outcome {
    std::optional<Answer> answer;
    bool success = false;
    std::optional<QString> message;
    std::thread::id thread;
};

// Fixture for a signed-in user with a token, an enterprise and a country, so that each request can
// go out as it stands. A test then takes away or spoils the one thing it is about, and reads the
// outcome from the completion and the request from the double's journal.
class StoreRequests : public ServerWire {
protected:
    void SetUp() override
    {
        // Has to come first: the lines after it use the client and the settings that belong to the
        // base fixture.
        ServerWire::SetUp();
        tokens.set(QString::fromLatin1(adaJwt));
        signedIn.set(UserState::Authorized, QString::fromLatin1(adaId), kE1);
        // Puts "DE" at the end of the catalogue path. Tests that overwrite or remove the code see
        // "All" there, unless the new code is two letters.
        defaults->setValue(sessionkeys::countryCode, QStringLiteral("DE"));
        // The lambda reads the flag at each call instead of copying it, so a test can go offline
        // after the service has been built.
        service = std::make_unique<StoreService>(*client, tokens, signedIn, [this] { return reachable.load(); });
    }

    // Runs one request, waits for its completion and fails the test when it runs more than once.
    template <class Answer, class Call>
    Outcome<Answer> run(Call call)
    {
        // Lives on this stack frame and is captured by reference, so a completion has to arrive
        // before run() returns. The waits below cover the first one and a short time for a second.
        Calls<Outcome<Answer>> calls;
        call([&calls](std::optional<Answer> answer, bool success, std::optional<QString> message) {
            // The thread is noted inside the completion, since afterwards nothing could tell where
            // it ran.
            calls.add({std::move(answer), success, std::move(message), std::this_thread::get_id()});
        });
        EXPECT_TRUE(calls.waitForOne());
        // A second completion would come after the first, so counting at once would miss it. The
        // wait ends early when a second one shows up and otherwise costs each request 200 ms.
        spinUntil([&calls] { return calls.count() > 1; }, std::chrono::milliseconds(200));
        EXPECT_EQ(calls.count(), 1);
        // The expectations above don't stop the test, so with no completion there is no last call
        // to read and a default outcome takes its place.
        return calls.count() ? calls.last() : Outcome<Answer>{};
    }
    // The four helpers block until their request has completed, so a test that calls them one
    // after another gets its requests into the journal in that order.
    Outcome<StoreProducts> products()
    {
        return run<StoreProducts>([this](auto done) { service->loadAllProducts(done); });
    }
    Outcome<RecentOrders> orders()
    {
        return run<RecentOrders>([this](auto done) { service->loadAllRecentOrders(done); });
    }
    Outcome<Wallet> wallet() { return run<Wallet>([this](auto done) { service->loadWallet(done); }); }
    Outcome<StoreOrder> buy(const QString& id = kP1)
    {
        // The id is captured by value, while the completion handler comes from run(), which also
        // picks the answer type.
        return run<StoreOrder>([this, id](auto done) { service->buyProduct(id, done); });
    }
    // The failure message of each request, in the order products, orders, wallet, purchase.
    std::vector<std::optional<QString>> messagesOfAll()
    {
        // A braced list is evaluated from left to right, so the requests run one after another in
        // the order named above. Passing them as function arguments would not promise that order.
        return {products().message, orders().message, wallet().message, buy().message};
    }

    // Declared before the service, which is handed this object: members are destroyed in reverse
    // order, so the service goes first and the state and the flag outlive it.
    SettableSignedInState signedIn;
    // Atomic, so that the service's check may read it from a thread other than the one that sets
    // it.
    std::atomic<bool> reachable{true};
    std::unique_ptr<StoreService> service;
};

// Takes away one precondition at a time and expects the matching message for each request that
// depends on it. The requests differ in what they need: a purchase goes out without an enterprise,
// and the lists go out without a user id.
TEST_F(StoreRequests, MissingPreconditionsSendNothingAndCompleteOnTheCallersThread)
{
    const QString offline = storetext::kOffline;
    const QString noUserDetails = QStringLiteral("Failed. No user details are present in cache.");
    const QString noEnterprise = QStringLiteral("Failed. No Enterprise details are present in cache.");
    const QString noUser = QStringLiteral("Failed. No logged in user found.");
    // Each row is the complete state for its case, so no row depends on the one before it. An
    // empty token or enterprise expects the same messages as a missing one.
    const struct {
        const char* name;
        bool reachable;
        std::optional<QString> token;
        std::optional<QString> enterprise;
        std::optional<QString> user;
        std::vector<std::optional<QString>> messages;  // products, orders, wallet, purchase (nothing: sent)
    } cases[] = {
        {"offline", false, QString::fromLatin1(adaJwt), kE1, QString::fromLatin1(adaId),
         {offline, offline, offline, std::nullopt}},
        {"no token", true, std::nullopt, kE1, QString::fromLatin1(adaId),
         {QStringLiteral("Failed. No user details are present in cache so not loading products from server."),
          QStringLiteral("Failed. No user details are present in cache so not loading recent orders from server."),
          noUserDetails, noUserDetails}},
        {"empty token", true, QString(""), kE1, QString::fromLatin1(adaId),
         {QStringLiteral("Failed. No user details are present in cache so not loading products from server."),
          QStringLiteral("Failed. No user details are present in cache so not loading recent orders from server."),
          noUserDetails, noUserDetails}},
        {"no enterprise", true, QString::fromLatin1(adaJwt), std::nullopt, QString::fromLatin1(adaId),
         {QStringLiteral("Failed. No Enterprise details are present in cache so not loading products from server."),
          QStringLiteral("Failed. No Enterprise details are present in cache so not loading recent orders from server."),
          noEnterprise, std::nullopt}},
        {"empty enterprise", true, QString::fromLatin1(adaJwt), QString(""), QString::fromLatin1(adaId),
         {QStringLiteral("Failed. No Enterprise details are present in cache so not loading products from server."),
          QStringLiteral("Failed. No Enterprise details are present in cache so not loading recent orders from server."),
          noEnterprise, std::nullopt}},
        {"no user", true, QString::fromLatin1(adaJwt), kE1, std::nullopt, {std::nullopt, std::nullopt, noUser, noUser}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what earlier cases left at the double, so that the count below belongs to this
        // case alone.
        server().reset();
        reachable = c.reachable;
        tokens.set(c.token);
        signedIn.set(UserState::Authorized, c.user, c.enterprise);
        // All four requests run before anything is checked, because the count at the end covers
        // them together.
        const auto listed = products();
        const auto ordered = orders();
        const auto counted = wallet();
        const auto bought = buy();
        const std::vector<std::optional<QString>> messages{listed.message, ordered.message, counted.message, bought.message};
        const std::vector<std::thread::id> threads{listed.thread, ordered.thread, counted.thread, bought.thread};
        // Counts the rows' empty messages: 1 when offline, 0 without a token, 1 without an
        // enterprise (the purchase) and 2 without a user (products and orders).
        int expectedSent = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            if (c.messages[i]) {
                EXPECT_EQ(messages[i], c.messages[i]);
                // A request stopped by a missing precondition completes on the thread that made
                // it, so a caller must be ready for its completion there.
                EXPECT_EQ(threads[i], std::this_thread::get_id());
            } else {
                // For a request that goes out, only the sending matters here. Its message and
                // thread are left unchecked.
                ++expectedSent;
            }
        }
        server().waitForRequests({"base"}, expectedSent, std::chrono::seconds(5));
        const json sent = allRequests();
        // Compared for equality, so one request too many fails as well as one too few. The journal
        // is printed to show which one it was.
        EXPECT_EQ(int(sent.size()), expectedSent) << sent.dump();
        if (!c.reachable) {
            // An assertion rather than an expectation, because the next line reads the first
            // entry.
            ASSERT_EQ(sent.size(), 1u);
            // Offline, the two lists and the wallet stop early, but a purchase is sent all the
            // same: the reachability check doesn't hold it back.
            EXPECT_EQ(sent[0].at("path"), "/purchase-product");
        }
    }
}

// Makes five requests first and compares the journal afterwards, entry by entry. The order of the
// calls therefore has to match the order of the expected rows.
TEST_F(StoreRequests, SendsEachRequestWithItsPathBodyAndBearerToken)
{
    EXPECT_TRUE(products().success);
    EXPECT_TRUE(orders().success);
    EXPECT_TRUE(wallet().success);
    EXPECT_TRUE(buy().success);
    // Without a stored country the catalogue is asked for with "All" as the last path segment,
    // which is the fifth expected row.
    defaults->remove(sessionkeys::countryCode);
    const auto all = products();
    EXPECT_TRUE(all.success);
    ASSERT_TRUE(all.answer);
    // The double offers four products for "All", one more than for the user's country, so the
    // segment also changes what comes back.
    EXPECT_EQ(all.answer->data->products->size(), 4u);

    const json sent = allRequests();
    // The loop below indexes five entries, so a shorter journal has to end the test here.
    ASSERT_EQ(sent.size(), 5u);
    const struct {
        const char* method;
        std::string path;
        json body;
    } expected[] = {
        {"GET", "/get-products-country/65f19000000000000000e001/DE", nullptr},
        {"POST", "/orders-list", {{"source", "app"}, {"enterpriseID", kE1.toStdString()}}},
        {"POST", "/get-user-wallet", {{"user", adaId}, {"enterprise", kE1.toStdString()}}},
        {"POST", "/purchase-product", {{"user", adaId}, {"product", kP1.toStdString()}}},
        {"GET", "/get-products-country/65f19000000000000000e001/All", nullptr},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(sent[i].at("method"), expected[i].method);
        EXPECT_EQ(sent[i].at("path"), expected[i].path);
        // The token goes with each request, including the orders list, whose body names no user.
        EXPECT_EQ(headerOf(sent[i], "Authorization"), std::string("Bearer ") + adaJwt);
        // A null body in the row stands for a GET, which must carry no bytes at all; the others
        // are compared as parsed JSON, so the order of keys doesn't matter.
        if (expected[i].body.is_null())
            EXPECT_EQ(sent[i].at("body").at("size"), 0);
        else
            EXPECT_EQ(sent[i].at("body").at("json"), expected[i].body);
    }
}

// A stored code that is not two letters (an older version's, or a settings file edited by hand) asks for
// "All": it never reaches the path, where ".." would take the enterprise id off it.
TEST_F(StoreRequests, HostileCountryCodesAndIdsKeepThePathShape)
{
    // A bad country and a bad enterprise are handled differently. The country falls back to "All"
    // and the request is still sent, while an enterprise id with a slash stops the request
    // altogether.
    const struct {
        const char* name;
        QString country;
        QString enterprise;
        bool sent;
        QString segment;
    } cases[] = {
        {"two dots for the country", QStringLiteral(".."), kE1, true, QStringLiteral("All")},
        {"one dot for the country", QStringLiteral("."), kE1, true, QStringLiteral("All")},
        {"slashes in the country", QStringLiteral("../x/y"), kE1, true, QStringLiteral("All")},
        {"a query and fragment in the country", QStringLiteral("DE?a=1#f"), kE1, true, QStringLiteral("All")},
        {"spaces in the country", QStringLiteral("D E"), kE1, true, QStringLiteral("All")},
        {"three letters", QStringLiteral("DEU"), kE1, true, QStringLiteral("All")},
        {"an empty code", QString(""), kE1, true, QStringLiteral("All")},
        {"lower case letters, as stored", QStringLiteral("de"), kE1, true, QStringLiteral("de")},
        {"an enterprise with a slash", QStringLiteral("DE"), QStringLiteral("e1/../../x"), false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        defaults->setValue(sessionkeys::countryCode, c.country);
        signedIn.set(UserState::Authorized, QString::fromLatin1(adaId), c.enterprise);
        // The outcome is ignored on purpose: this test looks only at what reached the double.
        products();
        if (!c.sent) {
            // products() has already waited for the completion, so a request sent before it
            // completed would be in the journal by now.
            EXPECT_EQ(allRequests().size(), 0u);
            continue;
        }
        const json sent = journal(".*");
        ASSERT_EQ(sent.size(), 1u);
        const QString path = QString::fromStdString(sent[0].at("path").get<std::string>());
        // The path starts with a slash, so the first piece is empty:
        // "/get-products-country/<id>/All" splits into "", the name, the id and "All", which makes
        // four. A stray slash in the code or the id would change that number.
        const QStringList segments = path.split(QLatin1Char('/'));
        ASSERT_EQ(segments.size(), 4) << path.toStdString();
        EXPECT_EQ(segments[1], QStringLiteral("get-products-country"));
        EXPECT_EQ(segments[2], kE1);
        EXPECT_EQ(segments[3], c.segment);
        // For "DE?a=1#f" this shows that the question mark didn't turn the rest of the code into a
        // query.
        EXPECT_TRUE(sent[0].at("query").empty()) << sent[0].at("query").dump();
    }
}

// Spoils one answer per case through a fault at the double, then compares success, the presence of
// an answer and the message. The same body can be judged differently by each request, so every row
// names the request it is for.
TEST_F(StoreRequests, JudgesEveryKindOfAnswer)
{
    // It has a message but no "success" field. Orders and wallet answer it with their own general
    // text, whereas a purchase passes on "Invalid token." from it.
    const std::string errorBody = R"({"statusCode":401,"error":"Unauthorized","message":"Invalid token."})";
    // The answer flag is separate from success: a refused products or orders list still hands its
    // parsed answer to the caller, while a refused purchase hands over none. A purchase whose
    // connection breaks gets the unconfirmed text instead of the failed one, since the order may
    // have gone through.
    const struct {
        const char* name;
        const char* path;
        json fault;
        bool success;
        bool answer;
        QString message;
    } cases[] = {
        {"products: server error", "get-products-country", {{"status", 500}, {"body", "{}"}}, false, false,
         QStringLiteral("Invalid response status code 500 received.")},
        {"products: refused with a message", "get-products-country",
         {{"body", R"({"success":false,"message":"Enterprise not found."})"}}, false, true,
         QStringLiteral("Enterprise not found.")},
        {"products: refused without a message", "get-products-country", {{"body", R"({"success":false})"}}, false, true,
         storetext::kProductsFailed},
        {"products: no success", "get-products-country", {{"body", R"({"data":{"products":[]}})"}}, false, false,
         storetext::kProductsFailed},
        {"products: not JSON", "get-products-country", {{"body", "<html>"}}, false, false, storetext::kProductsFailed},
        {"products: the list as an object", "get-products-country",
         {{"body", R"({"success":true,"data":{"products":{"_id":"p1","inStock":"yes"}}})"}}, false, false,
         storetext::kProductsFailed},
        {"orders: error body", "orders-list", {{"body", errorBody}}, false, false, storetext::kOrdersFailed},
        {"orders: refused with a message", "orders-list", {{"body", R"({"success":false,"message":"No."})"}}, false, true,
         QStringLiteral("No.")},
        {"wallet: error body", "get-user-wallet", {{"body", errorBody}}, false, false, storetext::kWalletFailed},
        {"wallet: not JSON", "get-user-wallet", {{"body", "oops"}}, false, false, storetext::kWalletFailed},
        {"wallet: user as text", "get-user-wallet", {{"body", R"({"availablePoints":5,"user":"u"})"}}, false, false,
         storetext::kWalletFailed},
        {"wallet: spent points only", "get-user-wallet", {{"body", R"({"spentPoints":5})"}}, true, true, QString()},
        {"purchase: error body", "purchase-product", {{"body", errorBody}}, false, false, QStringLiteral("Invalid token.")},
        {"purchase: refused with a message", "purchase-product",
         {{"body", R"({"success":false,"message":"Not enough points."})"}}, false, false,
         QStringLiteral("Product purchase failed. Not enough points.")},
        {"purchase: refused without a message", "purchase-product", {{"body", R"({"success":false})"}}, false, false,
         QStringLiteral("Product purchase failed.")},
        {"purchase: neither success nor order", "purchase-product", {{"body", R"({})"}}, false, false,
         storetext::kPurchaseFailed},
        {"purchase: an order without success", "purchase-product", {{"body", R"({"order":{"orderNumber":"X"}})"}}, true,
         true, QString()},
        {"purchase: not JSON", "purchase-product", {{"body", "<html>"}}, false, false, storetext::kPurchaseFailed},
        {"purchase: server error", "purchase-product", {{"status", 500}, {"body", "{}"}}, false, false,
         QStringLiteral("Invalid response status code 500 received.")},
        {"purchase: dropped connection", "purchase-product", {{"drop", "close"}}, false, false,
         storetext::kPurchaseUnconfirmed},
        {"purchase: reset connection", "purchase-product", {{"drop", "reset"}}, false, false,
         storetext::kPurchaseUnconfirmed},
        {"purchase: answer cut off", "purchase-product", {{"drop", "midBody"}, {"body", R"({"success":true,"order":{}})"}},
         false, false, storetext::kPurchaseUnconfirmed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        // A copy, because the rows are const and the match and the count are added to each fault
        // here.
        json fault = c.fault;
        // Anchored only at the start, because the catalogue path goes on with the enterprise and
        // the country.
        fault["match"] = {{"path", std::string("^/") + c.path}};
        // The fault is used up by the first request. If a purchase were sent again, the second one
        // would not meet the fault but would still be counted below.
        fault["times"] = 1;
        server().addFault(fault);
        const std::string path = c.path;
        // Each request has its own outcome type, so the branches reduce them to these three values
        // and the checks are written once.
        std::optional<QString> message;
        bool success = false;
        bool answer = false;
        if (path == "get-products-country") {
            const auto o = products();
            std::tie(success, answer, message) = std::make_tuple(o.success, o.answer.has_value(), o.message);
        } else if (path == "orders-list") {
            const auto o = orders();
            std::tie(success, answer, message) = std::make_tuple(o.success, o.answer.has_value(), o.message);
        } else if (path == "get-user-wallet") {
            const auto o = wallet();
            std::tie(success, answer, message) = std::make_tuple(o.success, o.answer.has_value(), o.message);
        } else {
            const auto o = buy();
            std::tie(success, answer, message) = std::make_tuple(o.success, o.answer.has_value(), o.message);
        }
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(answer, c.answer);
        // A missing message and an empty one compare equal here, so the successful rows can simply
        // hold an empty string.
        EXPECT_EQ(message.value_or(QString()), c.message);
        // Whatever happens to the answer, a purchase goes out once: nothing sends it again.
        if (path == "purchase-product") {
            // Gives a delayed second attempt time to arrive before the count; without the pause,
            // one sent shortly after the completion would go unnoticed.
            QTest::qWait(300);
            EXPECT_EQ(allRequests().size(), 1u) << allRequests().dump();
        }
    }
}

// A figure the server sends that is no figure (a word, a fraction, out of range, an object) is unknown in its own
// place: the catalogue, the purchases and the wallet still load, with every other figure as it came.
TEST_F(StoreRequests, AFigureThatIsNoFigureLeavesTheListsAndTheWalletLoaded)
{
    // The second of the double's two orders. The first is left alone and shows that its figure
    // survives next to a bad one.
    const QString kOrder2 = QStringLiteral("65f1f0000000000000000002");
    // The read column is what the caller should find. The text "150" still counts as the number
    // 150, but 2.5 is neither rounded nor cut to 2, and 18446744073709551616 (2 to the power of
    // 64) is unknown instead of wrapping round to 0.
    const struct {
        const char* name;
        json value;
        std::optional<qint64> read;
    } cases[] = {
        {"a number", 150, 150},
        {"a number as text", "150", 150},
        {"NaN", "NaN", std::nullopt},
        {"a fraction", 2.5, std::nullopt},
        {"negative", -3, std::nullopt},
        {"past 64 bits", 18446744073709551616.0, std::nullopt},
        {"1e308", 1e308, std::nullopt},
        {"an object", {{"points", 1}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        // Puts the same value into one price, one order and both wallet figures, so a single case
        // covers all three answers.
        server().control("POST", "/products/" + kP1.toStdString() + "/figures", {{"price", c.value}});
        server().control("POST", "/orders/" + kOrder2.toStdString() + "/figures", {{"pointsSpent", c.value}});
        server().control("POST", std::string("/users/") + adaId + "/wallet",
                         {{"availablePoints", c.value}, {"spentPoints", c.value}});

        const auto catalogue = products();
        ASSERT_TRUE(catalogue.success) << catalogue.message.value_or(QString()).toStdString();
        // Checked level by level because the next line dereferences each of them.
        ASSERT_TRUE(catalogue.answer && catalogue.answer->data && catalogue.answer->data->products);
        const auto& list = *catalogue.answer->data->products;
        ASSERT_GE(list.size(), 2u);
        // Without this, a catalogue that dropped the changed product would pass: the loop below
        // would never reach the branch that checks its price.
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const Product& p) { return p.id == kP1; }));
        for (const Product& product : list) {
            SCOPED_TRACE(product.id.value_or(QString()).toStdString());
            if (product.id == kP1)
                EXPECT_EQ(product.price, c.read);
            else
                EXPECT_TRUE(product.price.has_value());
        }

        const auto purchases = orders();
        ASSERT_TRUE(purchases.success) << purchases.message.value_or(QString()).toStdString();
        ASSERT_EQ(purchases.answer->orders->size(), 2u);
        // The untouched order keeps its 200 points whatever its neighbour holds.
        EXPECT_EQ(purchases.answer->orders->at(0).pointsSpent, 200);
        EXPECT_EQ(purchases.answer->orders->at(1).pointsSpent, c.read);
        EXPECT_EQ(purchases.answer->orders->at(1).id, kOrder2);

        const auto points = wallet();
        ASSERT_TRUE(points.success) << points.message.value_or(QString()).toStdString();
        // Both wallet figures are read as whole numbers, and an unknown one gives nothing rather
        // than 0.
        EXPECT_EQ(points.answer->availablePoints.whole(), c.read);
        EXPECT_EQ(points.answer->spentPoints.whole(), c.read);
    }
}

// One record the server cannot be understood on leaves the catalogue and the purchases loaded: a product or an
// order without its "_id" is left out, named in the log by count only; a field of the wrong type is absent in its
// own record.
TEST_F(StoreRequests, ARecordWithoutItsIdOrWithAWrongFieldLeavesTheRestOfTheListShown)
{
    // The product changed in each case. It is one of the three offered for the user's country, so
    // leaving it out brings the list down to two.
    const std::string kP2 = "65f1e0000000000000000002";
    const std::string kOrder1 = "65f1f0000000000000000001";
    const std::string kOrder2 = "65f1f0000000000000000002";
    // Shaped like a log line and placed in fields and ids that can't be used, so that finding it
    // in the log would show that the server's text was copied there.
    const std::string forged = "2099-01-01 [error] forged line";
    const struct {
        const char* name;
        json productFields;
        json orderFields;
        std::size_t products;  // of the three the double offers in the user's country
        std::size_t orders;    // of its two
        bool blanked;          // the changed product's and order's wrong fields are absent
        bool logged;
    } cases[] = {
        {"as sent", json::object(), json::object(), 3, 2, false, false},
        {"wrong fields", {{"inStock", "yes"}, {"name", 7}, {"quantity", forged}}, {{"status", "done"}, {"couponCode", 5}},
         3, 2, true, false},
        {"no id", {{"_id", nullptr}, {"name", forged}}, {{"_id", nullptr}}, 2, 1, false, true},
        {"an id that is no text", {{"_id", {{"oid", forged}}}}, {{"_id", 42}}, 2, 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        // The first row sends an empty object, which changes nothing and gives the full counts to
        // compare the others with.
        server().control("POST", "/products/" + kP2 + "/fields", c.productFields);
        server().control("POST", "/orders/" + kOrder1 + "/fields", c.orderFields);
        // Starts after the double has been set up and before the requests, so the text holds what
        // loading them wrote.
        testsupport::LogCapture log;

        const auto catalogue = products();
        ASSERT_TRUE(catalogue.success) << catalogue.message.value_or(QString()).toStdString();
        const auto& list = *catalogue.answer->data->products;
        EXPECT_EQ(list.size(), c.products);
        for (const Product& product : list) {
            SCOPED_TRACE(product.id.value_or(QString()).toStdString());
            ASSERT_TRUE(product.id);
            // True only for the changed product in the wrong-fields case. In the cases without a
            // usable id that product isn't in the list, so every product left has to be complete.
            const bool blanked = c.blanked && product.id == QString::fromStdString(kP2);
            EXPECT_TRUE(product.price);
            EXPECT_EQ(product.inStock, blanked ? std::nullopt : std::optional(true));
            EXPECT_EQ(product.name.has_value(), !blanked);
            EXPECT_EQ(product.quantity.has_value(), !blanked);
        }

        const auto purchases = orders();
        ASSERT_TRUE(purchases.success) << purchases.message.value_or(QString()).toStdString();
        EXPECT_EQ(purchases.answer->orders->size(), c.orders);
        // When the first order is left out, front() is the second order, whose status is true as
        // well, so the same expectation holds for one entry or two.
        EXPECT_EQ(purchases.answer->orders->front().status, c.blanked ? std::nullopt : std::optional(true));
        EXPECT_EQ(purchases.answer->orders->back().id, QString::fromStdString(kOrder2));
        EXPECT_EQ(purchases.answer->orders->back().status, true);
        EXPECT_EQ(purchases.answer->orders->back().couponCode, QStringLiteral("COFFEE-5678"));

        const std::string text = log.stop();
        EXPECT_EQ(text.find("forged line"), std::string::npos) << text;
        // The comparison works both ways: the count has to appear when a record was left out and
        // must be absent otherwise. Wrong fields alone, with the id intact, are not logged as a
        // held record.
        EXPECT_EQ(text.find("data.products held 1 of 3 records") != std::string::npos, c.logged) << text;
        EXPECT_EQ(text.find("orders held 1 of 2 records") != std::string::npos, c.logged) << text;
    }
}

// Covers an answer that is read, one with unusable figures and one that is refused, because each
// of them writes a different line.
TEST_F(StoreRequests, TheWalletAnswerReachesTheLogWithoutTheUsersNameAddressOrCompany)
{
    // The feedback window mails the log: the answer's user and enterprise must not be in it.
    const struct {
        const char* name;
        std::optional<std::string> body;  // nothing: the double's own answer for ada
        const char* logged;
    } cases[] = {
        {"read", std::nullopt, "Wallet answer: 1200 points available, 400 spent"},
        {"unknown figures", R"({"availablePoints":"NaN","user":{"email":"ada@example.test","fullname":"Ada Example"},)"
                            R"("enterprise":{"companyName":"Acme Labs"}})",
         "Wallet answer: unknown points available, none spent"},
        {"refused", R"({"availablePoints":1200,"user":{"email":"ada@example.test","fullname":"Ada Example"},)"
                    R"("enterprise":"Acme Labs"})",
         "Wallet answer refused: enterprise"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        if (c.body)
            server().addFault({{"match", {{"path", "^/get-user-wallet$"}}}, {"body", *c.body}, {"times", 1}});
        testsupport::LogCapture log;
        // The outcome is left aside, since the refused row fails by design; only the log counts
        // here.
        wallet();
        const std::string text = log.stop();
        const auto found = text.find(c.logged);
        ASSERT_NE(found, std::string::npos) << text;
        // Searches backwards from the match for the line's start. What is then cut out ends where
        // the message begins, so the level is looked for in this line's prefix and not in a
        // neighbouring line.
        const auto newline = text.rfind('\n', found);
        const auto lineStart = newline == std::string::npos ? 0 : newline + 1;
        const std::string line = text.substr(lineStart, found - lineStart);
        EXPECT_NE(line.find("[debug]"), std::string::npos) << line;
        // Searched in the whole capture, not just in the wallet line, so another line that quotes
        // the answer fails too.
        for (const char* personal : {"ada@example.test", "Ada Example", "Acme Labs"})
            EXPECT_EQ(text.find(personal), std::string::npos) << personal << " in: " << text;
    }
}

TEST_F(StoreRequests, PurchaseThatTimesOutIsReportedAsUnconfirmed)
{
    RestClientOptions options;
    // Short enough to keep the test quick: the double never answers this request, so the client's
    // own limit has to end it.
    options.timeoutMs = 500;
    makeClient(options);
    // The service from SetUp was built on the earlier client, so a new one is needed for the
    // shorter limit to apply.
    service = std::make_unique<StoreService>(*client, tokens, signedIn, [] { return true; });
    // Only the first purchase hangs. A silent second attempt could succeed and hide the timeout,
    // and the journal count at the end would show it.
    server().addFault({{"match", {{"path", "^/purchase-product"}}}, {"hang", true}, {"times", 1}});
    const auto outcome = buy();
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.message, storetext::kPurchaseUnconfirmed);
    EXPECT_EQ(journal("^/purchase-product").size(), 1u);
}

TEST_F(StoreRequests, NothingIsSentWithoutAConfiguredServer)
{
    // Removed after the service was built, so the address has to be looked up when a request is
    // made. Token, user and enterprise are still in place, which leaves the missing server as the
    // only reason to stop.
    defaults->remove(settingkeys::kServerBaseUrl);
    for (const auto& message : messagesOfAll())
        EXPECT_EQ(message, serverNotSetUpMessage());
    EXPECT_EQ(allRequests().size(), 0u);
}

}  // namespace
