#pragma once
// What the archive extractor keeps for any bytes at all: it never crashes, an archive it cannot read
// writes nothing, and everything it writes is a regular file inside the target folder, listed in its
// report. The fuzz target and the corpus test both check it.
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <system_error>

#include "kits/zip/ZipExtractor.h"

namespace zip_fuzz {

/// What went wrong with `bytes` unpacked below `work` (emptied before and after), or an empty text.
inline std::string zipFault(std::span<const std::uint8_t> bytes, const std::filesystem::path& work) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "out", ec);
    const fs::path archive = work / "archive.zip";
    {
        std::ofstream out(archive, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const kits::zip::ExtractReport report = kits::zip::ZipExtractor::extract(archive, work / "out");
    std::string fault;
    // the report names entries as the archive does; on disk '\\' is a separator and "." segments are gone
    std::set<std::string> written;
    for (const std::string& name : report.written) {
        std::string plain, segment;
        for (char c : name + "/") {
            if (c != '/' && c != '\\') {
                segment += c;
                continue;
            }
            if (!segment.empty() && segment != ".") plain += (plain.empty() ? "" : "/") + segment;
            segment.clear();
        }
        written.insert(plain);
    }
    const fs::path base = fs::canonical(work / "out", ec);
    std::size_t files = 0;
    for (auto it = fs::recursive_directory_iterator(work / "out", ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_symlink())
            fault = "wrote a symbolic link: " + it->path().string();
        else if (it->is_regular_file()) {
            ++files;
            const std::string name = it->path().lexically_relative(base).generic_string();
            if (!written.count(name)) fault = "wrote a file its report does not list: " + name;
        } else if (!it->is_directory())
            fault = "wrote something that is neither a file nor a folder: " + it->path().string();
    }
    for (const fs::path& p : fs::directory_iterator(work, ec))
        if (p != archive && p != work / "out") fault = "wrote outside the target folder: " + p.string();
    if (!report.ok() && files > 0) fault = "an unreadable archive wrote files";
    if (!report.ok() && report.error.empty()) fault = "refused without a reason";
    fs::remove_all(work, ec);
    return fault;
}

} // namespace zip_fuzz
