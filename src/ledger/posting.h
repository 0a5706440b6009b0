// The only operations that add, change and remove entries of the loaded year. Each keeps the
// month chains, every total and the running balances in step, or refuses and changes nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ledger/ledger.h"

namespace tavelo {

enum class PostStatus {
    ok,
    no_room,         // memory ran out
    year_full,       // the year already holds the most entries a year can hold (max_entries)
    out_of_range,    // a figure or balance would leave the signed 32-bit range
    negative_total,  // the year's income or expense, or an account's deposits or withdrawals, would drop below 0
};

// A loader treats both as a lack of room: the file cannot be read into the ledger.
inline bool lacks_room(PostStatus status) { return status == PostStatus::no_room || status == PostStatus::year_full; }

struct PostResult {
    PostStatus status = PostStatus::ok;
    int16_t position = 0;  // 1-based position of the entry in its month chain; 0 on failure
    bool ok() const { return status == PostStatus::ok; }
};

// The message a window shows for a refused posting; empty for ok.
std::string_view post_status_message(PostStatus status);

// Links the entry into its month chain after every entry of the same or an earlier day. Balances
// move only with adjust_balances: a stored entry is already in them. A user's posting (balances
// adjusted) is refused when it would drive a yearly total below 0; a year being loaded may pass
// through negative partial sums, since only its final totals are checked. A record moved in is taken
// without a copy when posted.
PostResult insert_entry(Ledger& ledger, int month, EntryRecord record, bool adjust_balances);
// Puts the entry at an explicit 0-based position (0 .. count) regardless of its day; balances move.
PostResult insert_entry_at(Ledger& ledger, int month, int position, const EntryRecord& record);
// Replaces description, kind, category, account and amount; the day and chain position stay.
PostStatus change_entry(Ledger& ledger, int month, int position, const EntryRecord& record);
PostStatus delete_entry(Ledger& ledger, int month, int position);

// What a group does to an entry already in the year.
enum class Superseded {
    none,      // nothing: the group only adds entries
    removed,   // the entry leaves (a correction that moves it to another date of the year)
    replaced,  // the first new entry takes its place, day and position, and the others follow it
};

// An entry a group adds: its calendar month and its record.
struct NewEntry {
    int month = 1;
    EntryRecord record;
};
// The records as new entries of one calendar month.
std::vector<NewEntry> entries_in_month(int month, std::vector<EntryRecord> records);

// Entries posted together or not at all: the lines of a batch or of a statement, or a correction's
// new entries with the entry they stand in for. The group is judged once, by the figures it leaves
// behind (a negative line may be offset by another, an entry moved within its year leaves and comes
// back), and then posted with nothing further refused; a refusal leaves the ledger as it was.
struct PostingGroup {
    std::vector<NewEntry> entries;  // posted in order, each by its day unless replaced
    Superseded superseded = Superseded::none;
    int old_month = 1;     // the superseded entry: its calendar month (every new entry's, when replaced)
    int old_position = 0;  // and 0-based position
};

// Posts the group. position is the first new entry's 1-based position as it was posted (0 when the
// group holds none); balances move.
PostResult post_group(Ledger& ledger, PostingGroup group);

// Row number (link) of the entry at a 0-based position of a month chain.
int16_t link_at_position(const Ledger& ledger, int slot, int position);

}  // namespace tavelo
