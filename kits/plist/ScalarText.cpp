/*
 * Turns the text of number and date elements into C++ values and back, and finds malformed UTF-8.
 * Builder::endText hands each parser the collected text when an element ends; the parser trims
 * blanks, demands that the rest match in full, and returns a value or fills `error` and returns
 * nullopt. Builder then puts the line number before that message. Nothing is kept between calls,
 * so their order is free. What formatReal and formatDate write can be read back by parseReal and
 * parseDate.
 */
#include "kits/plist/ScalarText.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace kits::plist {

namespace {

// The result is a view into the caller's text, so it lives no longer than that text. Text of
// blanks alone becomes empty, which each parser below refuses.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && ScalarText::isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && ScalarText::isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Error messages quote the offending text, cut short so a broken file cannot flood the log.
std::string quoted(std::string_view text) {
    constexpr std::size_t limit = 40;
    if (text.size() <= limit) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, limit)) + "...\"";
}

// Lowers ASCII letters of `a` alone, so `b` must be passed in lower case.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// Reads exactly `count` decimal digits at `pos`, moving `pos` past them.
bool readDigits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    // The length is checked before the loop indexes the text. On failure `pos` and `out` stay as
    // they were.
    if (pos + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

// Moves `pos` on a match alone, so calls can be chained with && and stop at the first mismatch.
bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// The power of ten of the first nonzero digit of decimal text that from_chars has accepted
// ("0.02e5" gives 3, "120" gives 2). The exponent saturates, so a thousand-digit exponent is fine.
long long leadingPowerOfTen(std::string_view body) {
    // `index` counts digits on both sides of the point but not the point itself. For "0.00012"
    // there is one digit before the point and the first nonzero digit has index 4, so the result
    // is 1 - 1 - 4 = -4.
    long long digitsBeforePoint = 0, firstNonZero = -1, index = 0;
    std::size_t i = 0;
    bool afterPoint = false;
    for (; i < body.size(); ++i) {
        char c = body[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        if (!afterPoint) ++digitsBeforePoint;
        if (c != '0' && firstNonZero < 0) firstNonZero = index;
        ++index;
    }
    if (firstNonZero < 0) return 0; // zero neither overflows nor underflows
    long long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool negativeExponent = i < body.size() && body[i] == '-';
        if (i < body.size() && (body[i] == '-' || body[i] == '+')) ++i;
        for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i)
            exponent = std::min(exponent * 10 + (body[i] - '0'), 1'000'000'000'000LL);
        if (negativeExponent) exponent = -exponent;
    }
    return digitsBeforePoint - 1 - firstNonZero + exponent;
}

} // namespace

std::optional<std::int32_t> ScalarText::parseInteger(std::string_view text, std::string& error) {
    std::string_view digits = trimmed(text);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // from_chars for an unsigned type takes no sign, and this test also turns away a second one,
    // as in "+-5". With a digit assured in front, the only error from_chars can still report is
    // overflow.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
        error = "integer " + quoted(trimmed(text)) + " is not a decimal number";
        return std::nullopt;
    }
    // Parse the magnitude unsigned so that "-2147483648" does not overflow on the way.
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // from_chars stops at the first character it cannot use: "12a" leaves "a" and "0x10" leaves
    // "x10", so leftover text means refusal.
    if (ec == std::errc() && end != digits.data() + digits.size()) {
        error = "integer " + quoted(trimmed(text)) + " is not a decimal number";
        return std::nullopt;
    }
    constexpr std::uint64_t maxPositive = std::numeric_limits<std::int32_t>::max();
    // The limit is 2147483647, or one more after a minus sign. A magnitude too big even for 64
    // bits arrives here through `ec`.
    if (ec != std::errc() || magnitude > maxPositive + (negative ? 1 : 0)) {
        error = "integer " + quoted(trimmed(text)) + " is outside the 32-bit range";
        return std::nullopt;
    }
    // Negating in 64 bits lets 2147483648 become the lowest 32-bit value without overflow.
    auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}

std::optional<float> ScalarText::parseReal(std::string_view text, std::string& error) {
    std::string_view number = trimmed(text);
    bool negative = false;
    std::string_view body = number;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // The words are matched before the first-character test below, which would refuse them. The
    // sign of a NaN is dropped; that of an infinity is kept.
    if (equalsIgnoringCase(body, "nan")) return std::numeric_limits<float>::quiet_NaN();
    if (equalsIgnoringCase(body, "inf") || equalsIgnoringCase(body, "infinity"))
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    // from_chars takes no '+' and no hexadecimal prefix; after the sign only digits or a point may
    // start the number.
    if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) {
        error = "real " + quoted(number) + " is not a decimal number";
        return std::nullopt;
    }
    float value = 0.0f;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (end != body.data() + body.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        error = "real " + quoted(number) + " is not a decimal number";
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        // Too large for a float, or too small. Every real too small reads as the nearest float, a
        // subnormal or zero with its sign, even when it is too small for a double as well; a real
        // too large is refused.
        double wide = 0.0;
        // A second reading as a double tells the two cases apart. "1e-50" fits a double and lies
        // under the float maximum, so it rounds to 0; "1e39" lies above it and is refused. When
        // the double fails too, the leading power decides: -400 for "1e-400" means tiny, 400 for
        // "1e400" means too large.
        auto [wideEnd, wideEc] = std::from_chars(body.data(), body.data() + body.size(), wide);
        bool tiny = wideEc == std::errc() ? std::fabs(wide) <= std::numeric_limits<float>::max()
                                          : leadingPowerOfTen(body) < 0;
        if (!tiny) {
            error = "real " + quoted(number) + " is outside the 32-bit float range";
            return std::nullopt;
        }
        value = wideEc == std::errc() ? static_cast<float>(wide) : 0.0f;
    }
    // The sign goes on last, so "-0" and "-1e-400" both give negative zero.
    return negative ? -value : value;
}

std::optional<DateTime> ScalarText::parseDate(std::string_view text, std::string& error) {
    using namespace std::chrono;
    std::string_view body = trimmed(text);
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    bool shaped = readDigits(body, pos, 4, y) && expect(body, pos, '-') && readDigits(body, pos, 2, mo) &&
                  expect(body, pos, '-') && readDigits(body, pos, 2, d) && expect(body, pos, 'T') &&
                  readDigits(body, pos, 2, h) && expect(body, pos, ':') && readDigits(body, pos, 2, mi) &&
                  expect(body, pos, ':') && readDigits(body, pos, 2, s);
    // A fraction needs at least one digit and is then skipped, not rounded: "05.999Z" reads as
    // second 5.
    if (shaped && pos < body.size() && body[pos] == '.') {
        ++pos;
        std::size_t first = pos;
        while (pos < body.size() && body[pos] >= '0' && body[pos] <= '9')
            ++pos;
        shaped = pos > first;
    }
    shaped = shaped && expect(body, pos, 'Z') && pos == body.size();
    if (!shaped) {
        error = "date " + quoted(body) + " is not of the form YYYY-MM-DDTHH:MM:SSZ";
        return std::nullopt;
    }
    year_month_day day{year{y}, month{static_cast<unsigned>(mo)}, std::chrono::day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years, so 2023-02-29 is refused. Hour 24 and leap second
    // 60 are refused as well.
    if (!day.ok() || h > 23 || mi > 59 || s > 59) {
        error = "date " + quoted(body) + " names no real day and time";
        return std::nullopt;
    }
    return sys_days{day} + hours{h} + minutes{mi} + seconds{s};
}

std::string ScalarText::formatReal(float number) {
    if (std::isnan(number)) return "nan";
    if (std::isinf(number)) return number > 0 ? "+infinity" : "-infinity";
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same float. It
    // adds no NUL, so the string is built up to `end`.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    (void)ec; // 64 characters always hold the shortest form of a float
    return std::string(buffer, end);
}

std::optional<std::string> ScalarText::formatDate(DateTime when) {
    using namespace std::chrono;
    // Rounding down matters before 1970: one second before the epoch gives 1969-12-31 and a
    // remainder of 23:59:59, where truncation would give 1970-01-01 and a negative time.
    sys_days dayPoint = floor<days>(when);
    year_month_day day{dayPoint};
    int y = static_cast<int>(day.year());
    // parseDate reads exactly four year digits, so years that need more, or a sign, have no text
    // form.
    if (y < 0 || y > 9999) return std::nullopt;
    hh_mm_ss<seconds> time{when - dayPoint};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", y,
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return std::string(buffer);
}

// Answers the offset of the first bad sequence's lead byte, even when a later byte of it is at
// fault, or nullopt when the text is valid or empty.
std::optional<std::size_t> ScalarText::invalidUtf8At(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0, lowest = 0;
        // Leads 0xC0 and 0xC1 could only encode ASCII in overlong form, and leads above 0xF4 would
        // pass U+10FFFF, so the ranges leave them out.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, point = lead & 0x1Fu, lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, point = lead & 0x0Fu, lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, point = lead & 0x07u, lowest = 0x10000;
        } else {
            return i; // a continuation byte without a lead, or a lead that no code point uses
        }
        // A sequence cut off by the end of the text is invalid; testing this first keeps the loop
        // below inside the text.
        if (i + length > text.size()) return i;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return i;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            point = (point << 6) | (next & 0x3Fu);
        }
        // The lead ranges alone still let through overlong forms such as E0 80 80, surrogates such
        // as ED A0 80 (0xD800), and F4 90 80 80 (0x110000).
        if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return i;
        i += length;
    }
    return std::nullopt;
}

} // namespace kits::plist
