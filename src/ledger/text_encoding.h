// Reading text files that come from outside the program (CSV files, bank and card statements): which
// encoding a file is in, and its lines whatever line ends it uses. Decoding goes through the CP932
// codec; inside the program every text is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

enum class TextEncoding {
    automatic,  // decided from the bytes: see detect_encoding
    shift_jis,  // CP932
    utf8,
};

// "Shift_JIS" or "UTF-8" (automatic gives "自動").
std::string_view encoding_name(TextEncoding encoding);

// Why a line could not be decoded: "Shift_JISとして読めない文字があります".
std::string undecodable_line_reason(TextEncoding encoding);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool is_valid_utf8(std::string_view bytes);
// A byte order mark means UTF-8; so does a text that is valid UTF-8 and not plain ASCII, unless it
// reads as accented Latin letters in UTF-8 and as Japanese in Shift_JIS (half-width katakana pairs
// are valid UTF-8); anything else is taken as Shift_JIS (plain ASCII reads the same either way).
TextEncoding detect_encoding(std::string_view bytes);

// Lines of a text: any of CR LF, LF and CR ends a line. Text after the last line end is a last line;
// a final line end adds no empty line. CR and LF never occur inside a CP932 or UTF-8 character, so
// raw bytes of either encoding split the same way.
std::vector<std::string_view> split_any_line_ends(std::string_view text);

struct DecodedLines {
    TextEncoding encoding = TextEncoding::shift_jis;  // the encoding used: shift_jis or utf8
    // UTF-8 text of each line; nullopt for a line whose bytes are not valid in that encoding.
    std::vector<std::optional<std::string>> lines;
};
// Decodes a file's bytes line by line in the given encoding (detected when automatic); a UTF-8 byte
// order mark is dropped.
DecodedLines decode_lines(std::string_view bytes, TextEncoding encoding);

}  // namespace tavelo
