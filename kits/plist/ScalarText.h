#pragma once
#include "kits/plist/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kits::plist {

/// The text forms of the scalar elements `integer`, `real` and `date`, shared by reader and writer.
/// Parsing ignores surrounding XML blanks and never depends on the process locale.
class ScalarText {
public:
    /// Whether this byte is an XML blank: space, tab, line feed or carriage return. One test of a bit
    /// for each byte, as the reader looks at every byte between elements.
    static constexpr bool isBlank(char c) {
        constexpr std::uint64_t blanks = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r');
        auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' && ((blanks >> byte) & 1u) != 0;
    }

    /// Parses decimal integer text ("-12", "+7", "0042"); on failure answers none and sets `error`.
    static std::optional<std::int32_t> parseInteger(std::string_view text, std::string& error);
    /// Parses decimal real text ("1.5", "-2e3", "nan", "+infinity"); on failure answers none and
    /// sets `error`. Finite values beyond the 32-bit float range are refused; values too small for
    /// it read as the nearest float (a subnormal or zero, keeping the sign).
    static std::optional<float> parseReal(std::string_view text, std::string& error);
    /// Parses ISO 8601 UTC text "YYYY-MM-DDTHH:MM:SSZ" (fractions of a second are accepted and
    /// dropped); on failure answers none and sets `error`.
    static std::optional<DateTime> parseDate(std::string_view text, std::string& error);

    /// The shortest decimal text that reads back as the same float; "nan", "+infinity", "-infinity".
    static std::string formatReal(float number);
    /// "YYYY-MM-DDTHH:MM:SSZ", or none for years outside 0 to 9999.
    static std::optional<std::string> formatDate(DateTime when);

    /// The offset of the first byte that does not belong to a valid UTF-8 sequence (overlong forms,
    /// surrogates and code points above U+10FFFF count as invalid), or none when all of it is valid.
    static std::optional<std::size_t> invalidUtf8At(std::string_view text);
};

} // namespace kits::plist
