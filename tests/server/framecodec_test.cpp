// The frame decoder level by level, on frames as socket.io 2.5 sends them and on broken ones.
#include "server/channelmessage.h"

#include <gtest/gtest.h>

#include <random>

namespace velmora {
namespace {

// One frame with the result expected at each level: the engine packet, the socket packet inside
// it, the event name, and the shape of the channel's item. A frame can pass the outer levels and
// still be refused further in.
struct FrameCase {
    const char* name;
    std::string frame;
    bool engineReadable;
    // Compared only when the engine packet is a Message, so the value in the pong row is not
    // checked.
    bool socketReadable;
    // Stays empty for acks and for events of another namespace, even though such packets decode.
    std::optional<std::string> eventName;
    std::optional<ChannelShape> channelShape;
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class FrameDecoding : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameDecoding, readsEachLevelOrRefusesIt)
{
    const auto& c = GetParam();
    const auto decoded = decodeFrame(c.frame, "Velmora");
    EXPECT_EQ(decoded.engine.has_value(), c.engineReadable);
    // Other engine packets, such as the pong "3", hold no socket packet to judge.
    if (decoded.engine && decoded.engine->type == engineio::PacketType::Message) {
        EXPECT_EQ(decoded.socket.packet.has_value(), c.socketReadable) << socketio::describe(decoded.socket.error);
    }
    EXPECT_EQ(decoded.eventName, c.eventName);
    if (c.channelShape) {
        // Ends the test before the dereference below when no channel part was decoded.
        ASSERT_TRUE(decoded.channel.has_value());
        EXPECT_EQ(decoded.channel->shape, *c.channelShape);
    } else {
        EXPECT_FALSE(decoded.channel.has_value());
    }
}

// The first digit is the engine type, the second the socket type, and digits before the JSON are
// the ack id: 427[...] is an event asking for ack 7, and 4312[...] is the ack with id 12. Binary
// events are refused although their JSON is sound, and so is deepNesting, whose brackets balance.
// A wrong item inside the channel event does not refuse the packet; it only changes the shape.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDecoding,
    ::testing::Values(
        FrameCase{"namespaceJoin", "40", true, true, {}, {}},
        FrameCase{"pong", "3", true, false, {}, {}},
        FrameCase{"authorized", R"(42["authorized"])", true, true, "authorized", {}},
        FrameCase{"channelMessage", R"(42["Velmora",{"status":"ok","event":"UPDATE_TEAM","error":"","data":{"message":"m"}}])",
                  true, true, "Velmora", ChannelShape::Message},
        FrameCase{"channelWithAckRequest", R"(427["Velmora",{"event":"X","data":1}])", true, true, "Velmora",
                  ChannelShape::Message},
        FrameCase{"channelTextItem", R"(42["Velmora","text"])", true, true, "Velmora", ChannelShape::NotAnObject},
        FrameCase{"channelNoItem", R"(42["Velmora"])", true, true, "Velmora", ChannelShape::NoItem},
        FrameCase{"channelEventNotText", R"(42["Velmora",{"event":5}])", true, true, "Velmora", ChannelShape::NoEventText},
        FrameCase{"otherNamespace", R"(42/admin,["Velmora",{"event":"X"}])", true, true, {}, {}},
        FrameCase{"ack", R"(4312[{"ids":[1],"failedIds":[]}])", true, true, {}, {}},
        FrameCase{"binaryEvent", R"(451-["Velmora",{"_placeholder":true,"num":0}])", true, false, {}, {}},
        FrameCase{"brokenJson", R"(42["Velmora",{)", true, false, {}, {}},
        FrameCase{"eventWithoutName", R"(42[{"event":"X"}])", true, false, {}, {}},
        FrameCase{"eventNotArray", R"(42{"event":"X"})", true, false, {}, {}},
        FrameCase{"hugeAckId", R"(429999999999999999999["x"])", true, false, {}, {}},
        FrameCase{"deepNesting", "42[\"x\"," + std::string(500, '[') + std::string(500, ']') + "]", true, false, {}, {}},
        FrameCase{"unknownEngineType", "9hello", false, false, {}, {}},
        FrameCase{"emptyFrame", "", false, false, {}, {}},
        FrameCase{"unknownSocketType", "48", true, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenPacket, readsPingSettingsAndRefusesBrokenOnes)
{
    const auto open = engineio::parseOpen(R"({"sid":"abc","upgrades":[],"pingInterval":25000,"pingTimeout":20000})");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->sid, "abc");
    EXPECT_EQ(open->pingIntervalMs, 25000);
    EXPECT_EQ(open->pingTimeoutMs, 20000);
    // The refused settings include a zero interval, an interval given as text, and a sid that is a
    // number or absent; a usable sid alone is not enough.
    for (const char* broken : {R"({"sid":"abc","pingInterval":0,"pingTimeout":1})", R"({"sid":1,"pingInterval":1,"pingTimeout":1})",
                               R"({"pingInterval":1,"pingTimeout":1})", R"({"sid":"a","pingInterval":"1","pingTimeout":1})",
                               R"({"sid":"a","pingInterval":1e12,"pingTimeout":1})", "[]", "{"})
        EXPECT_FALSE(engineio::parseOpen(broken)) << broken;
}

TEST(Envelope, carriesTheFourKeysInOrderWithAnEmptyObjectForMissingData)
{
    VelmoraSocketData data;
    data.event = "MemberStats";
    // A null payload must go out as {} and not as null. The exact text comparison also fixes the
    // key order: an object that sorts its keys would print data first and fail.
    data.Data = nullptr;
    EXPECT_EQ(data.toJson().dump(), R"({"status":"ok","event":"MemberStats","error":"","data":{}})");
}

// Random packets survive encoding and decoding unchanged.
TEST(PacketRoundTrip, randomPacketsDecodeToWhatWasEncoded)
{
    // The fixed seed makes each run draw the same sequence, so a failing round can be repeated.
    // Adding or removing a draw changes the packets after it.
    std::mt19937 random(20261213);
    auto randomText = [&](std::size_t maxLength) {
        // Holds characters that JSON must escape as well as the digits, commas, slashes and
        // brackets that frames use as structure. The two-byte é is a single entry, so a text never
        // ends in half a character.
        static const std::vector<std::string> alphabet = {"a", "X", "0", "9", " ", "_", "\"", "\\", "/", "{",
                                                          "}", "[", "]", ",", ":", "é", "\n", "\t"};
        std::string text;
        const auto length = random() % (maxLength + 1);
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    // The lambda receives itself as self because it cannot name itself in its own body. Beyond
    // depth 3 only cases 0 to 3 can be drawn, which are plain values, so the recursion ends at
    // depth 4.
    auto randomValue = [&](auto& self, int depth) -> Json {
        switch (random() % (depth > 3 ? 4 : 6)) {
        case 0: return nullptr;
        case 1: return int64_t(random() % 100000) - 50000;
        case 2: return randomText(12);
        case 3: return bool(random() % 2);
        case 4: {
            Json object = Json::object();
            // The bound is drawn again before each pass, so the loop can stop early and adds at
            // most 3 entries. A repeated key overwrites the earlier one.
            for (unsigned i = 0; i < random() % 4; ++i)
                object[randomText(6)] = self(self, depth + 1);
            return object;
        }
        default: {
            Json array = Json::array();
            for (unsigned i = 0; i < random() % 4; ++i)
                array.push_back(self(self, depth + 1));
            return array;
        }
        }
    };
    for (int round = 0; round < 2000; ++round) {
        socketio::Packet packet;
        packet.type = random() % 2 ? socketio::PacketType::Event : socketio::PacketType::Ack;
        if (random() % 4 == 0)
            packet.nsp = "/n" + std::to_string(random() % 100);
        if (random() % 2)
            packet.ackId = std::int64_t(random() % 1000000);
        Json items = Json::array();
        // An event needs a text as its first item or decoding refuses it, as the eventWithoutName
        // row shows. An ack has no name and may keep an empty array.
        if (packet.type == socketio::PacketType::Event)
            items.push_back(randomText(10));
        for (unsigned i = 0; i < random() % 3; ++i)
            items.push_back(randomValue(randomValue, 0));
        packet.data = items;

        // The socket packet is encoded first and then wrapped as an engine message; decoding below
        // peels the layers in the opposite order.
        const auto frame = engineio::encode(engineio::PacketType::Message, socketio::encode(packet));
        const auto engine = engineio::decode(frame);
        ASSERT_TRUE(engine);
        const auto decoded = socketio::decode(engine->data);
        ASSERT_TRUE(decoded.packet) << frame;
        EXPECT_EQ(decoded.packet->type, packet.type);
        EXPECT_EQ(decoded.packet->nsp, packet.nsp);
        // Compares optionals, so an id that was never set must come back unset and not as 0.
        EXPECT_EQ(decoded.packet->ackId, packet.ackId);
        EXPECT_EQ(*decoded.packet->data, *packet.data) << frame;
    }
}

}  // namespace
}  // namespace velmora
