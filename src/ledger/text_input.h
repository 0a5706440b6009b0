// The rule of the byte-limited text boxes (descriptions of 26 CP932 bytes, names of 20), apart from
// any widget. It judges every edit by what it does to the text, whatever the text was before: a text
// the program put there (a long description read from a CSV file) is shown whole, and can then be
// shortened but never lengthened or given a character that no file could hold.
#pragma once

#include <string_view>

namespace tavelo {

enum class TextEditRefusal {
    none,
    uncodable,  // the edit brings in a character without a CP932 form
    too_long,   // the text would be longer than max_bytes and longer than before
};

TextEditRefusal text_edit_refusal(std::string_view before, std::string_view after, int max_bytes);

}  // namespace tavelo
