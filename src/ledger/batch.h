// A batch: several lines of one date, optionally on one bank account, booked in one confirmation.
// Holds the lines and the category names typed in the batch until it is posted, and posts a batch
// as a whole: every line or none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ledger/ledger.h"
#include "ledger/posting.h"

namespace tavelo {

inline constexpr int16_t side_income = 0;
inline constexpr int16_t side_expense = 1;

struct BatchLine {
    std::string description;
    int16_t side = side_income;
    // Below the side's registered count a row of its category table; count + k names the k-th new
    // name of the side.
    int16_t category = 0;
    int32_t amount = 0;
    bool operator==(const BatchLine&) const = default;
};

struct Batch {
    std::vector<BatchLine> lines;
    std::vector<std::string> tmp_in_bunrui;   // new income category names, in the order typed
    std::vector<std::string> tmp_out_bunrui;  // new expense category names
    // 1-based row of the list: 1 .. line count are lines, line count + 1 is the blank row; 0 none.
    int16_t selected_line = 0;
};

// Puts the line directly above the selected row (appends when the blank row or nothing is
// selected) and moves the selection down with the row, so several additions keep their order.
void add_line(Batch& batch, BatchLine line);
// A command that adds lines with no row selected adds them at the end: selects the blank row.
// (Adding with nothing selected would otherwise put each further line above the one before it.)
void select_end_if_unselected(Batch& batch);
void replace_selected_line(Batch& batch, BatchLine line);
// The following lines move up; the selection stays on the row number, now the next line.
void remove_selected_line(Batch& batch);
void move_selected_line_up(Batch& batch);
void move_selected_line_down(Batch& batch);

// Appends a new category name to its side's list and returns the category number it stands for.
int16_t add_new_category_name(Batch& batch, const Ledger& ledger, int16_t side, std::string name);
// The registered categories of the side followed by its new names: a position is a category number.
std::vector<std::string> category_choices(const Ledger& ledger, const Batch& batch, int16_t side);
std::string category_name(const Ledger& ledger, const Batch& batch, int16_t side, int16_t category);

struct BatchTotals {
    int64_t income = 0;
    int64_t expense = 0;
};
BatchTotals batch_totals(const Batch& batch);

// Which line commands apply to the selected row (adding and reading a CSV file always do).
struct LineCommands {
    bool up = false;
    bool down = false;
    bool edit_or_delete = false;
};
LineCommands line_commands(const Batch& batch);

// Registers the new names (income, then expense) at the rows their lines already carry and empties
// the lists, so a second attempt after a failed year switch registers nothing twice.
void register_new_categories(Ledger& ledger, Batch& batch);

// How the lines are booked: kind = kind_base + side (1 for cash, 5 on the account).
struct BatchBooking {
    int month = 1;
    int16_t day = 1;
    int16_t kind_base = kind_cash_income;
    int16_t account = 0;
};
EntryRecord batch_record(const BatchLine& line, const BatchBooking& booking);
std::vector<EntryRecord> batch_records(const BatchBooking& booking, const std::vector<BatchLine>& lines);

// Inserts every line in batch order by its day. All or nothing, judged by the year the whole batch
// leaves: when it is refused the ledger is left as it was and the status tells why. position is the
// first line's 1-based chain position.
PostResult post_batch(Ledger& ledger, const BatchBooking& booking, const std::vector<BatchLine>& lines);
// Replaces the entry at the 0-based position of booking.month with the first line and places the
// others right after it, in batch order. All or nothing, judged as post_batch.
PostResult post_batch_over_entry(Ledger& ledger, const BatchBooking& booking, int position,
                                 const std::vector<BatchLine>& lines);
}  // namespace tavelo
