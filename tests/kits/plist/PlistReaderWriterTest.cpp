/*
 * Pins down how property-list text and Table values turn into each other, in both directions. One
 * large table is written, read back and compared, so values, types and key order must all survive.
 * Other cases hold the writer to exact bytes or to values it must refuse, and hold the reader to
 * texts that must load as known values or fail with a known piece of a reason. Several of those
 * reasons name a line number, which rests on the shared header being exactly three lines long.
 * Each test makes its own tables, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "kits/plist/List.h"
#include "kits/plist/Reader.h"
#include "kits/plist/Table.h"
#include "kits/plist/Writer.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace kits::plist;
using namespace std::chrono;

namespace {

// The UTF-8 byte-order mark. The writer is expected to put it before the header, while the reader
// must take a text with or without it. With nothing after it, the text counts as empty.
const std::string bom = "\xEF\xBB\xBF";
const std::string prologue = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                             "<plist version=\"1.0\">\n";

// Puts the body between the header and the closing plist tag without checking or escaping it, so a
// test can pass broken markup on purpose. Texts that must break off early are built from the
// prologue directly, because this would add the closing tag.
std::string document(const std::string& body) {
    return prologue + body + "\n</plist>\n";
}

// `levels` arrays, one inside the other, around `inner`.
std::string nestedArrays(int levels, const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<array>";
    // The inner text stands at the deepest point, so an element there is enclosed by exactly
    // `levels` arrays; with 0 levels only the inner text comes out.
    text += inner;
    for (int i = 0; i < levels; ++i)
        text += "</array>";
    return text;
}

// Adds the time of day to midnight of the given day, so leaving out the last three arguments gives
// midnight itself. Nothing here rejects a day that does not exist; callers pass real dates.
DateTime at(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

// A table with every kind of value and the awkward corners of each.
std::shared_ptr<Table> everyKind() {
    auto t = Table::create();
    t->set("money", -1500);
    // The two ends of the 32-bit range. The lower one has no positive counterpart in 32 bits, so
    // code that formats or parses the digits first and negates afterwards would stumble on it.
    t->set("intMax", std::numeric_limits<std::int32_t>::max());
    t->set("intMin", std::numeric_limits<std::int32_t>::min());
    t->set("zero", 0);
    t->set("speed", 1.25f);
    // 0.1 has no exact binary form, so the written digits must be enough for the reader to land on
    // the very same float.
    t->set("negativeReal", -0.1f);
    t->set("wholeReal", 3.0f); // written "3", must still read back as a real
    t->set("tinyReal", 1e-30f);
    // The smallest positive float. A conversion that flushes denormals to zero would lose it.
    t->set("denormal", std::numeric_limits<float>::denorm_min());
    t->set("hugeReal", std::numeric_limits<float>::max());
    t->set("infinity", -std::numeric_limits<float>::infinity());
    // A NaN is unequal to itself as a plain float, so comparing whole tables after a round trip
    // only works if table equality takes two NaNs as the same value.
    t->set("notANumber", std::numeric_limits<float>::quiet_NaN());
    t->set("on", true);
    t->set("off", false);
    t->set("when", at(2024, 3, 5, 10, 20, 30));
    // Before 1970, so its count of seconds from the epoch is negative. The next date lies past
    // 2038, where a signed 32-bit count of seconds would have overflowed.
    t->set("before2001", at(1950, 12, 31, 23, 59, 59));
    t->set("farFuture", at(2150, 1, 1));
    // Already contains the characters of an escape, so the writer must escape that ampersand too;
    // written as it stands it would read back as a bare "&". The "]]>" matters because XML does
    // not allow it unescaped in text.
    t->set("special", "Tom & Jerry <3> \"quoted\" 'single' ]]> &amp;");
    // Covers UTF-8 sequences of two, three and four bytes.
    t->set("unicode", "caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x93");
    // Blanks at both ends and inside must survive, so neither the writer nor the reader may trim
    // or reindent the text of a string.
    t->set("blanks", "  padded\tand\nnew line\r\n  ");
    // DEL, the private-use U+E000 and U+10FFFD look odd but are legal XML characters. They guard
    // against a writer that refuses more than it has to.
    t->set("allowed", "del\x7F private\xEE\x80\x80 last\xF4\x8F\xBF\xBD");
    t->set("", "empty key");
    t->set("key & <odd> \xC3\xA9", "");

    auto record = Table::create();
    record->set("key", "vehicle_0");
    record->set("price", 1200);
    // One list mixes a filled table, an empty list, an empty table, an integer, a text and a list,
    // because a list's items need not share a type. The filled table must stay first, since the
    // round-trip test reads its price at index 0.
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

    // Tables inside tables, to check that nesting works through dicts alone and not just through
    // lists.
    auto nested = Table::create();
    auto deeper = Table::create();
    deeper->set("level", 3);
    nested->set("deeper", deeper);
    t->set("nested", nested);
    return t;
}

TEST(PlistRoundTrip, KeepsEveryValueTypeAndKeyOrder) {
    auto original = everyKind();
    // The write is asserted rather than expected, because reading back the text of a failed write
    // would only bury the real reason under a second error.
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

// Compares the whole output as bytes, so indentation, line feeds, entry order and the short forms
// of empty containers are all fixed. Each level of nesting adds one tab, starting at one for the
// root's entries: a key in a dict inside the allCars array has three. The root dict and the plist
// tag are not indented.
TEST(PlistWriter, WritesBomHeaderAndAppleLayout) {
    Table t;
    t.set("money", -5);
    t.set("ratio", 0.5f);
    t.set("flag", true);
    t.set("off", false);
    t.set("when", at(2024, 3, 5, 10, 20, 30));
    // Each of the three markup characters must come out as a reference, with the blanks round the
    // ampersand kept.
    t.set("name", "a<b & c>d");
    auto cars = List::create();
    auto car = Table::create();
    car->set("key", "vehicle_0");
    cars->append(car);
    // An empty dict inside an array takes the self-closed form, as the empty array under "none"
    // does.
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
    // An empty root is also self-closed, yet the mark, the header and the closing plist tag still
    // surround it.
    EXPECT_EQ(Writer::write(Table()).text, bom + prologue + "<dict/>\n</plist>\n");
}

TEST(PlistWriter, RefusesTablesItCannotWriteFaithfully) {
    struct Case {
        const char* name;
        Value value;
        const char* reasonFragment;
    };
    // A table that is its own value would send a plain recursive writer round without end. The
    // shared pointer inside it also keeps it alive, so the test has to empty it when it is done.
    auto selfHolding = Table::create();
    selfHolding->set("self", selfHolding);
    // The text with NUL passes its length, 3, because a plain literal would be cut at the NUL. The
    // U+FFFF text is split in two literals so that the "b" is not taken as one more digit of the
    // hex escape. "caf\xC3" ends on a lead byte without its second byte, and \xED\xA0\x80 encodes
    // the surrogate U+D800.
    std::vector<Case> cases{
        {"text with NUL", Value(std::string("a\0b", 3)), "NUL"},
        {"date after 9999", Value(at(10000, 1, 1)), "years 0 to 9999"},
        {"table holding itself", Value(selfHolding), "contain itself"},
        {"text with broken UTF-8", Value("caf\xC3"), "not valid UTF-8"},
        {"text with a surrogate", Value("\xED\xA0\x80"), "not valid UTF-8"},
        {"text with a bell", Value("bell\x07"), "control character U+0007"},
        {"text with an escape", Value("\x1B[0m"), "control character U+001B"},
        {"text with U+0001", Value("\x01"), "control character U+0001"},
        {"text with U+001F", Value("unit\x1F"), "control character U+001F"},
        {"text with U+FFFE", Value("\xEF\xBF\xBE"), "noncharacter U+FFFE"},
        {"text with U+FFFF",
         Value("a\xEF\xBF\xBF"
               "b"),
         "noncharacter U+FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        // A good entry comes before the bad one, so the writer may already have produced output
        // when it meets the fault. The text must be empty all the same, or a caller could save
        // half a document.
        t.set("fine", 1);
        t.set("bad", c.value);
        WriteResult written = Writer::write(t);
        EXPECT_FALSE(written.ok());
        EXPECT_TRUE(written.text.empty());
        EXPECT_NE(written.error.find(c.reasonFragment), std::string::npos) << written.error;
        // The reason has to name the key at fault, or a user with a large table could not find the
        // value.
        EXPECT_NE(written.error.find("bad"), std::string::npos) << written.error;
    }
    selfHolding->clear(); // break the cycle so the test does not leak

    // Keys are held to the same character rules as texts. Here the value is fine and only the key
    // is at fault.
    Table badKey;
    badKey.set("bell\x07", 1);
    WriteResult written = Writer::write(badKey);
    EXPECT_FALSE(written.ok());
    EXPECT_NE(written.error.find("control character U+0007"), std::string::npos) << written.error;
}

// Tab, line feed and carriage return are the control characters XML keeps; a carriage return only
// survives the reader's line-end folding as a reference, so that is how it is written.
TEST(PlistWriter, KeepsTabsLineFeedsAndCarriageReturnsThroughARead) {
    Table t;
    // Both the key and the value carry carriage returns. In "a\tb\r\nc\rd\n" the two carriage
    // returns become "&#13;", while the tab and the line feeds stay as they are.
    t.set("lines\r\n", "a\tb\r\nc\rd\n");
    WriteResult written = Writer::write(t);
    ASSERT_TRUE(written.ok()) << written.error;
    EXPECT_NE(written.text.find("<key>lines&#13;\n</key>"), std::string::npos);
    EXPECT_NE(written.text.find("<string>a\tb&#13;\nc&#13;d\n</string>"), std::string::npos);
    ReadResult back = Reader::read(written.text);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(*back.table, t);
}

// Files written by other tools: no byte-order mark, comments, odd spacing, leading zeros.
TEST(PlistReader, ReadsHandWrittenFilesExactly) {
    // The opening comment contains an integer that would be refused if it were read as markup. The
    // values after it use spellings the writer does not produce here, such as a plus sign, an
    // exponent, CDATA and character references.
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
                 "  <key>commented</key> <integer>7<!-- seven --></integer>\n"
                 "  <key>selfClosed</key> <string/>\n"
                 "  <key>Levels</key> <dict><key>1</key><dict><key>3</key><dict>"
                 "<key>levelCost</key><string>300</string></dict></dict></dict>\n"
                 "</dict>");
    ReadResult r = Reader::read(text);
    ASSERT_TRUE(r.ok()) << r.error;
    const Table& t = *r.table;
    // Decimal despite the leading zero; parsed as octal it would be 8.
    EXPECT_EQ(t.getInteger("octalLooking"), 10);
    EXPECT_EQ(t.getInteger("plus"), 7);
    // Blanks and line feeds round the digits are dropped for an integer, whereas the text of a
    // string keeps them.
    EXPECT_EQ(t.getInteger("spaced"), -42);
    EXPECT_EQ(t.getReal("exponent"), 1000.0f);
    EXPECT_EQ(t.getReal("apple"), std::numeric_limits<float>::infinity());
    // The .75 is dropped, not rounded up: 30.75 seconds read as 30.
    EXPECT_EQ(t.getDate("fraction"), at(2024, 3, 5, 10, 20, 30));
    // Inside CDATA the tags and the bare ampersand are plain text.
    EXPECT_EQ(t.getText("cdata"), "<integer>5</integer> & more");
    // 65 and hexadecimal 42 are "A" and "B". The carriage return given as a reference must not be
    // folded into a line feed.
    EXPECT_EQ(t.getText("refs"), "AB\r\"'");
    EXPECT_EQ(t.getInteger("commented"), 7); // a comment is not part of the element's text
    EXPECT_EQ(t.getText("selfClosed"), "");
    // The number-like keys "1" and "3" are texts, so they are looked up as texts, and levelCost
    // stays the text "300" since its element is a string.
    EXPECT_EQ(t.getTable("Levels")->getTable("1")->getTable("3")->getText("levelCost"), "300");
    // Counts the root's own entries only; Levels is one of them and what it holds is not added.
    EXPECT_EQ(t.size(), 11u);

    // A dict standing alone, without the plist element around it, reads as well.
    ReadResult bare = Reader::read("<dict><key>a</key><true></true></dict>");
    ASSERT_TRUE(bare.ok()) << bare.error;
    EXPECT_EQ(bare.table->getBoolean("a"), true);
}

// A repeated key takes its last value but keeps its first place. From a=1, b=2, a=3 the table has
// two entries, a=3 and then b=2.
TEST(PlistReader, SkipsByteOrderMarkAndKeepsFirstPositionOfRepeatedKey) {
    ReadResult r =
        Reader::read(bom + document("<dict><key>a</key><integer>1</integer><key>b</key>"
                                    "<integer>2</integer><key>a</key><integer>3</integer></dict>"));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.table->size(), 2u);
    EXPECT_EQ(r.table->entries()[0].first, "a");
    EXPECT_EQ(r.table->getInteger("a"), 3);

    // The same in a dict large enough to be looked up through its index, with the repeat far down.
    std::string body = "<dict>";
    // Gives k0 to k39, so k3 sits at index 3. Its repeat changes the type from integer to text
    // without adding an entry, and "tail" becomes entry 40 of 41.
    for (int i = 0; i < 40; ++i)
        body += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
    body += "<key>k3</key><string>last</string><key>tail</key><true/></dict>";
    ReadResult large = Reader::read(document(body));
    ASSERT_TRUE(large.ok()) << large.error;
    ASSERT_EQ(large.table->size(), 41u);
    EXPECT_EQ(large.table->entries()[3].first, "k3");
    EXPECT_EQ(large.table->getText("k3"), "last");
    EXPECT_EQ(large.table->entries()[40].first, "tail");
    EXPECT_EQ(large.table->getInteger("k39"), 39);
}

// Containers are made with room for as many entries as the last one at their depth held; a run of
// very different sizes at one depth, and a repeated key whose first value was a container, must
// still read whole and in order.
TEST(PlistReader, ContainersOfChangingSizesAtOneDepthReadWhole) {
    Table expected;
    auto list = List::create();
    // Jumps from large to tiny to empty and back, so a size remembered from one container is wrong
    // for the next. Each round adds a table and a list as neighbours in "runs", at the same depth,
    // so the two kinds alternate as well.
    for (int size : {70, 1, 0, 5, 200, 2}) {
        auto table = Table::create();
        auto values = List::create();
        for (int i = 0; i < size; ++i) {
            table->set("k" + std::to_string(i), "v" + std::to_string(i));
            values->append(i);
        }
        list->append(table);
        list->append(values);
    }
    expected.set("runs", list);
    expected.set("repeated", "text after a dict");
    std::string text = Writer::write(expected).text;
    // The repeated key comes first with a dict, which its later string replaces in place.
    std::string repeatedDict =
        "<key>repeated</key>\n\t<dict>\n\t\t<key>x</key>\n\t\t<integer>1</integer>\n\t</dict>\n\t";
    // The text now holds repeated (a dict), runs, repeated (a string). The read must therefore put
    // "repeated" at index 0 although the table that was written had it last.
    text.insert(text.find("<key>runs</key>"), repeatedDict);

    ReadResult r = Reader::read(text);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.table->size(), 2u);
    EXPECT_EQ(r.table->entries()[0].first, "repeated");
    EXPECT_EQ(r.table->getText("repeated"), "text after a dict");
    // Compares all twelve containers in full, so an entry lost, doubled or left over from a
    // wrongly guessed size shows up.
    EXPECT_EQ(*r.table->getList("runs"), *list);
}

TEST(PlistReader, TablesOfAReadOutliveItAndChangeLikeAnyOther) {
    std::string body =
        "<dict><key>garage</key><dict><key>car</key><string>a rather long name of a car</string>"
        "<key>parts</key><array><integer>1</integer><dict/></array></dict></dict>";
    // Declared outside the block so that these two pointers are all the test keeps once the read's
    // result is destroyed.
    std::shared_ptr<Table> garage;
    std::shared_ptr<List> parts;
    {
        ReadResult r = Reader::read(document(body));
        ASSERT_TRUE(r.ok()) << r.error;
        garage = r.table->getTable("garage");
        parts = garage->getList("parts");
    } // the root and the rest of the read are gone; what is held stays whole
    ASSERT_TRUE(garage && parts);
    EXPECT_EQ(garage->getText("car"), "a rather long name of a car");

    // Growing them after the read, removing from them and replacing their values.
    for (int i = 0; i < 500; ++i) {
        // Far more entries than the read made room for, so both containers have to grow on their
        // own after the read is gone.
        garage->set("extra" + std::to_string(i), i);
        parts->append(Value("part " + std::to_string(i)));
    }
    EXPECT_TRUE(garage->remove("car"));
    // Replaces the garage's entry only. The list held in `parts` is a separate owner of the old
    // one and must keep its items.
    garage->set("parts", Value::newList());
    // Two entries from the read plus 500 make 502, and removing "car" leaves 501. Replacing
    // "parts" adds none.
    EXPECT_EQ(garage->size(), 501u);
    EXPECT_EQ(garage->getInteger("extra499"), 499);
    // Two items from the read plus 500. The first is still the integer 1, and the last, at index
    // 501, is "part 499".
    ASSERT_EQ(parts->size(), 502u);
    EXPECT_EQ(parts->getInteger(0), 1);
    EXPECT_EQ(parts->getText(501), "part 499");

    // Copies and moves of a table from a read, kept after the read's last table is gone.
    Table copied = *garage;
    Table moved = std::move(*garage);
    Table assigned;
    assigned = copied;
    garage.reset();
    parts.reset();
    EXPECT_EQ(copied, moved);
    EXPECT_EQ(assigned, moved);
    moved.set("more", true);
    // The 501 entries that were moved plus the new one.
    EXPECT_EQ(moved.size(), 502u);
    EXPECT_EQ(moved.getInteger("extra0"), 0);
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
    // Opened but never closed. The expected reason is the nesting and not the missing end, so the
    // reader must stop at the limit instead of working through all 100,000 levels first.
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
        {"truncated after a value", prologue + "<dict><key>a</key><string>x</string>",
         "ends before the document is complete"},
        {"mismatched end tag", withValue("<string>x</integer>"), "well-formed"},
        {"value without key", document("<dict><integer>1</integer></dict>"),
         "line 4: a <integer> in a dict has no key"},
        {"unknown element", withValue("<number>1</number>"),
         "line 6: <number> is not a property-list element"},
        {"root is an array", document("<array><integer>1</integer></array>"), "root element is an array"},
        {"root is a string", document("<string>x</string>"), "root element is a string"},
        {"integer not decimal", withValue("<integer>abc</integer>"),
         "line 6: integer \"abc\" is not a decimal"},
        {"integer in hexadecimal", withValue("<integer>0x10</integer>"), "not a decimal"},
        {"integer with fraction", withValue("<integer>1.5</integer>"), "not a decimal"},
        {"integer empty", withValue("<integer></integer>"), "not a decimal"},
        {"integer self-closed", withValue("<integer/>"), "integer \"\" is not a decimal"},
        {"integer above 32 bits", withValue("<integer>2147483648</integer>"), "outside the 32-bit range"},
        {"integer below 32 bits", withValue("<integer>-2147483649</integer>"), "outside the 32-bit range"},
        {"integer above 64 bits", withValue("<integer>99999999999999999999999</integer>"), "outside"},
        {"real not a number", withValue("<real>fast</real>"), "real \"fast\" is not a decimal"},
        {"real beyond float", withValue("<real>1e39</real>"), "outside the 32-bit float range"},
        {"real with trailing text", withValue("<real>1.5kg</real>"), "not a decimal"},
        {"date garbage", withValue("<date>yesterday</date>"), "YYYY-MM-DDTHH:MM:SSZ"},
        {"date without zone", withValue("<date>2024-03-05T10:20:30</date>"), "YYYY-MM-DDTHH:MM:SSZ"},
        {"date on no real day", withValue("<date>2023-02-29T00:00:00Z</date>"), "no real day"},
        {"element inside integer", withValue("<integer>1<b/></integer>"), "<b> is not a property-list"},
        {"element inside string", withValue("<string>a<true/></string>"), "<true> stands inside a text"},
        {"text inside true", withValue("<true>no</true>"), "the <true> element holds text"},
        {"key inside an array", withValue("<array><key>k</key></array>"), "<key> stands outside a dict"},
        {"text between dict entries", withValue("<string>x</string> loose"), "between the entries of a dict"},
        {"unclosed integer", prologue + "<dict><key>v</key><integer>12",
         "ends before the document is complete"},
        {"unclosed comment", prologue + "<!-- <dict/>", "ends before the document is complete"},
        {"unclosed CDATA", withValue("<string><![CDATA[x</string>"), "ends before the document is complete"},
        {"empty plist", document(""), "the plist holds no root element"},
        {"data element", withValue("<data>AAEC</data>"), "line 6: a <data> element"},
        {"data deep inside",
         document("<dict><key>Cars</key><dict><key>allCars</key><array><string>a</string>"
                  "<data>AAEC</data></array></dict></dict>"),
         "line 4: a <data> element"},
        {"nested too deeply", prologue + "<dict><key>a</key>" + tooDeep, "nested deeper than 256"},
        {"key without value", withValue("<string>x</string><key>lost</key>"),
         "last key of a dict has no value"},
        {"two keys in a row", document("<dict><key>a</key><key>b</key><string>x</string></dict>"),
         "followed by another key"},
        {"two root dicts", document("<dict/><dict/>"), "more than one root element"},
        {"text after the plist", document("<dict/>") + "garbage", "junk after document element"},
        {"second plist", document("<dict/>") + "<plist><dict/></plist>", "junk after document element"},
        {"truncated before the plist ends", prologue + "<dict><key>a</key><string>x</string></dict>",
         "ends before the document is complete"},
        {"broken UTF-8", withValue("<string>caf\xC3</string>"), "line 6: the text is not valid UTF-8"},
        {"overlong UTF-8", withValue("<string>\xC0\xAF</string>"), "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult r = Reader::read(c.text);
        EXPECT_FALSE(r.ok());
        // A failed read gives no table at all, so a caller cannot go on with the part that came
        // before the fault.
        EXPECT_EQ(r.table, nullptr);
        EXPECT_NE(r.error.find(c.reasonFragment), std::string::npos) << "reason was: " << r.error;
    }
}

TEST(PlistReader, ReadIntoFillsTheSharedTableOrLeavesItAlone) {
    auto state = Table::create();
    state->set("money", 1);
    state->set("keep", "me");
    // A second owner of the same table. Looking through it shows that the read fills the existing
    // object and that other holders see the change.
    std::shared_ptr<Table> heldElsewhere = state;

    std::string error;
    EXPECT_TRUE(Reader::readInto(document("<dict><key>fuel</key><integer>9</integer>"
                                          "<key>money</key><integer>-20</integer></dict>"),
                                 *state, &error))
        << error;
    // The read merges: "money" is replaced, "fuel" is added and "keep", which the text does not
    // mention, stays.
    EXPECT_EQ(heldElsewhere->getInteger("money"), -20);
    EXPECT_EQ(heldElsewhere->getInteger("fuel"), 9);
    EXPECT_EQ(heldElsewhere->entries()[0].first, "money"); // replaced where it stood
    EXPECT_EQ(heldElsewhere->getText("keep"), "me");

    // Must be a deep copy, so that a change made by the failing read could not show up in the
    // thing it is compared with.
    auto before = state->deepCopy();
    // The valid "money" comes before the faulty "fuel". A reader that stored entries as it went
    // would leave 5 where -20 stood.
    EXPECT_FALSE(Reader::readInto(document("<dict><key>money</key><integer>5</integer>"
                                           "<key>fuel</key><integer>x</integer></dict>"),
                                  *state, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(*state, *before); // a failed read changes nothing, not even the keys before the fault
}

// Comments, CDATA sections and document types end where XML says they end, so nothing can hide from
// the checks behind markup that one reading would end earlier than another. Each payload stands once
// plainly and once behind such markup; both texts must read alike, error and all.
TEST(PlistReader, MarkupEndsWhereXmlSaysSoNothingHidesBehindIt) {
    struct Case {
        const char* name;
        std::string payload;
        const char* reasonFragment; // empty when the text must read
    };
    // The date payload is used again by its index, 2, after the loop, so keep it in that place.
    std::vector<Case> cases{
        {"16,000 levels of nesting", nestedArrays(16000), "nested deeper than 256 levels"},
        {"a real beyond float", "<real>1e300</real>", "outside the 32-bit float range"},
        {"the last date of 9999", "<date>9999-12-31T23:59:59Z</date>", ""},
        {"an integer", "<integer>5</integer>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "<!-->" opens a comment that the next "-->" closes, so the decoy and the CDATA opener are
        // inside it. A scan that took "<!-->" for a whole comment would see the decoy as the value and
        // the payload as CDATA text.
        std::string plain = document("<dict><key>v</key>" + c.payload + "</dict>");
        // The comment after the payload holds "]]>", which would end the CDATA section for a scan
        // that had wrongly entered one. Such a scan would then find a well-formed document with
        // the decoy as its value.
        std::string hidden = document("<dict><key>v</key><!--> <string>decoy</string> <![CDATA[ -->" +
                                      c.payload + "<!-- ]]> --></dict>");
        ReadResult a = Reader::read(plain), b = Reader::read(hidden);
        // An empty fragment means success is expected, so the negated first character gives the
        // wanted result of ok().
        EXPECT_EQ(a.ok(), !*c.reasonFragment);
        EXPECT_EQ(b.ok(), a.ok());
        // The hidden text adds no line feeds, so even the line numbers in the two reasons must
        // agree.
        EXPECT_EQ(b.error, a.error);
        if (*c.reasonFragment) {
            EXPECT_NE(b.error.find(c.reasonFragment), std::string::npos) << b.error;
        } else if (a.ok() && b.ok()) {
            EXPECT_EQ(*b.table, *a.table);
        }
    }
    ReadResult date = Reader::read(document("<dict><key>v</key>" + cases[2].payload + "</dict>"));
    ASSERT_TRUE(date.ok()) << date.error;
    EXPECT_EQ(date.table->getDate("v"), at(9999, 12, 31, 23, 59, 59));

    // "<!-->" is not a whole comment: the dict after it is commented out, the one after "-->" is the root.
    ReadResult commented = Reader::read(document("<!--> <dict><key>hidden</key><string>x</string></dict> "
                                                 "--><dict><key>real</key><string>y</string></dict>"));
    ASSERT_TRUE(commented.ok()) << commented.error;
    EXPECT_EQ(commented.table->size(), 1u);
    EXPECT_EQ(commented.table->getText("real"), "y");

    // A quoted "]>" does not end the document type's internal subset...
    ReadResult quoted = Reader::read("<!DOCTYPE plist [<!ATTLIST plist note CDATA ']>'>]>"
                                     "<plist><dict><key>k</key><integer>1</integer></dict></plist>");
    ASSERT_TRUE(quoted.ok()) << quoted.error;
    EXPECT_EQ(quoted.table->getInteger("k"), 1);
    // ...and markup cannot stand inside a quoted text there, however deep it would nest.
    ReadResult smuggled =
        Reader::read("<!DOCTYPE plist [<!ATTLIST plist note CDATA ']><plist><dict><key>k</key>" +
                     nestedArrays(16000) + "</dict></plist>'>]><plist><dict/></plist>");
    EXPECT_FALSE(smuggled.ok());
    EXPECT_NE(smuggled.error.find("line 1: the text is not well-formed"), std::string::npos)
        << smuggled.error;
}

TEST(PlistReader, NestingStopsAt256LevelsOnReadAndWrite) {
    // The root dict is level 1.
    ReadResult deepest =
        Reader::read(document("<dict><key>a</key>" + nestedArrays(255, "<true/>") + "</dict>"));
    ASSERT_TRUE(deepest.ok()) << deepest.error;
    EXPECT_TRUE(Writer::write(*deepest.table).ok());

    ReadResult tooDeep =
        Reader::read(document("<dict><key>a</key>" + nestedArrays(256, "<true/>") + "</dict>"));
    EXPECT_FALSE(tooDeep.ok());
    EXPECT_NE(tooDeep.error.find("line 4: tables and lists are nested deeper than 256"), std::string::npos)
        << tooDeep.error;

    auto list = List::create();
    auto innermost = list;
    // Adds 255 lists to the first, which gives 256. With the table that holds them the depth is
    // 257, one more than the writer accepts.
    for (int i = 1; i < 256; ++i) {
        auto inner = List::create();
        innermost->append(inner);
        innermost = inner;
    }
    Table t;
    t.set("a", list);
    EXPECT_FALSE(Writer::write(t).ok());
}

// XML 1.0 allows no NUL, no control characters but tab, line feed and carriage return, no surrogates and
// neither U+FFFE nor U+FFFF, written out or as references; line ends are folded to line feeds.
TEST(PlistReader, KeepsXmlCharacterRules) {
    struct Case {
        const char* name;
        std::string body; // inside the root dict
        const char* reasonFragment;
    };
    using namespace std::string_literals;
    // The s suffix makes strings that keep what follows a NUL. Cut at the NUL, the keys a\0x and
    // a\0y would both read as "a" and quietly become one entry. Decimal 55296 is U+D800, the same
    // surrogate as in the hexadecimal case.
    std::vector<Case> refused{
        {"NUL in a string", "<key>k</key><string>a\0b</string>"s, "line 4: the text holds a NUL character"},
        {"NUL in a key", "<key>a\0x</key><integer>1</integer><key>a\0y</key><integer>2</integer>"s,
         "line 4: the text holds a NUL character"},
        {"NUL as a reference", "<key>k</key><string>&#0;</string>", "character reference"},
        {"high surrogate reference", "<key>k</key><string>&#xD800;</string>", "character reference"},
        {"low surrogate reference", "<key>k</key><string>&#xDFFF;</string>", "character reference"},
        {"decimal surrogate reference", "<key>k&#55296;</key><string/>", "character reference"},
        {"control reference", "<key>k</key><string>&#x1;</string>", "character reference"},
        {"U+FFFE reference", "<key>k</key><string>&#xFFFE;</string>", "character reference"},
        {"raw control character", "<key>k</key><string>bell\x07</string>",
         "line 4: the text holds a control"},
        {"raw control character in a key", "<key>\x1F</key><string/>", "holds a control character"},
        {"raw U+FFFF", "<key>k</key><string>\xEF\xBF\xBF</string>", "not well-formed"},
        {"raw surrogate", "<key>k</key><string>\xED\xA0\x80</string>", "line 4: the text is not valid UTF-8"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        ReadResult r = Reader::read(document("<dict>" + c.body + "</dict>"));
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.reasonFragment), std::string::npos) << "reason was: " << r.error;
    }

    ReadResult r =
        Reader::read(document("<dict><key>a\r\nb</key><string>one\r\ntwo\rthree&#13;&#xD;\n</string>"
                              "<key>refs</key><string>&#x9;&#xA;&#xE000;&#xFFFD;&#x10FFFF;</string>"
                              "</dict>"));
    ASSERT_TRUE(r.ok()) << r.error;
    // The raw \r\n and the raw \r each become one line feed, in the key as well. The two carriage
    // returns written as references stay, followed by the raw line feed.
    EXPECT_EQ(r.table->getText("a\nb"), "one\ntwo\nthree\r\r\n");
    // U+E000, U+FFFD and U+10FFFF sit at the edges of the ranges XML allows, so a check that is
    // off by one would refuse them.
    EXPECT_EQ(r.table->getText("refs"), "\t\n\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}

// Nothing outside the text is loaded and no entity of the document's own is expanded; an entity that
// is not one of XML's five is an error rather than a piece of text that silently vanishes.
TEST(PlistReader, RefusesEntitiesAndLoadsNothingFromOutside) {
    const std::string standardType = "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
    auto withType = [](const std::string& type, const std::string& value) {
        return "<?xml version=\"1.0\"?>" + type + "<plist><dict><key>k</key>" + value + "</dict></plist>";
    };
    std::string laughs = "<!DOCTYPE plist [<!ENTITY a \"hahahahahahahahahaha\">";
    // Each entity from b to j holds ten references to the one before it. Expanding &j; would need
    // ten to the ninth copies of the first text, so the declaration itself must be refused before
    // anything is expanded.
    for (char name = 'b'; name <= 'j'; ++name) {
        std::string previous(1, static_cast<char>(name - 1));
        laughs += "<!ENTITY " + std::string(1, name) + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += "&" + previous + ";";
        laughs += "\">";
    }
    laughs += "]>";
    struct Case {
        const char* name;
        std::string text;
        const char* reasonFragment;
    };
    // The two undeclared cases expect different reasons. When a document type points to an outside
    // file that was not read, XML does not oblige a parser to treat an unknown entity as an error,
    // so the text could otherwise load with a gap. Without a document type the same reference
    // breaks well-formedness.
    std::vector<Case> cases{
        {"internal entity", withType("<!DOCTYPE plist [<!ENTITY big \"AAAA\">]>", "<string>&big;</string>"),
         "line 1: the document type declares an entity"},
        {"external entity",
         withType("<!DOCTYPE plist [<!ENTITY f SYSTEM \"/etc/hostname\">]>", "<string>&f;</string>"),
         "declares an entity"},
        {"parameter entity",
         withType("<!DOCTYPE plist [<!ENTITY % p SYSTEM \"/etc/hostname\"> %p;]>", "<string/>"),
         "declares an entity"},
        {"expansion bomb", withType(laughs, "<string>&j;</string>"), "declares an entity"},
        {"undeclared entity under the standard type", withType(standardType, "<string>a&nbsp;b</string>"),
         "the entity &nbsp; is not defined"},
        {"undeclared entity without a type", withType("", "<string>a&nbsp;b</string>"), "undefined entity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult r = Reader::read(c.text);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.reasonFragment), std::string::npos) << "reason was: " << r.error;
    }
    // A document type naming an outside file is fine as long as nothing depends on reading it.
    ReadResult r =
        Reader::read(withType("<!DOCTYPE plist SYSTEM \"file:///etc/passwd\">", "<string>&amp;</string>"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.table->getText("k"), "&");
}

// Every real too small for a float reads as the nearest float with its sign, however small; every
// finite real too large is refused.
TEST(PlistReader, RealsThatUnderflowReadAsTheNearestFloat) {
    struct Case {
        const char* text;
        std::optional<float> expected; // none when refused
    };
    const float tiny = std::numeric_limits<float>::denorm_min();
    // 1e-45 is about 0.7 of the smallest float, 1.4e-45, so it rounds up to that and not down to
    // zero. 1e-400 and 1e400 lie outside double as well, and the exponents of twenty digits do not
    // fit a 64-bit integer. A zero with a large exponent is still zero and must not be refused.
    std::vector<Case> cases{
        {"1e-45", tiny},          {"-1e-45", -tiny},
        {"1e-50", 0.0f},          {"1e-400", 0.0f},
        {"-1e-400", -0.0f},       {"0.000001e-99999999999999999999", 0.0f},
        {"0e999999", 0.0f},       {"1.17549435e-38", std::numeric_limits<float>::min()},
        {"1e39", std::nullopt},   {"1e400", std::nullopt},
        {"-1e400", std::nullopt}, {"100000e99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReadResult r =
            Reader::read(document(std::string("<dict><key>r</key><real>") + c.text + "</real></dict>"));
        if (!c.expected) {
            EXPECT_FALSE(r.ok());
            EXPECT_NE(r.error.find("outside the 32-bit float range"), std::string::npos) << r.error;
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error;
        auto value = r.table->getReal("r");
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, *c.expected);
        // -0.0f and 0.0f compare equal, so the sign of a negative value that underflowed needs its
        // own check.
        EXPECT_EQ(std::signbit(*value), std::signbit(*c.expected));
    }
}

} // namespace
