#include <gtest/gtest.h>

#include "kits/plist/List.h"
#include "kits/plist/Table.h"
#include "kits/plist/Value.h"

#include <chrono>
#include <limits>
#include <string>
#include <vector>

using namespace kits::plist;

namespace {

std::vector<std::string> keysOf(const Table& table) {
    std::vector<std::string> keys;
    for (const auto& entry : table)
        keys.push_back(entry.first);
    return keys;
}

TEST(PlistTable, KeepsInsertionOrderAndReplacesInPlace) {
    Table table;
    table.set("money", 100);
    table.set("fuel", 5);
    table.set("equippedCar", "vehicle_0");
    table.set("money", 250); // replacing must not move the key to the end
    EXPECT_EQ(keysOf(table), (std::vector<std::string>{"money", "fuel", "equippedCar"}));
    EXPECT_EQ(table.getInteger("money"), 250);

    table.set("fuel", "now a text"); // a replacement may change the type
    EXPECT_EQ(table.getText("fuel"), "now a text");
    EXPECT_EQ(table.getInteger("fuel"), std::nullopt);

    EXPECT_TRUE(table.remove("money"));
    EXPECT_FALSE(table.remove("money"));
    table.set("money", 1);
    EXPECT_EQ(keysOf(table), (std::vector<std::string>{"fuel", "equippedCar", "money"}));
}

TEST(PlistTable, KeysAreExactAndCaseSensitive) {
    Table table;
    table.set("Money", 1);
    EXPECT_FALSE(table.contains("money"));
    EXPECT_FALSE(table.contains("Money "));
    EXPECT_TRUE(table.contains("Money"));
    EXPECT_EQ(table.get("money"), std::nullopt);
}

// Every typed getter answers only for its own type, and none (never a crash) otherwise.
TEST(PlistTable, TypedGettersAnswerNoneForOtherTypesAndAbsentKeys) {
    Table table;
    table.set("text", "7");
    table.set("integer", 7);
    table.set("real", 7.0f);
    table.set("boolean", true);
    table.set("date", DateTime(std::chrono::seconds(0)));
    table.set("list", Value::newList());
    table.set("table", Value::newTable());

    // The entries were set in the order of the getters below: entry i must answer getter i only.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string& key = table.entries()[i].first;
        SCOPED_TRACE(key);
        std::vector<bool> answered{table.getText(key).has_value(), table.getInteger(key).has_value(),
                                   table.getReal(key).has_value(), table.getBoolean(key).has_value(),
                                   table.getDate(key).has_value(), table.getList(key) != nullptr,
                                   table.getTable(key) != nullptr};
        std::vector<bool> expected(answered.size(), false);
        expected[i] = true;
        EXPECT_EQ(answered, expected);
    }
    EXPECT_EQ(table.getInteger("text"), std::nullopt); // no conversion of "7"
    EXPECT_EQ(table.getReal("integer"), std::nullopt); // no widening either
    EXPECT_EQ(table.getInteger("missing"), std::nullopt);
    EXPECT_EQ(table.getTable("missing"), nullptr);
    EXPECT_EQ(table.find("missing"), nullptr);

    List list;
    list.append(3);
    EXPECT_EQ(list.getInteger(0), 3);
    EXPECT_EQ(list.getText(0), std::nullopt);
    EXPECT_EQ(list.getInteger(1), std::nullopt);
    EXPECT_EQ(list.getTable(5), nullptr);
    EXPECT_FALSE(list.set(1, 4));
    EXPECT_FALSE(list.removeAt(1));
    EXPECT_TRUE(list.insert(1, 4));
    EXPECT_FALSE(list.insert(3, 5));
    EXPECT_EQ(list.getInteger(1), 4);
}

// The game keeps one state table that several components hold and change in place.
TEST(PlistTable, ContainersAreSharedBetweenCopiesUntilDeepCopied) {
    auto state = Table::create();
    state->set("isBought", Value::newTable());
    state->set("unlocked", Value::newList());

    std::shared_ptr<Table> heldByGameState = state; // a second holder of the same table
    heldByGameState->set("money", 500);
    EXPECT_EQ(state->getInteger("money"), 500);

    // A nested table fetched by key is the one inside the state, not a copy.
    state->getTable("isBought")->set("vehicle_2", "vehicle_2");
    EXPECT_TRUE(heldByGameState->getTable("isBought")->contains("vehicle_2"));

    // Changing a value in place through find().
    *state->find("money") = state->getInteger("money").value() - 120;
    EXPECT_EQ(heldByGameState->getInteger("money"), 380);

    // A copied Value shares its list.
    Value listValue = *state->get("unlocked");
    listValue.asList()->append("1-1");
    EXPECT_EQ(state->getList("unlocked")->getText(0), "1-1");

    auto snapshot = state->deepCopy();
    EXPECT_EQ(*snapshot, *state);
    state->getTable("isBought")->set("robot_1", "robot_1");
    state->getList("unlocked")->append("1-2");
    EXPECT_FALSE(snapshot->getTable("isBought")->contains("robot_1"));
    EXPECT_EQ(snapshot->getList("unlocked")->size(), 1u);
    EXPECT_NE(*snapshot, *state);
}

TEST(PlistTable, EqualityComparesTypesValuesAndOrder) {
    Table a, b;
    a.set("x", 1);
    a.set("y", 2);
    b.set("y", 2);
    b.set("x", 1);
    EXPECT_NE(a, b); // same entries, other order

    EXPECT_NE(Value(1), Value(1.0f));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_NE(Value(true), Value(1));
    EXPECT_EQ(Value(std::numeric_limits<float>::quiet_NaN()), Value(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(Value(Table::create()), Value(Table::create())); // two empty tables are equal
    EXPECT_TRUE(Value(std::shared_ptr<Table>()).isTable());    // a null handle holds a new empty table
}

TEST(PlistTable, DescribeGivesShortReadableForms) {
    auto nested = Table::create();
    nested->set("a", 1);
    nested->set("b", 2);
    EXPECT_EQ(Value("vehicle_0").describe(), "vehicle_0");
    EXPECT_EQ(Value(-12).describe(), "-12");
    EXPECT_EQ(Value(0.5f).describe(), "0.5");
    EXPECT_EQ(Value(false).describe(), "false");
    EXPECT_EQ(Value(DateTime(std::chrono::seconds(86400 + 3661))).describe(), "1970-01-02T01:01:01Z");
    EXPECT_EQ(Value(nested).describe(), "dict(2)");
    EXPECT_EQ(Value::newList().describe(), "array(0)");
}

// A large table (a state file of many records) keeps its order and finds every key after sets,
// replacements, removals from the front and the middle, copies and clearing.
TEST(PlistTable, LargeTablesStayOrderedAndFindEveryKey) {
    constexpr int count = 20000;
    auto key = [](int i) { return "record_" + std::to_string(i); };
    Table table;
    for (int i = 0; i < count; ++i)
        table.set(key(i), i);
    table.set(key(7), -7); // replaced where it stands
    ASSERT_EQ(table.size(), std::size_t{count});
    EXPECT_EQ(table.entries()[7].first, key(7));
    EXPECT_EQ(table.getInteger(key(7)), -7);

    EXPECT_TRUE(table.remove(key(0)));
    EXPECT_TRUE(table.remove(key(count / 2)));
    EXPECT_FALSE(table.remove(key(count / 2)));
    table.set(key(0), 0); // back in, now at the end
    EXPECT_EQ(table.entries().back().first, key(0));

    Table copied = table;
    auto deep = table.deepCopy();
    table.clear();
    EXPECT_FALSE(table.contains(key(1)));
    table.set("only", 1);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.getInteger("only"), 1);

    for (const Table* t : {&copied, deep.get()}) {
        ASSERT_EQ(t->size(), std::size_t{count - 1});
        for (int i = 1; i < count; ++i) {
            if (i == count / 2) continue;
            ASSERT_EQ(t->getInteger(key(i)), i == 7 ? -7 : i) << key(i);
        }
        EXPECT_FALSE(t->contains(key(count / 2)));
        EXPECT_FALSE(t->contains("only"));
        EXPECT_EQ(t->getInteger(key(0)), 0);
        // Every entry's key leads back to that entry.
        for (const auto& [k, v] : *t)
            ASSERT_EQ(t->find(k), &v) << k;
    }
}

} // namespace
