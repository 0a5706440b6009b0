/*
 * Gives the text of an entry kind, and lists a month's chain by following next links from the
 * month's head until link 0.
 */
#include "ledger/ledger.h"

namespace tavelo {

std::string_view kind_text(int16_t kind)
{
    static constexpr std::string_view texts[] = {"入金", "出金", "預金預入", "預金引出", "自動振込", "自動引出"};
    // A code outside 1..6 gives an empty text rather than reading past the table.
    if (kind < 1 || kind > kind_count)
        return {};
    return texts[kind - 1];
}

std::vector<int16_t> chain_links(const Ledger& ledger, int slot)
{
    std::vector<int16_t> links;
    links.reserve(static_cast<size_t>(ledger.months[slot].count));
    for (int link = ledger.months[slot].head; link != 0; link = entry_at_link(ledger, link).next)
        links.push_back(static_cast<int16_t>(link));
    return links;
}

}  // namespace tavelo
