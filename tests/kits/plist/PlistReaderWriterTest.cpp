#include <gtest/gtest.h>

#include "kits/plist/List.h"
#include "kits/plist/Reader.h"
#include "kits/plist/Table.h"
#include "kits/plist/Writer.h"

#include <chrono>
#include <limits>
#include <string>
#include <vector>

using namespace kits::plist;
using namespace std::chrono;

namespace {

const std::string bom = "\xEF\xBB\xBF";
const std::string prologue = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                             "<plist version=\"1.0\">\n";

std::string document(const std::string& body) {
    return prologue + body + "\n</plist>\n";
}

DateTime at(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

// A table with every kind of value and the awkward corners of each.
std::shared_ptr<Table> everyKind() {
    auto t = Table::create();
    t->set("money", -1500);
    t->set("intMax", std::numeric_limits<std::int32_t>::max());
    t->set("intMin", std::numeric_limits<std::int32_t>::min());
    t->set("zero", 0);
    t->set("speed", 1.25f);
    t->set("negativeReal", -0.1f);
    t->set("wholeReal", 3.0f); // written "3", must still read back as a real
    t->set("tinyReal", 1e-30f);
    t->set("denormal", std::numeric_limits<float>::denorm_min());
    t->set("hugeReal", std::numeric_limits<float>::max());
    t->set("infinity", -std::numeric_limits<float>::infinity());
    t->set("notANumber", std::numeric_limits<float>::quiet_NaN());
    t->set("on", true);
    t->set("off", false);
    t->set("when", at(2024, 3, 5, 10, 20, 30));
    t->set("before2001", at(1950, 12, 31, 23, 59, 59));
    t->set("farFuture", at(2150, 1, 1));
    t->set("special", "Tom & Jerry <3> \"quoted\" 'single' ]]> &amp;");
    t->set("unicode", "caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x93");
    t->set("blanks", "  padded\tand\nnew line\r\n  ");
    t->set("control", "bell\x07 escape\x1B");
    t->set("", "empty key");
    t->set("key & <odd> \xC3\xA9", "");

    auto record = Table::create();
    record->set("key", "vehicle_0");
    record->set("price", 1200);
    auto list = List::create();
    list->append(record);
    list->append(Value::newList());
    list->append(Value::newTable());
    list->append(-7);
    list->append("x");
    auto inner = List::create();
    inner->append(true);
    list->append(inner);
    t->set("allCars", list);
    t->set("emptyDict", Value::newTable());
    t->set("emptyArray", Value::newList());

    auto nested = Table::create();
    auto deeper = Table::create();
    deeper->set("level", 3);
    nested->set("deeper", deeper);
    t->set("nested", nested);
    return t;
}

TEST(PlistRoundTrip, KeepsEveryValueTypeAndKeyOrder) {
    auto original = everyKind();
    WriteResult written = Writer::write(*original);
    ASSERT_TRUE(written.ok()) << written.error;

    ReadResult back = Reader::read(written.text);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(*back.table, *original); // same keys, order, types and values
    // Writing what was read gives the same bytes, so repeated saves do not drift.
    EXPECT_EQ(Writer::write(*back.table).text, written.text);

    // Spot checks that name the values, for a readable failure.
    EXPECT_EQ(back.table->getInteger("money"), -1500);
    EXPECT_EQ(back.table->getInteger("intMin"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(back.table->getReal("wholeReal"), 3.0f);
    EXPECT_EQ(back.table->getReal("negativeReal"), -0.1f);
    EXPECT_EQ(back.table->getDate("farFuture"), at(2150, 1, 1));
    EXPECT_EQ(back.table->getText("special"), original->getText("special"));
    EXPECT_EQ(back.table->getText("blanks"), original->getText("blanks"));
    EXPECT_EQ(back.table->getList("allCars")->getTable(0)->getInteger("price"), 1200);
}

TEST(PlistWriter, WritesBomHeaderAndAppleLayout) {
    Table t;
    t.set("money", -5);
    t.set("ratio", 0.5f);
    t.set("flag", true);
    t.set("off", false);
    t.set("when", at(2024, 3, 5, 10, 20, 30));
    t.set("name", "a<b & c>d");
    auto cars = List::create();
    auto car = Table::create();
    car->set("key", "vehicle_0");
    cars->append(car);
    cars->append(Value::newTable());
    t.set("allCars", cars);
    t.set("none", Value::newList());

    WriteResult written = Writer::write(t);
    ASSERT_TRUE(written.ok()) << written.error;
    EXPECT_EQ(written.text, bom + prologue +
                                "<dict>\n"
                                "\t<key>money</key>\n"
                                "\t<integer>-5</integer>\n"
                                "\t<key>ratio</key>\n"
                                "\t<real>0.5</real>\n"
                                "\t<key>flag</key>\n"
                                "\t<true/>\n"
                                "\t<key>off</key>\n"
                                "\t<false/>\n"
                                "\t<key>when</key>\n"
                                "\t<date>2024-03-05T10:20:30Z</date>\n"
                                "\t<key>name</key>\n"
                                "\t<string>a&lt;b &amp; c&gt;d</string>\n"
                                "\t<key>allCars</key>\n"
                                "\t<array>\n"
                                "\t\t<dict>\n"
                                "\t\t\t<key>key</key>\n"
                                "\t\t\t<string>vehicle_0</string>\n"
                                "\t\t</dict>\n"
                                "\t\t<dict/>\n"
                                "\t</array>\n"
                                "\t<key>none</key>\n"
                                "\t<array/>\n"
                                "</dict>\n"
                                "</plist>\n");
    EXPECT_EQ(Writer::write(Table()).text, bom + prologue + "<dict/>\n</plist>\n");
}

TEST(PlistWriter, RefusesTablesItCannotWriteFaithfully) {
    struct Case {
        const char* name;
        Value value;
        const char* reasonFragment;
    };
    auto selfHolding = Table::create();
    selfHolding->set("self", selfHolding);
    std::vector<Case> cases{
        {"text with NUL", Value(std::string("a\0b", 3)), "NUL"},
        {"date after 9999", Value(at(10000, 1, 1)), "years 0 to 9999"},
        {"table holding itself", Value(selfHolding), "contain itself"},
        {"text with broken UTF-8", Value("caf\xC3"), "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.set("fine", 1);
        t.set("bad", c.value);
        WriteResult written = Writer::write(t);
        EXPECT_FALSE(written.ok());
        EXPECT_TRUE(written.text.empty());
        EXPECT_NE(written.error.find(c.reasonFragment), std::string::npos) << written.error;
        EXPECT_NE(written.error.find("bad"), std::string::npos) << written.error;
    }
    selfHolding->clear(); // break the cycle so the test does not leak
}

// Files written by other tools: no byte-order mark, comments, odd spacing, leading zeros.
TEST(PlistReader, ReadsHandWrittenFilesExactly) {
    std::string text =
        document("<!-- <integer>not a number</integer> -->\n"
                 "<dict>\n"
                 "  <key>octalLooking</key> <integer>010</integer>\n"
                 "  <key>plus</key> <integer>+7</integer>\n"
                 "  <key>spaced</key> <integer>\n  -42\n</integer>\n"
                 "  <key>exponent</key> <real>1e3</real>\n"
                 "  <key>apple</key> <real>+infinity</real>\n"
                 "  <key>fraction</key> <date>2024-03-05T10:20:30.75Z</date>\n"
                 "  <key>cdata</key> <string><![CDATA[<integer>5</integer> & more]]></string>\n"
                 "  <key>refs</key> <string>&#65;&#x42;&#13;&quot;&apos;</string>\n"
                 "  <key>selfClosed</key> <string/>\n"
                 "  <key>Levels</key> <dict><key>1</key><dict><key>3</key><dict>"
                 "<key>levelCost</key><string>300</string></dict></dict></dict>\n"
                 "</dict>");
    ReadResult r = Reader::read(text);
    ASSERT_TRUE(r.ok()) << r.error;
    const Table& t = *r.table;
    EXPECT_EQ(t.getInteger("octalLooking"), 10);
    EXPECT_EQ(t.getInteger("plus"), 7);
    EXPECT_EQ(t.getInteger("spaced"), -42);
    EXPECT_EQ(t.getReal("exponent"), 1000.0f);
    EXPECT_EQ(t.getReal("apple"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(t.getDate("fraction"), at(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(t.getText("cdata"), "<integer>5</integer> & more");
    EXPECT_EQ(t.getText("refs"), "AB\r\"'");
    EXPECT_EQ(t.getText("selfClosed"), "");
    EXPECT_EQ(t.getTable("Levels")->getTable("1")->getTable("3")->getText("levelCost"), "300");
    EXPECT_EQ(t.size(), 10u);
}

TEST(PlistReader, SkipsByteOrderMarkAndKeepsFirstPositionOfRepeatedKey) {
    ReadResult r =
        Reader::read(bom + document("<dict><key>a</key><integer>1</integer><key>b</key>"
                                    "<integer>2</integer><key>a</key><integer>3</integer></dict>"));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.table->size(), 2u);
    EXPECT_EQ(r.table->entries()[0].first, "a");
    EXPECT_EQ(r.table->getInteger("a"), 3);
}

TEST(PlistReader, AcceptsThe32BitIntegerLimits) {
    ReadResult r = Reader::read(document("<dict><key>min</key><integer>-2147483648</integer>"
                                         "<key>max</key><integer>2147483647</integer></dict>"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.table->getInteger("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(r.table->getInteger("max"), std::numeric_limits<std::int32_t>::max());
}

TEST(PlistReader, MalformedTextIsAnErrorWithAReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* reasonFragment;
    };
    auto withValue = [](const std::string& element) {
        return document("<dict>\n<key>v</key>\n" + element + "\n</dict>");
    };
    std::string tooDeep;
    for (int i = 0; i < 100000; ++i)
        tooDeep += "<array>";
    std::vector<Case> cases{
        {"empty", "", "empty"},
        {"blank", " \n\t ", "empty"},
        {"only a byte-order mark", bom, "empty"},
        {"garbage", "hello, world", "not an XML property list"},
        {"binary property list", std::string("bplist00\xD1\x01\x02", 11), "not an XML property list"},
        {"truncated inside a tag", prologue + "<dict><key>a</key><integer>1</int", "line 4"},
        {"truncated after a value", prologue + "<dict><key>a</key><string>x</string>", "well-formed"},
        {"mismatched end tag", withValue("<string>x</integer>"), "well-formed"},
        {"value without key", document("<dict><integer>1</integer></dict>"), "well-formed"},
        {"unknown element", withValue("<number>1</number>"), "well-formed"},
        {"root is an array", document("<array><integer>1</integer></array>"), "root element is an array"},
        {"root is a string", document("<string>x</string>"), "root element is a string"},
        {"integer not decimal", withValue("<integer>abc</integer>"),
         "line 6: integer \"abc\" is not a decimal"},
        {"integer in hexadecimal", withValue("<integer>0x10</integer>"), "not a decimal"},
        {"integer with fraction", withValue("<integer>1.5</integer>"), "not a decimal"},
        {"integer empty", withValue("<integer></integer>"), "not a decimal"},
        {"integer self-closed", withValue("<integer/>"), "empty"},
        {"integer above 32 bits", withValue("<integer>2147483648</integer>"), "outside the 32-bit range"},
        {"integer below 32 bits", withValue("<integer>-2147483649</integer>"), "outside the 32-bit range"},
        {"integer above 64 bits", withValue("<integer>99999999999999999999999</integer>"), "outside"},
        {"real not a number", withValue("<real>fast</real>"), "real \"fast\" is not a decimal"},
        {"real beyond float", withValue("<real>1e39</real>"), "outside the 32-bit float range"},
        {"real with trailing text", withValue("<real>1.5kg</real>"), "not a decimal"},
        {"date garbage", withValue("<date>yesterday</date>"), "YYYY-MM-DDTHH:MM:SSZ"},
        {"date without zone", withValue("<date>2024-03-05T10:20:30</date>"), "YYYY-MM-DDTHH:MM:SSZ"},
        {"date on no real day", withValue("<date>2023-02-29T00:00:00Z</date>"), "no real day"},
        {"markup inside integer", withValue("<integer>1<!-- x --></integer>"), "holds markup"},
        {"unclosed integer", prologue + "<dict><key>v</key><integer>12", "never closed"},
        {"unclosed comment", prologue + "<!-- <dict/>", "comment is never closed"},
        {"data element", withValue("<data>AAEC</data>"), "\"v\" is a data element"},
        {"data deep inside",
         document("<dict><key>Cars</key><dict><key>allCars</key><array><string>a</string>"
                  "<data>AAEC</data></array></dict></dict>"),
         "\"Cars/allCars[1]\""},
        {"nested too deeply", prologue + "<dict><key>a</key>" + tooDeep, "nested deeper than 256"},
        {"key without value", withValue("<string>x</string><key>lost</key>"),
         "last key of a dict has no value"},
        {"two keys in a row", document("<dict><key>a</key><key>b</key><string>x</string></dict>"),
         "followed by another key"},
        {"two root dicts", document("<dict/><dict/>"), "more than one root element"},
        {"text after the plist", document("<dict/>") + "garbage", "text after the root element"},
        {"second plist", document("<dict/>") + "<plist><dict/></plist>", "more after the root element"},
        {"truncated before the plist ends", prologue + "<dict><key>a</key><string>x</string></dict>",
         "ends before <plist> is closed"},
        {"broken UTF-8", withValue("<string>caf\xC3</string>"), "line 6: the text is not valid UTF-8"},
        {"overlong UTF-8", withValue("<string>\xC0\xAF</string>"), "not valid UTF-8"},
        {"entity declared in the document type",
         "<!DOCTYPE plist [<!ENTITY big \"AAAA\">]><plist version=\"1.0\"><dict><key>k</key>"
         "<string>&big;</string></dict></plist>",
         "well-formed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult r = Reader::read(c.text);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.table, nullptr);
        EXPECT_NE(r.error.find(c.reasonFragment), std::string::npos) << "reason was: " << r.error;
    }
}

TEST(PlistReader, ReadIntoFillsTheSharedTableOrLeavesItAlone) {
    auto state = Table::create();
    state->set("money", 1);
    state->set("keep", "me");
    std::shared_ptr<Table> heldElsewhere = state;

    std::string error;
    EXPECT_TRUE(Reader::readInto(document("<dict><key>fuel</key><integer>9</integer>"
                                          "<key>money</key><integer>-20</integer></dict>"),
                                 *state, &error))
        << error;
    EXPECT_EQ(heldElsewhere->getInteger("money"), -20);
    EXPECT_EQ(heldElsewhere->getInteger("fuel"), 9);
    EXPECT_EQ(heldElsewhere->entries()[0].first, "money"); // replaced where it stood
    EXPECT_EQ(heldElsewhere->getText("keep"), "me");

    auto before = state->deepCopy();
    EXPECT_FALSE(Reader::readInto(document("<dict><key>money</key><integer>5</integer>"
                                           "<key>fuel</key><integer>x</integer></dict>"),
                                  *state, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(*state, *before); // a failed read changes nothing, not even the keys before the fault
}

} // namespace
