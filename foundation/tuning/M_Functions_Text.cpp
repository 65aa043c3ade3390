// Number and time texts of M_Functions.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/Debug.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/M_Functions.h"

namespace {

// Turns numbers, durations and UTF-8 text into strings, keeping no state between calls. The time
// formatters split a count of seconds by division and remainder and pad the parts with TwoDigits,
// which sets a minimum width only, so 100 stays "100". Chinese2Number walks a text through
// NextCodePoint and joins the decimal code points with dashes; Number2Chinese splits at the dashes
// and writes the bytes back through AppendUtf8, so well-formed text survives the round trip.
std::string TwoDigits(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

// The lead byte carries the top bits and each later byte six more: U+4E2D becomes E4 B8 AD.
// Number2Chinese refuses values above 0x10FFFF first, so four bytes are enough.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; a malformed byte is taken as its own value.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    // Without this check the loop below would read past the end of the text.
    if (i + extra >= s.size()) extra = 0; // truncated sequence
    // The mask strips the length marker from the lead byte: 0x1F, 0x0F or 0x07 for one, two or
    // three further bytes.
    char32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed then, so C3 41 yields 0xC3 and, on the next call,
            // 0x41.
            extra = 0;
            cp = b0;
            break;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Moves on by at least one byte, which is what ends the loop in Chinese2Number.
    i += 1 + extra;
    return cp;
}

} // namespace

// Division truncates, so 12999 gives "12K" and 10000000 gives "10M". Negative values pass the
// first test and are written in full.
std::string M_Functions::IntToShortString(int value) {
    if (value <= 9999) return std::to_string(value);
    if (value <= 9999999) return std::to_string(value / 1000) + "K";
    return std::to_string(value / 1000000) + "M";
}

std::string M_Functions::commafy(int num) {
    // Defined for num >= 0; a negative amount keeps its sign in front of the grouped digits.
    long long v = num;
    // The sign is dropped in the wider type because the lowest int has no positive int
    // counterpart.
    const bool negative = v < 0;
    if (negative) v = -v;
    std::string digits = std::to_string(v);
    std::string out;
    // The first group takes the one to three digits that leave a multiple of three: 1234567 starts
    // with "1" and becomes "1,234,567".
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (std::size_t i = first; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return negative ? "-" + out : out;
}

std::string M_Functions::IntToTimeType_Hour(int time) {
    if (time <= 0) return "00:00:00";
    // 359999 is 99:59:59, the last value that fits two digits per part.
    if (time > 359999) return "99:99:99";
    return TwoDigits(time / 3600) + ":" + TwoDigits(time % 3600 / 60) + ":" + TwoDigits(time % 60);
}

std::string M_Functions::IntToTimeType_Minute(int time) {
    // Minutes do not roll over into hours: 3600 gives "60:00".
    if (time <= 0) return "00:00";
    return TwoDigits(time / 60) + ":" + TwoDigits(time % 60);
}

std::string M_Functions::GetTimerInHMS(int t) {
    if (t <= 0) return "";
    if (t >= 86400) {
        // The integer division drops the started hour before rounding up, so 86400 to 89999 give 1
        // day and 90000 (25 hours) gives 2.
        const int days = static_cast<int>(std::ceil((t / 3600) / 24.0));
        return std::to_string(days) + " " +
               LanguageUtil::instance().GetGameText(LanguageText::Time_Days);
    }
    if (t >= 3600) return IntToTimeType_Hour(t);
    return TwoDigits(t / 60) + ":" + TwoDigits(t % 60);
}

std::string M_Functions::Chinese2Number(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (!out.empty()) out += '-';
        out += std::to_string(static_cast<std::uint32_t>(NextCodePoint(text, i)));
    }
    return out;
}

std::string M_Functions::Number2Chinese(const std::string& number) {
    std::string out;
    std::string_view rest(number);
    while (!rest.empty()) {
        const std::size_t dash = rest.find('-');
        const std::string_view piece = rest.substr(0, dash);
        // A trailing dash leaves nothing to read and ends the loop quietly, while an empty piece
        // between two dashes is logged and skipped.
        rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
        std::uint32_t cp = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), cp);
        // Parsing stops at the first non-digit, so comparing the end pointer is what refuses a
        // piece like "12x".
        if (ec != std::errc() || end != piece.data() + piece.size() || cp > 0x10FFFF) {
            engine::Debug::LogError("Number2Chinese: bad code point \"" + std::string(piece) +
                                    "\"");
            continue;
        }
        AppendUtf8(out, static_cast<char32_t>(cp));
    }
    return out;
}
