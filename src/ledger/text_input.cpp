#include "ledger/text_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ledger/cp932.h"

namespace tavelo {

namespace {

// True when every uncodable character of `after` stands for one of `before` (counted with repeats):
// an edit may keep or remove such characters, never add one.
bool adds_no_uncodable(std::string_view before, std::string_view after)
{
    std::vector<std::string> added = uncodable_characters(after);
    if (added.empty())
        return true;
    std::vector<std::string> had = uncodable_characters(before);
    std::sort(added.begin(), added.end());
    std::sort(had.begin(), had.end());
    return std::includes(had.begin(), had.end(), added.begin(), added.end());
}

}  // namespace

TextEditRefusal text_edit_refusal(std::string_view before, std::string_view after, int max_bytes)
{
    if (!adds_no_uncodable(before, after))
        return TextEditRefusal::uncodable;
    const int width = cp932_width(after);
    if (width > max_bytes && width > cp932_width(before))
        return TextEditRefusal::too_long;
    return TextEditRefusal::none;
}

}  // namespace tavelo
