// The one reading of figures from the server: what each kind of figure can mean, read from any JSON value in
// each form the records hand it over, and the dash for one that cannot mean anything.
#include "server/serverfigures.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <limits>

using namespace velmora;
using figures::Figure;
using figures::Kind;

namespace {

using Json = nlohmann::ordered_json;

// A null pointer marks an absent key, so the table can tell it apart from the row whose JSON text
// is the word null.
constexpr const char* kMissing = nullptr;

// The rows fill this by position, so the order of the four figures matters. `sent` comes last with
// a default, and only the rows for null and for a missing key have to spell it out.
struct ValueCase {
    const char* name;
    const char* json;  // the value as the server writes it; kMissing: the key is left out
    std::optional<double> count, points, percent, minutes;  // the known figure of each kind; none: unknown
    // Unknown and not sent are different results: the text "lots" was sent but has no known
    // figure, while null and a missing key count as not sent at all.
    bool sent = true;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of ValueCase. Without it a failing row would be shown as raw bytes instead of by its name.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

// A value can be known to one kind and unknown to another. 2.5 is kept for percent and minutes but
// refused for count and points, which need whole numbers. 120.0 is whole, so count takes it, yet
// it lies above the 100 that percent allows. 1e10 fits points alone.
const ValueCase valueCases[] = {
    {"number", "60", 60, 60, 60, 60},
    {"zero", "0", 0, 0, 0, 0},
    {"fraction where a whole number is meant", "2.5", std::nullopt, std::nullopt, 2.5, 2.5},
    {"whole number written with a point", "120.0", 120, 120, std::nullopt, 120},
    {"NaN as text", R"("NaN")", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"numeric text", R"("60")", 60, 60, 60, 60},
    {"numeric text with spaces", R"(" 60 ")", 60, 60, 60, 60},
    {"fraction as text", R"("2.5")", std::nullopt, std::nullopt, 2.5, 2.5},
    {"negative text", R"("-3")", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"negative number", "-3", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"2^64", "18446744073709551616", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"2^64 as text", R"("18446744073709551616")", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"largest 64-bit number", "9223372036854775807", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"1e308", "1e308", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"past each range but points", "1e10", std::nullopt, 1e10, std::nullopt, std::nullopt},
    {"words", R"("lots")", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"empty text", R"("")", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"true", "true", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"object", R"({"value": 60})", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"list", "[60]", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"null", "null", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
    {"missing", kMissing, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
};

class FigureReading : public testing::TestWithParam<ValueCase> {
protected:
    // The value inside a record, read back out of it as each reader of records hands it over.
    static Json jsonValue(const ValueCase& c)
    {
        // The row's text is spliced in unquoted, so 60 arrives as a JSON number and "60", with its
        // own quotes, as a JSON string.
        const Json record = Json::parse(c.json ? std::string(R"({"figure": )") + c.json + "}" : std::string("{}"));
        // The default is a null value, so an absent key and an explicit null look the same to the
        // reader here.
        return record.value("figure", Json());
    }
    static QVariant variantValue(const ValueCase& c)
    {
        // The same record text goes through Qt's parser, which hands numbers and null over in its
        // own types.
        const QByteArray record = c.json ? QByteArray(R"({"figure": )") + c.json + "}" : QByteArray("{}");
        // On this path an absent key gives an invalid QVariant and a JSON null gives a valid one
        // holding nullptr. Both must be read as not sent.
        return QJsonDocument::fromJson(record).toVariant().toMap().value(QStringLiteral("figure"));
    }
};

TEST_P(FigureReading, EachKindKnowsTheValueOrCallsItUnknown)
{
    const ValueCase& c = GetParam();
    // Pairs each kind with its column of the row, so a new column in ValueCase is tested only once
    // it is added here too.
    const std::pair<Kind, std::optional<double>> kinds[] = {
        {Kind::count, c.count}, {Kind::points, c.points}, {Kind::percent, c.percent}, {Kind::minutes, c.minutes}};
    for (const auto& [kind, expected] : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        // Both readings are held to one expectation, so the two JSON libraries cannot come to
        // differ on a value unnoticed.
        for (const Figure& figure : {figures::read(kind, jsonValue(c)), figures::read(kind, variantValue(c))}) {
            EXPECT_EQ(figure.value(), expected);
            EXPECT_EQ(figure.sent(), c.sent);
            // The whole part is cut off, not rounded: 2.5 minutes is shown as "2". The cast runs
            // only for a known figure, and the largest in the table, 1e10, fits a qint64.
            EXPECT_EQ(figures::wholeText(figure.whole()), expected ? QString::number(qint64(*expected)) : "—");
        }
    }
}

// Test names may hold only letters, digits and underscores, so "2^64 as text" becomes
// "2_64_as_text". Two row names that differ only in other characters would collide, and GoogleTest
// refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Values, FigureReading, testing::ValuesIn(valueCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    // The cast above matters for bytes beyond ASCII: a negative char passed to isalnum is
    // undefined behaviour.
    return name;
});

}  // namespace

// Pins the edges of each range from both sides: percent keeps 100 and refuses 100.5, and minutes
// keeps 52596000 and refuses 52596001. Count refuses 9.2e18 although that still fits a signed
// 64-bit integer.
TEST(ServerFigures, EachKindKeepsWhatItCanMeanAndNothingElse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        Kind kind;
        double value;
        bool kept;
    } cases[] = {
        {Kind::percent, 0, true},          {Kind::percent, 46.5, true},      {Kind::percent, 100, true},
        {Kind::percent, 100.5, false},     {Kind::percent, -0.5, false},     {Kind::percent, 1e308, false},
        {Kind::count, 0, true},            {Kind::count, 60, true},          {Kind::count, -3, false},
        {Kind::count, 1e308, false},       {Kind::count, 9.2e18, false},
        {Kind::points, 1200, true},        {Kind::points, 1e12, true},       {Kind::points, 1e13, false},
        {Kind::points, -1, false},         {Kind::points, 1e308, false},     {Kind::points, -1e308, false},
        {Kind::minutes, 125, true},        {Kind::minutes, 52596000, true},  {Kind::minutes, 52596001, false},
        {Kind::minutes, 1e308, false},     {Kind::minutes, -5, false},
        {Kind::seconds, 360000, true},     {Kind::seconds, 3.2e9, false},
        {Kind::percent, nan, false},       {Kind::points, infinity, false},  {Kind::minutes, -infinity, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", value " << c.value);
        EXPECT_EQ(figures::checked(c.kind, c.value).has_value(), c.kept);
        // Reading a QVariant must agree with the bare range check. A QVariant can also carry NaN
        // and infinity, which JSON numbers cannot express.
        EXPECT_EQ(figures::read(c.kind, QVariant(c.value)).value().has_value(), c.kept);
    }
}

// A default Figure means nothing was sent, while Figure::unknown() means something was sent that
// the kind cannot hold. An absent text, an invalid QVariant and a QVariant holding nullptr all
// belong to the first.
TEST(ServerFigures, TextFromGraphQLAndQtNumbersReadAlike)
{
    EXPECT_EQ(figures::readText(Kind::count, QStringLiteral("60")).whole(), 60);
    EXPECT_EQ(figures::readText(Kind::count, QStringLiteral("-3")), Figure::unknown());
    EXPECT_EQ(figures::readText(Kind::count, QStringLiteral("9223372036854775807")), Figure::unknown());
    EXPECT_EQ(figures::readText(Kind::count, std::nullopt), Figure());
    EXPECT_EQ(figures::read(Kind::count, QVariant(qint64(60))).whole(), 60);
    EXPECT_EQ(figures::read(Kind::count, QVariant(std::numeric_limits<quint64>::max())), Figure::unknown());
    // Cut down to 125, where rounding would give 126.
    EXPECT_EQ(figures::read(Kind::minutes, QVariant(125.9)).whole(), 125);
    EXPECT_EQ(figures::read(Kind::count, QVariant()), Figure());
    EXPECT_EQ(figures::read(Kind::count, QVariant::fromValue(nullptr)), Figure());

    EXPECT_EQ(figures::wholeText(1200), QStringLiteral("1200"));
    EXPECT_EQ(figures::wholeText(std::nullopt), QStringLiteral("—"));
    // 125 minutes are 2 times 60 plus 5.
    EXPECT_EQ(figures::minutesText(125), QStringLiteral("2H 5m"));
    EXPECT_EQ(figures::minutesText(figures::read(Kind::minutes, Json(1e308)).whole()), QStringLiteral("—"));
}
