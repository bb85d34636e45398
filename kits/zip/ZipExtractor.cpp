/*
 * Unpacks a zip archive in two passes. The first loop vets each entry's name, type and declared
 * size, then reads its data into memory; the second writes the accepted entries below the
 * canonical target folder. Trouble with a single entry goes through `refuse` and the loop moves
 * on, while an archive that cannot be opened or read returns through `unreadable` before the
 * second loop starts. The running `total` and the set of names seen carry limits from one entry to
 * the next.
 */
#include "kits/zip/ZipExtractor.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Bytes.h"
#include "engine/platform/Files.h"

namespace kits::zip {

namespace fs = std::filesystem;

namespace {

struct ArchiveCloser {
    // Discarding closes the archive without writing anything back, and it cannot fail the way
    // zip_close can, which suits a destructor.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

// zip_open hands back a bare code when it fails, with no archive to ask for a message, so a
// temporary error object turns the code into text. The text must be copied into the string before
// zip_error_fini frees the buffer behind it.
std::string openError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The entry's name as a path of plain segments, or why it may not be one. '\' counts as a separator too,
// so names written on Windows cannot climb out either.
std::optional<fs::path> relativeName(const std::string& name, std::string& why) {
    if (name.empty()) {
        why = "an empty name";
        return std::nullopt;
    }
    // The second-character test catches drive names: "C:x" has no leading slash but still names a
    // drive on Windows.
    if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) {
        why = "an absolute name";
        return std::nullopt;
    }
    fs::path rel;
    std::string segment;
    // Ends the segment gathered so far. Empty and "." segments are dropped, so "a//./b" becomes
    // a/b. The comparison is with the whole segment, so "..a" is an ordinary name and passes.
    auto flush = [&]() -> bool {
        if (segment == "..") return false;
        if (!segment.empty() && segment != ".") rel /= segment;
        segment.clear();
        return true;
    };
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!flush()) {
                why = "a \"..\" segment";
                return std::nullopt;
            }
        } else {
            segment += c;
        }
    }
    // The last segment has no separator after it, so it is still pending here; without this call
    // "a/.." would get through and "a/b" would lose its b.
    if (!flush()) {
        why = "a \"..\" segment";
        return std::nullopt;
    }
    // A name such as "." passes the checks above but leaves nothing to write to.
    if (rel.empty()) {
        why = "no file name";
        return std::nullopt;
    }
    return rel;
}

// Whether `target` (inside `root` by its name) stays inside it once links already on disk are followed.
bool staysInside(const fs::path& root, const fs::path& rel) {
    std::error_code ec;
    fs::path at = root;
    // Looks at each prefix of the path in turn, without following links. Any link below the root
    // is refused, even one that points back inside it.
    for (const auto& part : rel) {
        at /= part;
        auto status = fs::symlink_status(at, ec);
        if (ec || status.type() == fs::file_type::not_found) return true; // the rest is still to be made
        if (status.type() == fs::file_type::symlink) return false;
    }
    // Reached when each part already exists and none is a link. The fully resolved path must then
    // still begin with the root.
    const fs::path resolved = fs::weakly_canonical(root / rel, ec);
    if (ec) return false;
    // Compares whole path components, not characters, so a root of /out does not match /out2/a.
    // This relies on the caller passing a canonical root.
    const auto [end, unused] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    (void)unused;
    return end == root.end();
}

// The file type recorded by a Unix archiver, or 0 when the archive does not say.
mode_t unixType(zip_t* z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return 0;
    if (opsys != ZIP_OPSYS_UNIX) return 0;
    // Unix archivers keep the file mode in the upper 16 bits. For example 0x81A40000 shifts down
    // to octal 100644, and the mask leaves 100000, a regular file.
    return static_cast<mode_t>(attributes >> 16) & S_IFMT;
}

// An entry that passed the first pass, waiting to be written. The name is kept as the archive
// spells it, for reports and logs; the cleaned path decides where the data goes.
struct Accepted {
    std::string name;
    fs::path rel;
    engine::Bytes data;
};

} // namespace

ExtractReport ZipExtractor::extract(const fs::path& archivePath, const fs::path& folder,
                                    const ExtractLimits& limits) {
    ExtractReport report;
    const std::string label = "zip: " + archivePath.filename().string();
    // Ends the extraction: callers return its result directly. Names refused before the failure
    // stay in the report's skipped list.
    auto unreadable = [&](std::string why) {
        report.outcome = ExtractReport::Outcome::Unreadable;
        report.error = std::move(why);
        report.written.clear();
        engine::Log::error(label + ": cannot be read (" + report.error + "); nothing was unpacked");
        return report;
    };

    int code = 0;
    Archive archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
    if (!archive) return unreadable(openError(code));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // Must come before the cast below, which would turn a negative count into a huge one.
    if (count < 0) return unreadable("no entry list");
    if (static_cast<std::uint64_t>(count) > limits.maxEntries)
        return unreadable(std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries));

    // The folder has to exist before it can be made canonical. It is therefore created even if the
    // archive later proves unreadable.
    if (auto made = engine::Files::createFolder(folder); !made) return unreadable(made.error);
    std::error_code ec;
    // Links on the way to the folder are resolved here and so are allowed; `staysInside` looks for
    // links below this point.
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return unreadable(ec.message());

    auto refuse = [&](const std::string& name, const std::string& why) {
        report.skipped.push_back(name);
        engine::Log::warning(label + ": skipped \"" + name + "\": " + why);
    };

    std::vector<Accepted> accepted;
    // Holds cleaned paths, so "a/b", "a\b" and "./a/b" count as one name.
    std::set<fs::path> seen;
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return unreadable("entry " + std::to_string(i) + " has no record");
        const std::string name = st.name;
        const mode_t type = unixType(archive.get(), i);
        if (!name.empty() && (name.back() == '/' || name.back() == '\\') && (type == 0 || type == S_IFDIR))
            continue; // a folder: made when a file needs it
        if (type == S_IFLNK) {
            refuse(name, "a symbolic link");
            continue;
        }
        // Type 0 means the archive recorded none, and such an entry is treated as a regular file.
        if (type != 0 && type != S_IFREG) {
            refuse(name, type == S_IFDIR ? "a folder with a file's name" : "a device or special file");
            continue;
        }
        std::string why;
        auto rel = relativeName(name, why);
        if (!rel) {
            refuse(name, why);
            continue;
        }
        if (!staysInside(root, *rel)) {
            refuse(name, "it resolves outside the target folder");
            continue;
        }
        // The name is claimed before the checks below, so an entry refused later for its size or
        // encryption still blocks a second one of the same name.
        if (!seen.insert(*rel).second) {
            refuse(name, "the name is given twice");
            continue;
        }
        if (st.valid & ZIP_STAT_ENCRYPTION_METHOD && st.encryption_method != ZIP_EM_NONE) {
            refuse(name, "encrypted");
            continue;
        }
        if (st.valid & ZIP_STAT_COMP_METHOD && !zip_compression_method_supported(st.comp_method, 0)) {
            refuse(name, "an unsupported compression method");
            continue;
        }
        // A size the archive does not give counts as 0 and passes the declared checks; the count
        // kept while reading then decides.
        const std::uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        const std::uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        // With the default limits, 400 packed bytes may grow to 80000 but not to 80001, and
        // anything under 65536 bytes passes. A packed size of 0 is taken as 1, which also keeps
        // the division below valid.
        auto tooTight = [&](std::uint64_t size) {
            return size >= limits.ratioCheckFromBytes &&
                   size > limits.maxRatio * std::max<std::uint64_t>(packed, 1);
        };
        if (tooTight(declared)) {
            refuse(name, "packed " + std::to_string(declared / std::max<std::uint64_t>(packed, 1)) +
                             ":1, more tightly than any real file (a zip bomb)");
            continue;
        }
        if (declared > limits.maxEntryBytes) {
            refuse(name, std::to_string(declared) + " bytes, more than an entry may hold");
            continue;
        }
        // Refuses this entry alone: with 60 of 64 MiB used, an 8 MiB entry is skipped but a later
        // 4 MiB one still fits.
        if (total + declared > limits.maxTotalBytes) {
            refuse(name, "the archive would unpack to more than " + std::to_string(limits.maxTotalBytes) +
                             " bytes");
            continue;
        }

        Entry entry(zip_fopen_index(archive.get(), i, 0));
        if (!entry) return unreadable(name + ": " + zip_strerror(archive.get()));
        Accepted item{name, *rel, {}};
        // sizes are counted here, whatever the archive claims
        const std::uint64_t cap = std::min(limits.maxEntryBytes, limits.maxTotalBytes - total);
        std::string overrun;
        std::uint8_t buffer[1 << 16];
        // Reads until 0 rather than stopping at the declared size, because libzip compares the
        // checksum at the end of the data.
        for (;;) {
            const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
            if (n < 0) return unreadable(name + ": " + zip_file_strerror(entry.get()));
            if (n == 0) break;
            item.data.insert(item.data.end(), buffer, buffer + n);
            // Checked after each read, so the data held exceeds the cap by at most one 64 KiB
            // buffer.
            if (item.data.size() > cap) {
                overrun = "it unpacks to more than " + std::to_string(cap) + " bytes";
                break;
            }
            if (tooTight(item.data.size())) {
                overrun = "it unpacks more tightly than any real file (a zip bomb)";
                break;
            }
        }
        if (!overrun.empty()) {
            refuse(name, overrun);
            continue;
        }
        // Adds the size actually read. As that never exceeds the cap, `total` stays within the
        // limit and the subtraction for the next cap cannot wrap.
        total += item.data.size();
        accepted.push_back(std::move(item));
    }

    // the whole archive read cleanly: only now is anything written
    report.outcome = ExtractReport::Outcome::Extracted;
    // From here on a failure skips one file and leaves the outcome at Extracted, so callers must
    // look at the skipped list as well.
    for (auto& item : accepted) {
        const fs::path target = root / item.rel;
        // Checked again because the disk may have changed since the first pass, not least through
        // the files written by this loop.
        if (!staysInside(root, item.rel)) {
            refuse(item.name, "it resolves outside the target folder");
            continue;
        }
        if (auto made = engine::Files::createFolder(target.parent_path()); !made) {
            refuse(item.name, made.error);
            continue;
        }
        if (auto status = engine::Files::writeAtomic(target, item.data); !status) {
            refuse(item.name, status.error);
            continue;
        }
        report.written.push_back(item.name);
    }
    return report;
}

} // namespace kits::zip
