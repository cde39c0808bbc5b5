// How a best-times reply is read.
#include "server/besttimesresponse.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// An odd slot is dropped and the slots beside it stay; only a reply of the wrong shape is refused.
TEST(BestTimesReply, DecodesWithSuccessAndKeepsTheSlotsThatCanBePlaced)
{
    // For example, "slot without end hour" loses its first slot and keeps the good one, so kept is
    // 1. "Fractional earn points" loses only the figure, so both slots stay and kept is 2.
    const struct {
        const char* name;
        const char* body;
        bool decodes;
        std::size_t kept;  // slots of the list, beside one good slot
    } cases[] = {
        {"success alone", R"({"success":true})", true, 0},
        {"failure with message", R"({"success":false,"message":"No team"})", true, 0},
        {"message without success", R"({"message":"hi"})", false, 0},
        {"success not a boolean", R"({"success":"true"})", false, 0},
        {"slot hours", R"({"success":true,"data":{"meeting":[{"date":"2021-03-01","startHour":9,"endHour":11.5},)"
                       R"({"startHour":9,"endHour":10}]}})", true, 2},
        {"whole earn points as 2.0", R"({"success":true,"data":{"meeting":[{"startHour":9,"endHour":10,"earnPoints":2.0},)"
                                     R"({"startHour":9,"endHour":10}]}})", true, 2},
        {"fractional earn points", R"({"success":true,"data":{"meeting":[{"startHour":9,"endHour":10,"earnPoints":2.5},)"
                                   R"({"startHour":9,"endHour":10}]}})", true, 2},
        {"earn points as NaN", R"({"success":true,"data":{"meeting":[{"startHour":9,"endHour":10,"earnPoints":"NaN"},)"
                               R"({"startHour":9,"endHour":10}]}})", true, 2},
        {"slot without end hour", R"({"success":true,"data":{"available":[{"startHour":9},{"startHour":9,"endHour":10}]}})",
         true, 1},
        {"hour as text", R"({"success":true,"data":{"available":[{"startHour":"9","endHour":10},)"
                         R"({"startHour":9,"endHour":10}]}})", true, 1},
        {"date as a number", R"({"success":true,"data":{"available":[{"date":20210301,"startHour":9,"endHour":10},)"
                             R"({"startHour":9,"endHour":10}]}})", true, 1},
        {"slot not an object", R"({"success":true,"data":{"individual":[7,{"startHour":9,"endHour":10}]}})", true, 1},
        {"list not a list", R"({"success":true,"data":{"individual":{}}})", false, 0},
        {"null members read as absent", R"({"success":true,"message":null,"data":null})", true, 0},
        {"not JSON", "<html>", false, 0},
        {"a JSON list", "[]", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = BestTimesResponse::decode(QByteArray(c.body));
        ASSERT_EQ(reply.has_value(), c.decodes);
        // Rows without a reply or without data end here, so their kept of 0 is not compared with
        // anything.
        if (!reply || !reply->data)
            continue;
        // A row with data fills one of the three lists, and this loop finds it whichever it is.
        // The other two are absent, not empty, and are skipped.
        for (const auto& list : {reply->data->individual, reply->data->meeting, reply->data->available}) {
            if (list)
                EXPECT_EQ(list->size(), c.kept);
        }
    }
}

TEST(BestTimesReply, ReadsIntegerHoursAsNumbersAndKeepsAbsentMembersAbsent)
{
    // The two slots complement each other: the first has a date and no points, the second has
    // points and no date. The line break inside the raw string is plain JSON whitespace.
    const auto reply = BestTimesResponse::decode(R"({"success":true,"data":{"meeting":[{"date":"2021-03-01",
        "startHour":9,"endHour":11.5},{"startHour":13,"endHour":14,"earnPoints":2.0}]}})");
    // The conditions are tested from left to right, and a failure ends the test before anything
    // below dereferences an absent part.
    ASSERT_TRUE(reply && reply->data && reply->data->meeting);
    EXPECT_FALSE(reply->message);
    EXPECT_FALSE(reply->data->individual);
    const auto& meeting = *reply->data->meeting;
    ASSERT_EQ(meeting.size(), 2u);
    EXPECT_EQ(meeting[0].date, QStringLiteral("2021-03-01"));
    // The JSON holds the integer 9 here and the fraction 11.5 beside it; both must arrive as
    // numbers of the same member type.
    EXPECT_EQ(meeting[0].startHour, 9.0);
    EXPECT_EQ(meeting[0].endHour, 11.5);
    EXPECT_FALSE(meeting[0].earnPoints);
    // 2.0 has no fractional part, so it counts as the whole figure 2.
    EXPECT_EQ(meeting[1].earnPoints, 2);

    // Points out of range leave their slot, and the slots beside it, in the reply.
    const auto outOfRange = BestTimesResponse::decode(R"({"success":true,"data":{"meeting":[{"startHour":9,
        "endHour":10,"earnPoints":1e308},{"startHour":13,"endHour":14,"earnPoints":-3},{"startHour":15,"endHour":16,
        "earnPoints":4}]}})");
    ASSERT_TRUE(outOfRange && outOfRange->data && outOfRange->data->meeting);
    ASSERT_EQ(outOfRange->data->meeting->size(), 3u);
    // Being whole is not enough: 1e308 has no fraction and -3 is an integer, yet both read as
    // absent. The 4 in the third slot shows that the neighbours are unaffected.
    EXPECT_FALSE(outOfRange->data->meeting->at(0).earnPoints);
    EXPECT_FALSE(outOfRange->data->meeting->at(1).earnPoints);
    EXPECT_EQ(outOfRange->data->meeting->at(2).earnPoints, 4);
    // Encoding, decoding and encoding again must give the same bytes. Comparing two encodings
    // keeps the check independent of member order and number format in the text above.
    EXPECT_EQ(BestTimesResponse::decode(reply->encode())->encode(), reply->encode());
}

}  // namespace
