#include "ledger/posting.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "ledger/calendar.h"

namespace tavelo {

namespace {

struct FigureItem {
    int32_t* target;
    int64_t delta;
    bool watched;  // refused when it would end below 0
};

// What one entry moves: at most eight figures, every one a different figure.
class EntryFigureItems {
public:
    void push_back(const FigureItem& item) { items_[size_++] = item; }
    FigureItem* begin() { return items_.data(); }
    FigureItem* end() { return items_.data() + size_; }
    const FigureItem* begin() const { return items_.data(); }
    const FigureItem* end() const { return items_.data() + size_; }

private:
    std::array<FigureItem, 8> items_;  // only the first size_ are set
    size_t size_ = 0;
};

// The figures an operation moves, collected first and written only once all of them fit. Where
// several entries meet (a change, a group) a figure touched more than once is judged by its sum.
template <bool SeveralEntries>
class FigureChange {
public:
    void add(int32_t& target, int64_t delta, bool watched_for_negative = false)
    {
        if constexpr (SeveralEntries) {
            for (FigureItem& item : items_) {
                if (item.target == &target) {
                    item.delta += delta;
                    item.watched |= watched_for_negative;
                    return;
                }
            }
        }
        items_.push_back({&target, delta, watched_for_negative});
    }

    PostStatus check(bool refuse_negative) const
    {
        PostStatus status = PostStatus::ok;
        for (const FigureItem& item : items_) {
            const int64_t result = int64_t{*item.target} + item.delta;
            if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
                return PostStatus::out_of_range;
            if (refuse_negative && item.watched && item.delta != 0 && result < 0)
                status = PostStatus::negative_total;
        }
        return status;
    }

    void commit() const
    {
        for (const FigureItem& item : items_)
            *item.target = static_cast<int32_t>(*item.target + item.delta);
    }

private:
    std::conditional_t<SeveralEntries, std::vector<FigureItem>, EntryFigureItems> items_;
};
using EntryFigures = FigureChange<false>;
using MergedFigures = FigureChange<true>;

// Adds (sign +1) or takes back (sign −1) what an entry in this slot moves, by the kind table.
template <class Figures>
void collect_figures(Ledger& ledger, Figures& change, int slot, const EntryRecord& entry, int sign,
                     bool with_balances)
{
    const int64_t amount = int64_t{entry.amount} * sign;
    const int16_t kind = entry.kind;
    if (is_flow_kind(kind)) {
        const bool income = is_income_kind(kind);
        int32_t MonthTotals::*side = income ? &MonthTotals::income : &MonthTotals::expense;
        change.add(ledger.months[slot].*side, amount);
        change.add(ledger.months[year_row].*side, amount, true);
        auto& category = (income ? ledger.income_categories : ledger.expense_categories)[entry.category];
        change.add(category.amounts[slot], amount);
        change.add(category.amounts[year_row], amount);
    }
    const bool into_account = pays_into_account(kind);
    if (is_bank_kind(kind)) {
        auto& account = ledger.accounts[entry.account];
        change.add(into_account ? account.deposits : account.withdrawals, amount, true);
        if (with_balances) {
            change.add(ledger.bank_balance, into_account ? amount : -amount);
            change.add(account.balance, into_account ? amount : -amount);
        }
    }
    if (with_balances && is_flow_kind(kind))
        change.add(ledger.total_balance, is_income_kind(kind) ? amount : -amount);
}

// Counts never overflow: no table counts more entries than a year can hold.
void count_entry(Ledger& ledger, int slot, const EntryRecord& entry, int sign)
{
    const int16_t kind = entry.kind;
    if (is_flow_kind(kind)) {
        ledger.months[slot].flow_count += sign;
        auto& category = is_income_kind(kind) ? ledger.income_categories[entry.category]
                                              : ledger.expense_categories[entry.category];
        category.counts[slot] += sign;
        category.counts[year_row] += sign;
    }
    if (is_bank_kind(kind))
        ledger.accounts[entry.account].count += sign;
}

void check_record(const Ledger& ledger, const EntryRecord& record)
{
    assert(record.kind >= 1 && record.kind <= kind_count);
    assert(!is_income_kind(record.kind) || (record.category >= 0 && record.category < ledger.income_category_count));
    assert(!is_expense_kind(record.kind) || (record.category >= 0 && record.category < ledger.expense_category_count));
    assert(!is_bank_kind(record.kind) || (record.account >= 0 && record.account < ledger.account_count));
    (void)ledger;
    (void)record;
}

// Re-points the two sides of a place in a month's chain: the entry prev (the month's head when prev
// is 0) is made to go on to after_prev, and the entry next (the month's tail when next is 0) to come
// after before_next. Linking, unlinking and moving an entry are this with different rows.
void join_neighbours(Ledger& ledger, MonthTotals& month, int16_t prev, int16_t after_prev, int16_t next,
                     int16_t before_next)
{
    if (prev != 0)
        entry_at_link(ledger, prev).next = after_prev;
    else
        month.head = after_prev;
    if (next != 0)
        entry_at_link(ledger, next).prev = before_next;
    else
        month.tail = before_next;
}

// Links row number n into the chain of slot s right after `after` (0 = at the head).
void link_after(Ledger& ledger, int slot, int16_t n, int16_t after)
{
    auto& month = ledger.months[slot];
    auto& entry = entry_at_link(ledger, n);
    entry.prev = after;
    entry.next = static_cast<int16_t>(after != 0 ? entry_at_link(ledger, after).next : month.head);
    join_neighbours(ledger, month, after, n, entry.next, n);
}

void unlink(Ledger& ledger, int16_t link)
{
    const auto& entry = entry_at_link(ledger, link);
    join_neighbours(ledger, ledger.months[entry.month_slot], entry.prev, entry.next, entry.next, entry.prev);
}

// Moves the last row into the freed row `row` and re-points whatever named it.
void fill_gap_with_last_row(Ledger& ledger, int16_t row)
{
    const int16_t last = ledger.entry_count;
    if (row == last)
        return;
    auto& moved = entry_at_link(ledger, row);
    moved = std::move(entry_at_link(ledger, last));
    join_neighbours(ledger, ledger.months[moved.month_slot], moved.prev, row, moved.next, row);
}

// The entry a new entry of this day follows: the last of the same or an earlier day (0 = none, the
// new entry heads the chain); passed counts the entries before it. Searching from the tail finds the
// same place as a walk from the head, and costs nothing when entries arrive in day order.
int16_t place_by_day(const Ledger& ledger, int slot, int16_t day, int& passed)
{
    int16_t after = static_cast<int16_t>(ledger.months[slot].tail);
    passed = ledger.months[slot].count;
    while (after != 0 && entry_at_link(ledger, after).day > day) {
        after = entry_at_link(ledger, after).prev;
        --passed;
    }
    return after;
}

// The table grown to hold `needed` rows: see make_room.
bool grow_room(Ledger& ledger, size_t needed)
{
    const size_t grown = std::min<size_t>(ledger.entries.capacity() * 3 / 2, max_entries);
    try {
        ledger.entries.reserve(std::max(needed, grown));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Room for `rows` entries in all, grown by at least half again so that postings one by one stay
// O(1) each; false when memory runs out. The check alone is inline: a year being loaded asks it for
// every entry.
inline bool make_room(Ledger& ledger, int rows)
{
    const size_t needed = static_cast<size_t>(rows);
    return needed <= ledger.entries.capacity() || grow_room(ledger, needed);
}

// Threads the entry just appended as the last row into slot s after `after`, and counts it. Its
// figures are the caller's.
void link_last_row(Ledger& ledger, int slot, int16_t after)
{
    const auto n = static_cast<int16_t>(ledger.entries.size());
    EntryRecord& entry = ledger.entries.back();
    entry.month_slot = static_cast<int16_t>(slot);
    count_entry(ledger, slot, entry, +1);
    link_after(ledger, slot, n, after);
    ++ledger.months[slot].count;
    ++ledger.entry_count;
}

PostResult link_new_entry(Ledger& ledger, int slot, EntryRecord&& record, int16_t after, int position,
                          bool with_balances, bool refuse_negative)
{
    if (ledger.entry_count >= max_entries)
        return {PostStatus::year_full, 0};
    EntryFigures change;
    collect_figures(ledger, change, slot, record, +1, with_balances);
    if (PostStatus status = change.check(refuse_negative); status != PostStatus::ok)
        return {status, 0};
    if (!make_room(ledger, ledger.entry_count + 1))
        return {PostStatus::no_room, 0};
    try {
        ledger.entries.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        return {PostStatus::no_room, 0};
    }
    change.commit();
    link_last_row(ledger, slot, after);
    return {PostStatus::ok, static_cast<int16_t>(position + 1)};
}

// Takes the entry out of its chain and its counts and closes the gap in the table; its figures are
// the caller's.
void take_out(Ledger& ledger, int16_t link)
{
    const EntryRecord& entry = entry_at_link(ledger, link);
    const int slot = entry.month_slot;
    count_entry(ledger, slot, entry, -1);
    unlink(ledger, link);
    fill_gap_with_last_row(ledger, link);
    ledger.entries.pop_back();
    --ledger.months[slot].count;
    --ledger.entry_count;
}

// A year left without entries gives its table back.
void release_if_empty(Ledger& ledger)
{
    if (ledger.entry_count != 0)
        return;
    ledger.entries.clear();
    ledger.entries.shrink_to_fit();
}

// The record's values in place of the entry's: its day, links and position stay. Figures are the caller's.
void overwrite(Ledger& ledger, int slot, EntryRecord& entry, EntryRecord record)
{
    count_entry(ledger, slot, entry, -1);
    count_entry(ledger, slot, record, +1);
    entry.description = std::move(record.description);
    entry.kind = record.kind;
    entry.category = record.category;
    entry.account = record.account;
    entry.amount = record.amount;
}

}  // namespace

std::string_view post_status_message(PostStatus status)
{
    switch (status) {
    case PostStatus::ok:
        return {};
    case PostStatus::no_room:
        return "メモリが足りません！";
    case PostStatus::year_full:
        return "メモリが足りません！\n1年に登録できるのは32,767件までです。";
    case PostStatus::out_of_range:
        return "金額が大きすぎます！";
    case PostStatus::negative_total:
        return "年間の合計がマイナスになります！";
    }
    return {};
}

int16_t link_at_position(const Ledger& ledger, int slot, int position)
{
    const auto& month = ledger.months[slot];
    assert(position >= 0 && position < month.count);
    // Walk from whichever end is nearer; the result is the same.
    if (position < month.count / 2) {
        int link = month.head;
        for (int i = 0; i < position; ++i)
            link = entry_at_link(ledger, link).next;
        return static_cast<int16_t>(link);
    }
    int link = month.tail;
    for (int i = month.count - 1; i > position; --i)
        link = entry_at_link(ledger, link).prev;
    return static_cast<int16_t>(link);
}

PostResult insert_entry(Ledger& ledger, int month, EntryRecord record, bool adjust_balances)
{
    check_record(ledger, record);
    const int slot = slot_of_month(ledger, month);
    int passed = 0;
    const int16_t after = place_by_day(ledger, slot, record.day, passed);
    return link_new_entry(ledger, slot, std::move(record), after, passed, adjust_balances, adjust_balances);
}

PostResult insert_entry_at(Ledger& ledger, int month, int position, const EntryRecord& record)
{
    check_record(ledger, record);
    const int slot = slot_of_month(ledger, month);
    assert(position >= 0 && position <= ledger.months[slot].count);
    const int16_t after = position == 0 ? 0 : link_at_position(ledger, slot, position - 1);
    return link_new_entry(ledger, slot, EntryRecord(record), after, position, true, true);
}

PostStatus change_entry(Ledger& ledger, int month, int position, const EntryRecord& record)
{
    check_record(ledger, record);
    const int slot = slot_of_month(ledger, month);
    const int16_t link = link_at_position(ledger, slot, position);
    EntryRecord& entry = entry_at_link(ledger, link);
    MergedFigures change;
    collect_figures(ledger, change, slot, entry, -1, true);
    collect_figures(ledger, change, slot, record, +1, true);
    if (PostStatus status = change.check(true); status != PostStatus::ok)
        return status;
    change.commit();
    overwrite(ledger, slot, entry, record);
    return PostStatus::ok;
}

PostStatus delete_entry(Ledger& ledger, int month, int position)
{
    const int slot = slot_of_month(ledger, month);
    const int16_t link = link_at_position(ledger, slot, position);
    EntryFigures change;
    collect_figures(ledger, change, slot, entry_at_link(ledger, link), -1, true);
    if (PostStatus status = change.check(true); status != PostStatus::ok)
        return status;
    change.commit();
    take_out(ledger, link);
    release_if_empty(ledger);
    return PostStatus::ok;
}

std::vector<NewEntry> entries_in_month(int month, std::vector<EntryRecord> records)
{
    std::vector<NewEntry> entries;
    entries.reserve(records.size());
    for (EntryRecord& record : records)
        entries.push_back({month, std::move(record)});
    return entries;
}

PostResult post_group(Ledger& ledger, PostingGroup group)
{
    const bool replaces = group.superseded == Superseded::replaced;
    if (replaces && group.entries.empty())
        return {};

    // Judge the whole group against the year as it will be.
    MergedFigures change;
    int16_t old_link = 0;
    int rows = ledger.entry_count + static_cast<int>(group.entries.size());
    if (group.superseded != Superseded::none) {
        const int old_slot = slot_of_month(ledger, group.old_month);
        old_link = link_at_position(ledger, old_slot, group.old_position);
        collect_figures(ledger, change, old_slot, entry_at_link(ledger, old_link), -1, true);
        --rows;
    }
    for (const NewEntry& entry : group.entries) {
        assert(!replaces || entry.month == group.old_month);
        check_record(ledger, entry.record);
        collect_figures(ledger, change, slot_of_month(ledger, entry.month), entry.record, +1, true);
    }
    if (rows > max_entries)
        return {PostStatus::year_full, 0};
    if (PostStatus status = change.check(true); status != PostStatus::ok)
        return {status, 0};
    if (!make_room(ledger, rows))
        return {PostStatus::no_room, 0};

    // Post: nothing below is refused, and with the room made nothing allocates.
    change.commit();
    auto entry = group.entries.begin();
    if (replaces) {
        const int slot = slot_of_month(ledger, group.old_month);
        overwrite(ledger, slot, entry_at_link(ledger, old_link), std::move(entry++->record));
        for (int16_t after = old_link; entry != group.entries.end(); ++entry) {
            ledger.entries.push_back(std::move(entry->record));
            link_last_row(ledger, slot, after);
            after = static_cast<int16_t>(ledger.entries.size());
        }
        return {PostStatus::ok, static_cast<int16_t>(group.old_position + 1)};
    }
    if (group.superseded == Superseded::removed)
        take_out(ledger, old_link);
    int first_position = 0;
    for (; entry != group.entries.end(); ++entry) {
        const int slot = slot_of_month(ledger, entry->month);
        int passed = 0;
        const int16_t after = place_by_day(ledger, slot, entry->record.day, passed);
        if (entry == group.entries.begin())
            first_position = passed + 1;
        ledger.entries.push_back(std::move(entry->record));
        link_last_row(ledger, slot, after);
    }
    release_if_empty(ledger);
    return {PostStatus::ok, static_cast<int16_t>(first_position)};
}

}  // namespace tavelo
