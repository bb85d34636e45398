/*
 * Packs small archives, unpacks them with ZipExtractor and compares the report, the files on disk
 * and the log. Two kinds of trouble are kept apart: a bad entry is skipped with a warning and the
 * report stays ok, while an archive that cannot be read fails as a whole and leaves nothing
 * behind. The fixture supplies the archive path, the target folder and an outside folder at which
 * escaping entries aim.
 */
#include "kits/zip/ZipExtractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "tests/support/ZipFixture.h"

namespace fs = std::filesystem;
using kits::zip::ExtractLimits;
using kits::zip::ExtractReport;
using kits::zip::ZipExtractor;
using test_support::writeZip;
using test_support::ZipEntry;

namespace {

// Every file or link below a folder, as relative paths.
std::set<std::string> everythingIn(const fs::path& folder) {
    std::set<std::string> out;
    // A run that writes nothing may leave no folder, and the iterator below would throw on a
    // missing one.
    if (!fs::exists(folder)) return out;
    // is_directory follows links, so a link to a folder needs the extra symlink test to be listed.
    // The iterator does not descend into such links by default.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (!e.is_directory() || e.is_symlink()) out.insert(fs::relative(e.path(), folder).string());
    return out;
}

// tmp comes first because members are initialised in order and the paths below are built from it.
// Only the outside folder is created here; target does not exist until a test or the extractor
// makes it.
struct ZipExtractorTest : ::testing::Test {
    engine::testing::TempDir tmp;
    fs::path target = tmp.path() / "unpacked";
    fs::path outside = tmp.path() / "outside";
    fs::path archive = tmp.path() / "promo.zip";
    engine::LogCapture log;
    void SetUp() override { fs::create_directories(outside); }
};

} // namespace

// Each hostile entry is skipped with a warning that names it and says why; the good entries around them are
// unpacked, and nothing lands outside the folder.
TEST_F(ZipExtractorTest, HostileEntriesAreSkippedAndTheGoodOnesAroundThemUnpacked) {
    // libzip can be built without bzip2, and the bomb entry cannot be written then. The 1 asks for
    // compression support, not just decompression.
    ASSERT_TRUE(zip_compression_method_supported(ZIP_CM_BZIP2, 1));
    // Points into the temporary folder, so an absolute name that got through would land where the
    // test looks.
    const fs::path absolute = outside / "absolute.png";
    struct Hostile {
        ZipEntry entry;
        std::string why;
    };
    // Each entry is paired with a fragment of the warning it must cause. The bomb is also over the
    // entry cap, yet has to be reported as a bomb; the noise in huge.png hardly compresses, so
    // only its size can rule it out.
    const std::vector<Hostile> hostile = {
        {{"../x", "climbs out"}, "\"..\" segment"},
        {{"pictures/../../up.png", "climbs out"}, "\"..\" segment"},
        {{"..\\win.png", "climbs out the Windows way"}, "\"..\" segment"},
        {{absolute.string(), "absolute"}, "absolute name"},
        {{"/etc/x", "absolute"}, "absolute name"},
        {{"link.png", "../outside", S_IFLNK}, "symbolic link"},
        {{"dev.png", "", S_IFCHR}, "device or special file"},
        {{"pipe.png", "", S_IFIFO}, "device or special file"},
        {{"./com.good.first.png", "second copy"}, "given twice"},
        // 2 MiB of zeros packs into a few dozen bytes
        {{"bomb.png", std::string(2u << 20, '\0'), S_IFREG, ZIP_CM_BZIP2}, "zip bomb"},
        {{"huge.png", test_support::noise(96u << 10)}, "more than an entry may hold"},
    };
    // Goes in first so that "./com.good.first.png", the same path once normalised, is the later
    // copy and gets skipped.
    std::vector<ZipEntry> entries = {{"com.good.first.png", "first"}};
    for (const auto& h : hostile)
        entries.push_back(h.entry);
    // Placed after all the hostile entries to show that extraction carries on past them, here into
    // a subfolder and with deflate.
    entries.push_back({"nested/com.good.second.jpg", "second", S_IFREG, ZIP_CM_DEFLATE});
    writeZip(archive, entries);
    // Reads the sizes back from the archive: 2 MiB is 2,097,152 bytes, so a ratio of 10,000 needs
    // a packed size of at most 209 bytes.
    const auto [packed, unpacked] = test_support::recordedSizes(archive, "bomb.png");
    ASSERT_GE(unpacked / packed, 10'000u) << "the bomb fixture is not one";

    // 64 KiB leaves room for the short good entries but not for the 96 KiB of noise.
    const ExtractReport report = ZipExtractor::extract(archive, target, {.maxEntryBytes = 64u << 10});

    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.written, (std::vector<std::string>{"com.good.first.png", "nested/com.good.second.jpg"}));
    // Looks at the disk as well as the report, so a file or link written but not reported shows up
    // too.
    EXPECT_EQ(everythingIn(target),
              (std::set<std::string>{"com.good.first.png", "nested/com.good.second.jpg"}));
    EXPECT_TRUE(everythingIn(outside).empty());
    // This is where "../x" would land, one level above the target.
    EXPECT_FALSE(fs::exists(tmp.path() / "x"));
    EXPECT_FALSE(fs::exists("/etc/x"));
    EXPECT_EQ(report.skipped.size(), hostile.size());
    // Name and reason must stand in the same log line, and the name must appear exactly as the
    // archive spells it.
    for (const auto& h : hostile)
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                                [&](const engine::LogLine& l) {
                                    return l.text.find("skipped \"" + h.entry.name + "\"") !=
                                               std::string::npos &&
                                           l.text.find(h.why) != std::string::npos;
                                }))
            << h.entry.name << " should be skipped as " << h.why;
}

// A link already in the folder does not let an entry through it.
TEST_F(ZipExtractorTest, ANameThatResolvesOutsideThroughALinkOnDiskIsSkipped) {
    fs::create_directories(target);
    // "sub/x.png" looks harmless as text; only resolving it against the disk shows that it leaves
    // the target.
    fs::create_directory_symlink(outside, target / "sub");
    writeZip(archive, {{"sub/x.png", "through the link"}, {"ok.png", "fine"}});

    const ExtractReport report = ZipExtractor::extract(archive, target);

    EXPECT_EQ(report.written, (std::vector<std::string>{"ok.png"}));
    EXPECT_TRUE(everythingIn(outside).empty());
    EXPECT_TRUE(log.containsFragment("skipped \"sub/x.png\": it resolves outside the target folder"));
}

// The caps count what really unpacks: entries past the total are skipped, the ones before it stay.
TEST_F(ZipExtractorTest, EntriesThatWouldPassTheTotalCapAreSkipped) {
    writeZip(archive, {{"a.png", test_support::noise(40u << 10, 1)},
                       {"b.png", test_support::noise(40u << 10, 2)},
                       {"c.png", test_support::noise(40u << 10, 3)},
                       {"d.png", "small"}});

    // a and b use 80 of the 100 KiB, and c would make it 120. The tiny d still fits, so a skipped
    // entry neither counts toward the total nor ends the run.
    const ExtractReport report = ZipExtractor::extract(archive, target, {.maxTotalBytes = 100u << 10});

    EXPECT_EQ(report.written, (std::vector<std::string>{"a.png", "b.png", "d.png"}));
    EXPECT_TRUE(log.containsFragment("skipped \"c.png\": the archive would unpack to more than"));
}

// Two entries with one name: the first is kept, the later one skipped.
TEST_F(ZipExtractorTest, ADuplicateNameKeepsTheFirstEntry) {
    // Both names have the same length, so patching shifts no offsets in the archive. A zip holds
    // each name in the entry's own header and again in the central directory, hence the loop over
    // all matches.
    std::string bytes = writeZip(archive, {{"dupA.png", "first"}, {"dupB.png", "later"}});
    // libzip will not write a name twice, so the second name is patched into the first
    for (auto at = bytes.find("dupB.png"); at != std::string::npos; at = bytes.find("dupB.png", at))
        bytes.replace(at, 8, "dupA.png");
    test_support::writeFile(archive, bytes);

    const ExtractReport report = ZipExtractor::extract(archive, target);

    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_EQ(report.written, (std::vector<std::string>{"dupA.png"}));
    // The names are equal, so only the content tells which entry was kept.
    std::ifstream in(target / "dupA.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first");
    EXPECT_TRUE(log.containsFragment("skipped \"dupA.png\": the name is given twice"));
}

// An archive that cannot be read through writes nothing at all, not even its good first entries.
TEST_F(ZipExtractorTest, ATruncatedOrCorruptArchiveWritesNothing) {
    // The entry to be damaged sits between two good ones, so writing entries as they are read
    // would leave first.png behind.
    const std::string good = writeZip(
        archive,
        {{"first.png", "fine and first"}, {"second.png", "SECOND ENTRY BYTES"}, {"third.png", "fine"}});
    std::string corrupt = good;
    // Changes S to X in place. The search relies on the text lying uncompressed in the archive.
    corrupt[corrupt.find("SECOND ENTRY")] = 'X'; // the stored CRC no longer matches
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The end record of a zip without a comment is 22 bytes, so cutting 30 removes it and the tail
    // of the directory before it.
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut before its directory", good.substr(0, good.size() - 30)},
        {"corrupt data", corrupt},
        {"not an archive", "<html>502 Bad Gateway</html>"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        // Starts each case without a target, so files found afterwards can only come from that
        // case.
        fs::remove_all(target);
        test_support::writeFile(archive, c.bytes);
        const ExtractReport report = ZipExtractor::extract(archive, target);
        EXPECT_FALSE(report.ok()) << c.what;
        EXPECT_FALSE(report.error.empty()) << c.what;
        EXPECT_TRUE(report.written.empty()) << c.what;
        EXPECT_TRUE(everythingIn(target).empty()) << c.what;
    }
    // A missing archive must come back as a failed report; an exception would fail the test.
    EXPECT_FALSE(ZipExtractor::extract(tmp.path() / "missing.zip", target).ok());
}
