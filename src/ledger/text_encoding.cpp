#include "ledger/text_encoding.h"

#include <algorithm>

#include "ledger/cp932.h"

namespace tavelo {

namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 character at the start of text; 0 when it is not one.
size_t utf8_character_length(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80;   // bounds of the second byte, which rule out overlong forms,
    unsigned char high = 0xBF;  // surrogates and values past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!is_continuation(byte(i)))
            return 0;
    return length;
}

// Whether at least half of the text's characters beyond ASCII are two-byte characters (U+0080 ..
// U+07FF: accented Latin letters, Greek, Cyrillic, Hebrew, Arabic, ...): how the half-width katakana
// of a Shift_JIS file look when two of them are taken for one UTF-8 character ("ﾊｲﾔｰ" is such a
// pair of pairs). Japanese text in UTF-8 is three-byte characters with next to no two-byte ones.
bool mostly_two_byte_characters(std::string_view utf8)
{
    size_t beyond_ascii = 0;
    size_t two_byte = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t length = utf8_character_length(utf8.substr(i));
        i += length;
        if (length < 2)
            continue;
        ++beyond_ascii;
        if (length == 2)
            ++two_byte;
    }
    return beyond_ascii > 0 && 2 * two_byte >= beyond_ascii;
}

// The bytes read whole as CP932 into text a Japanese file holds: no private-use characters
// (U+E000 .. U+F8FF, in UTF-8 EE xx xx and EF 80 xx .. EF A3 xx), which only the CP932 codes of no
// real character give.
bool reads_as_japanese_cp932(std::string_view bytes)
{
    const std::optional<std::string> text = from_cp932(bytes);
    if (!text)
        return false;
    const std::string_view utf8 = *text;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == 0xEE || (byte == 0xEF && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0xA3))
            return false;
    }
    return true;
}

std::optional<std::string> decode_line(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::utf8) {
        if (!is_valid_utf8(bytes))
            return std::nullopt;
        return std::string(bytes);
    }
    return from_cp932(bytes);
}

}  // namespace

std::string_view encoding_name(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::automatic:
        return "自動";
    case TextEncoding::shift_jis:
        return "Shift_JIS";
    case TextEncoding::utf8:
        return "UTF-8";
    }
    return {};
}

std::string undecodable_line_reason(TextEncoding encoding)
{
    return std::string(encoding_name(encoding)) + "として読めない文字があります";
}

bool is_valid_utf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = utf8_character_length(bytes.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

TextEncoding detect_encoding(std::string_view bytes)
{
    if (bytes.starts_with(utf8_bom))
        return TextEncoding::utf8;
    const bool beyond_ascii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    if (!beyond_ascii || !is_valid_utf8(bytes))
        return TextEncoding::shift_jis;
    // Valid UTF-8 may still be Shift_JIS: prefer the reading that is Japanese.
    if (mostly_two_byte_characters(bytes) && reads_as_japanese_cp932(bytes))
        return TextEncoding::shift_jis;
    return TextEncoding::utf8;
}

std::vector<std::string_view> split_any_line_ends(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

DecodedLines decode_lines(std::string_view bytes, TextEncoding encoding)
{
    DecodedLines decoded;
    decoded.encoding = encoding == TextEncoding::automatic ? detect_encoding(bytes) : encoding;
    if (decoded.encoding == TextEncoding::utf8 && bytes.starts_with(utf8_bom))
        bytes.remove_prefix(utf8_bom.size());
    for (std::string_view line : split_any_line_ends(bytes))
        decoded.lines.push_back(decode_line(line, decoded.encoding));
    return decoded;
}

}  // namespace tavelo
