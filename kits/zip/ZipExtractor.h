#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kits::zip {

/// Bounds an archive must keep to; anything beyond them is treated as hostile.
struct ExtractLimits {
    std::uint64_t maxEntryBytes = 16u << 20;      ///< largest unpacked size of one entry
    std::uint64_t maxTotalBytes = 64u << 20;      ///< largest unpacked size of everything written
    std::uint64_t maxRatio = 200;                 ///< largest unpacked-to-packed size ratio of one entry
    std::uint64_t ratioCheckFromBytes = 1u << 16; ///< entries smaller than this skip the ratio check
    std::uint64_t maxEntries = 4096;              ///< most entries an archive may list
};

/// What an extraction did.
struct ExtractReport {
    /// How the archive as a whole fared.
    enum class Outcome {
        Extracted, ///< the archive was read through; `written` holds what was unpacked
        Unreadable ///< missing, truncated or corrupt: nothing was written
    };
    Outcome outcome = Outcome::Unreadable; ///< how the archive fared
    std::vector<std::string> written;      ///< entry names written, in archive order
    std::vector<std::string> skipped;      ///< entry names refused, each with a log line
    std::string error;                     ///< why the archive could not be read; empty otherwise

    /// Whether the archive could be read (some entries may still have been refused).
    bool ok() const { return outcome == Outcome::Extracted; }
};

/// Unpacks zip archives into a folder, writing only regular files that land inside it.
///
/// Refused, each with a warning naming the entry, and the rest of the archive goes on: absolute names,
/// names with a ".." segment, names that resolve outside the folder (also through a link already in
/// it), symbolic links, device files and other special files, a name seen before, entries larger than
/// `maxEntryBytes`, entries packed more tightly than `maxRatio` (zip bombs), and entries that would take
/// the total past `maxTotalBytes`. Sizes are counted while unpacking, not taken from the archive's word.
/// Folder entries are not written; folders are made for the files in them.
///
/// Every accepted entry is unpacked and checked (CRC) in memory before the first file is written, so a
/// truncated or corrupt archive writes nothing. Each file is written atomically.
class ZipExtractor {
public:
    /// Unpacks `archive` into `folder` (created if missing) within `limits`.
    static ExtractReport extract(const std::filesystem::path& archive, const std::filesystem::path& folder,
                                 const ExtractLimits& limits = {});
};

} // namespace kits::zip
