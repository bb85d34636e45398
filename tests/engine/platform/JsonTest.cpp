/*
 * Checks how Json turns records into text and back, using small structs whose members are
 * registered with IP_JSON_FIELDS. Valid records make a round trip through write and read, while
 * bad text, wrong types, excessive nesting and out-of-range numbers must come back as a result
 * whose ok() is false and whose error names the problem. Parse and dump are also tried without a
 * record type, for member order and nesting depth.
 */
#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using engine::Json;

namespace json_test {

// Serves both as a record of its own and nested inside SaveSlot, directly and as a map value. The
// defaulted comparison lets tests check a whole record at once.
struct Reward {
    std::string kind;
    int amount = 0;
    bool operator==(const Reward&) const = default;
};
IP_JSON_FIELDS(Reward, kind, amount)

// Members deliberately out of alphabetical order: the written order must be this one.
struct SaveSlot {
    int version = 1;
    std::string player = "Guest";
    double seconds = 0;
    bool tutorialDone = false;
    std::vector<int> unlocked;
    Reward lastReward;
    std::map<std::string, Reward> chests;
    bool operator==(const SaveSlot&) const = default;
};
// Repeats the declaration order, which the exact text expected in the first test depends on; a new
// or moved member has to be changed in all three places.
IP_JSON_FIELDS(SaveSlot, version, player, seconds, tutorialDone, unlocked, lastReward, chests)

} // namespace json_test

using json_test::Reward;
using json_test::SaveSlot;

TEST(PlatformJson, RecordsAreWrittenWithTheirMembersInDeclarationOrder) {
    SaveSlot slot;
    slot.version = 3;
    slot.player = "Ann \"Iron\" Lee";
    slot.seconds = 12.5;
    slot.tutorialDone = true;
    slot.unlocked = {1, 2};
    slot.lastReward = {"coins", 50};
    slot.chests = {{"gold", {"gems", 2}}};

    EXPECT_EQ(Json::write(slot),
              R"({"version":3,"player":"Ann \"Iron\" Lee","seconds":12.5,"tutorialDone":true,)"
              R"("unlocked":[1,2],"lastReward":{"kind":"coins","amount":50},)"
              R"("chests":{"gold":{"kind":"gems","amount":2}}})");
    // The second argument is the indent width; without it the output is a single line.
    EXPECT_EQ(Json::write(Reward{"xp", 7}, 2), "{\n  \"kind\": \"xp\",\n  \"amount\": 7\n}");

    auto back = Json::read<SaveSlot>(Json::write(slot));
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(*back, slot);

    // A document read as a plain value keeps its member order too.
    auto doc = Json::parse(R"({"z":1,"a":{"y":2,"b":3},"m":[]})");
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(Json::dump(*doc), R"({"z":1,"a":{"y":2,"b":3},"m":[]})");
}

TEST(PlatformJson, ReadingSkipsUnknownMembersAndKeepsDefaultsForMissingOnes) {
    // Covers an unknown member with nested content, members in another order than the record's,
    // and a null.
    auto slot = Json::read<SaveSlot>(R"({
        "addedInALaterVersion": {"deep": [1, {"x": null}]},
        "player": "Bo",
        "unlocked": [4],
        "lastReward": {"amount": 9, "rarity": "epic"},
        "seconds": null
    })");
    ASSERT_TRUE(slot.ok()) << slot.error;
    EXPECT_EQ(slot->player, "Bo");
    EXPECT_EQ(slot->unlocked, std::vector<int>{4});
    // Defaults also apply inside nested records: the absent kind stays empty, and the unknown
    // rarity is skipped.
    EXPECT_EQ(slot->lastReward, (Reward{"", 9}));
    EXPECT_EQ(slot->version, 1) << "a missing member keeps the record's default";
    EXPECT_EQ(slot->seconds, 0) << "a null member keeps the record's default";
    EXPECT_TRUE(slot->chests.empty());
}

TEST(PlatformJson, InputThatDoesNotFitTheRecordIsAnErrorNotAnException) {
    struct Case {
        const char* text;
        const char* errorFragment;
    };
    // Errors inside a nested record carry the path to the member, outermost first. The last case
    // is a complete object followed by extra text, which must fail rather than be read up to the
    // closing brace.
    const Case cases[] = {
        {R"({"version": "three"})", "member \"version\""},
        {R"({"lastReward": {"amount": "lots"}})", "member \"lastReward\": member \"amount\""},
        {R"({"unlocked": {"a": 1}})", "member \"unlocked\""},
        {R"([1, 2, 3])", "SaveSlot must be read from a JSON object"},
        {R"({"version": 3,)", "parse error"},
        {"", "parse error"},
        {R"({"player": "Ann"} trailing)", "parse error"},
    };
    for (const auto& c : cases) {
        auto slot = Json::read<SaveSlot>(c.text);
        EXPECT_FALSE(slot.ok()) << c.text;
        EXPECT_NE(slot.error.find(c.errorFragment), std::string::npos) << c.text << " -> " << slot.error;
    }
}

TEST(PlatformJson, TextsThatAreNotValidUtf8AreWrittenWithoutThrowing) {
    // The space after \xfe ends the hex escape; a letter b directly after it would be read as
    // another hex digit.
    Reward odd{std::string("bad \xff\xfe bytes"), 1};
    std::string written;
    ASSERT_NO_THROW(written = Json::write(odd));
    auto back = Json::read<Reward>(written);
    ASSERT_TRUE(back.ok()) << back.error;
    // EF BF BD is U+FFFD in UTF-8, so the two bad bytes grow to six and the 12-byte text reads
    // back as 16 bytes.
    EXPECT_EQ(back->kind, "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes") << "each bad byte becomes U+FFFD";
}

// Hostile nesting is refused before any recursive walk can see it; brackets inside strings do not count,
// and the deepest nesting allowed still reads.
TEST(PlatformJson, NestingDeeperThanTheLimitIsAnErrorNotACrash) {
    // Repeats the opening text, then the closing text: depth 3 with brackets gives [[[]]].
    auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += open;
        for (int i = 0; i < depth; ++i)
            s += close;
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        bool refused;
    };
    // The object case leaves its innermost member without a value and the unclosed arrays never
    // end, yet both must report the nesting, so depth has to be noticed before those syntax
    // errors. In the string case the real depth is 1, and the escaped quote must not be taken for
    // the end of the string.
    const std::vector<Case> cases = {
        {"arrays far too deep in a save's first level",
         R"({"data":{"levelModel":[{"levelTitle":)" + nested(120000, "[", "]") + "}]}}", true},
        {"objects one past the limit", nested(Json::kMaxDepth + 1, "{\"a\":", "}"), true},
        {"unclosed arrays", std::string(200000, '['), true},
        {"arrays at the limit", nested(Json::kMaxDepth, "[", "]"), false},
        {"brackets inside a string", "[\"" + std::string(100000, '[') + "\\\"" + "\"]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = Json::parse(c.text);
        EXPECT_EQ(parsed.ok(), !c.refused) << parsed.error;
        if (c.refused) {
            // The number is spelled out here while the cases use Json::kMaxDepth, so a different
            // limit in the message means changing this text too.
            EXPECT_NE(parsed.error.find("nested deeper than 256 levels"), std::string::npos) << parsed.error;
        }
        // The refused texts fail here as well, and the two that parse are arrays at the top level,
        // not the object a SaveSlot needs.
        auto record = Json::read<SaveSlot>(c.text);
        EXPECT_FALSE(record.ok()) << "none of these is a save slot";
    }
}

namespace json_test {
// Has a float member because SaveSlot's only floating-point member is a double, which holds 1e300
// without trouble.
struct Tuning {
    float grip = 0;
};
IP_JSON_FIELDS(Tuning, grip)
} // namespace json_test

// A number the member cannot hold is refused instead of wrapping or turning infinite (which would be
// written back as null and lost on the next read).
TEST(PlatformJson, NumbersOutOfTheMembersRangeAreErrors) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The first three values probe the edges of a 32-bit int: 2147483647 fits, and one step past
    // either end does not. The others go beyond it as the largest unsigned 64-bit value, as a
    // number with an exponent, and inside a nested record.
    const Case cases[] = {
        {R"({"version": 2147483647, "seconds": 1e300})", true}, // seconds is a double
        {R"({"version": 2147483648})", false},
        {R"({"version": -2147483649})", false},
        {R"({"version": 18446744073709551615})", false},
        {R"({"version": 1e10})", false},
        {R"({"lastReward": {"amount": -1e19}})", false},
    };
    for (const auto& c : cases) {
        auto slot = Json::read<SaveSlot>(c.text);
        EXPECT_EQ(slot.ok(), c.ok) << c.text << " -> " << slot.error;
        if (!c.ok) {
            EXPECT_NE(slot.error.find("is out of range"), std::string::npos) << slot.error;
        }
    }
    // The largest float is about 3.4028e38, so 3.4e38 just fits; -1e39 below checks the negative
    // side.
    EXPECT_TRUE(Json::read<json_test::Tuning>(R"({"grip": 3.4e38})").ok());
    EXPECT_FALSE(Json::read<json_test::Tuning>(R"({"grip": 1e300})").ok()) << "a float cannot hold it";
    EXPECT_FALSE(Json::read<json_test::Tuning>(R"({"grip": -1e39})").ok());
}
