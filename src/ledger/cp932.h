// The one place where text crosses between UTF-8 (inside the program) and CP932 (every file and
// every fixed-width layout). Built on glibc iconv with the code page name "CP932".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

// CP932 bytes of a UTF-8 text; nullopt when a character has no CP932 form or the UTF-8 is invalid.
std::optional<std::string> to_cp932(std::string_view utf8);
// UTF-8 text of CP932 bytes; nullopt when the bytes are not valid CP932.
std::optional<std::string> from_cp932(std::string_view bytes);
// The same into buffer, whose room is reused (it only grows, and is not cleared): the text is its
// first n bytes, n being the result.
std::optional<size_t> from_cp932_into(std::string_view bytes, std::string& buffer);
bool has_cp932_form(std::string_view utf8);
// True when every byte is below 0x80: such text is the same in CP932 and in UTF-8.
bool is_ascii(std::string_view text);
// Byte length of the text's CP932 form. A character without one counts as 2 (it is wide everywhere
// it could be shown), so a width is always defined.
int cp932_width(std::string_view utf8);
// True when the CP932 byte is the first of a double-byte character.
bool is_cp932_lead_byte(unsigned char byte);
// The characters of the text that have no CP932 form, each as its UTF-8 sequence, in text order.
std::vector<std::string> uncodable_characters(std::string_view utf8);
// The longest prefix of the text whose CP932 form fits in max_bytes, never splitting a character.
std::string cp932_prefix(std::string_view utf8, int max_bytes);

}  // namespace tavelo
