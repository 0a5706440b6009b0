/*
 * Edits a batch's line list around its 1-based selection and maps category numbers across a side's
 * registered rows and the batch's new names. It also turns lines into entry records for posting. A
 * number below the side's registered count is a table row. From the count on, it indexes the
 * side's new-name list, which register_new_categories later adds in list order. Posting builds
 * every record first and hands them all to post_group as one group.
 */
#include "ledger/batch.h"

#include <utility>

#include "ledger/registry.h"

namespace tavelo {

namespace {

int line_count(const Batch& batch) { return static_cast<int>(batch.lines.size()); }

// True only for a row holding a line; 0 and the blank row (count + 1) are excluded.
bool selects_a_line(const Batch& batch) { return batch.selected_line >= 1 && batch.selected_line <= line_count(batch); }

int16_t registered_count(const Ledger& ledger, int16_t side)
{
    return side == side_income ? ledger.income_category_count : ledger.expense_category_count;
}

const std::vector<std::string>& new_names(const Batch& batch, int16_t side)
{
    return side == side_income ? batch.tmp_in_bunrui : batch.tmp_out_bunrui;
}

}  // namespace

void add_line(Batch& batch, BatchLine line)
{
    // Inserting at index selected_line − 1 puts the new line on the selected row and pushes the
    // old one down. With 3 lines and row 2 selected, the new line becomes row 2. The increment
    // below then keeps the old line selected at row 3.
    if (selects_a_line(batch))
        batch.lines.insert(batch.lines.begin() + (batch.selected_line - 1), std::move(line));
    else
        batch.lines.push_back(std::move(line));
    // With the blank row selected (row 4 of 3 lines), the append makes selection 5, still the
    // blank row. With 0 it becomes 1, which is why select_end_if_unselected exists.
    ++batch.selected_line;
}

void select_end_if_unselected(Batch& batch)
{
    if (batch.selected_line < 1)
        batch.selected_line = static_cast<int16_t>(line_count(batch) + 1);
}

void replace_selected_line(Batch& batch, BatchLine line)
{
    if (selects_a_line(batch))
        batch.lines[batch.selected_line - 1] = std::move(line);
}

void remove_selected_line(Batch& batch)
{
    if (selects_a_line(batch))
        batch.lines.erase(batch.lines.begin() + (batch.selected_line - 1));
}

void move_selected_line_up(Batch& batch)
{
    // The up flag needs s ≥ 2, so index s − 2 exists for the swap.
    if (!line_commands(batch).up)
        return;
    std::swap(batch.lines[batch.selected_line - 1], batch.lines[batch.selected_line - 2]);
    --batch.selected_line;
}

void move_selected_line_down(Batch& batch)
{
    // The down flag needs s < n, so index s is still a line.
    if (!line_commands(batch).down)
        return;
    std::swap(batch.lines[batch.selected_line - 1], batch.lines[batch.selected_line]);
    ++batch.selected_line;
}

int16_t add_new_category_name(Batch& batch, const Ledger& ledger, int16_t side, std::string name)
{
    auto& names = side == side_income ? batch.tmp_in_bunrui : batch.tmp_out_bunrui;
    names.push_back(std::move(name));
    // Registered count plus the name's index: with 5 registered income rows, the second new name
    // is number 6.
    return static_cast<int16_t>(registered_count(ledger, side) + static_cast<int>(names.size()) - 1);
}

std::vector<std::string> category_choices(const Ledger& ledger, const Batch& batch, int16_t side)
{
    const auto& table = side == side_income ? ledger.income_categories : ledger.expense_categories;
    std::vector<std::string> choices;
    for (int row = 0; row < registered_count(ledger, side); ++row)
        choices.push_back(table[row].name);
    const auto& names = new_names(batch, side);
    choices.insert(choices.end(), names.begin(), names.end());
    return choices;
}

std::string category_name(const Ledger& ledger, const Batch& batch, int16_t side, int16_t category)
{
    const int16_t registered = registered_count(ledger, side);
    if (category >= 0 && category < registered)
        return side == side_income ? ledger.income_categories[category].name : ledger.expense_categories[category].name;
    const auto& names = new_names(batch, side);
    const int k = category - registered;
    // Negative numbers and numbers past both ranges give an empty name.
    return k >= 0 && k < static_cast<int>(names.size()) ? names[k] : std::string();
}

BatchTotals batch_totals(const Batch& batch)
{
    BatchTotals totals;
    for (const BatchLine& line : batch.lines)
        (line.side == side_income ? totals.income : totals.expense) += line.amount;
    return totals;
}

LineCommands line_commands(const Batch& batch)
{
    const int s = batch.selected_line;
    const int n = line_count(batch);
    // With 3 lines and row 3 selected, up and edit_or_delete hold but down does not. On the blank
    // row 4, or with 0, none hold.
    return {s >= 2 && s <= n, s >= 1 && s < n, s >= 1 && s <= n};
}

void register_new_categories(Ledger& ledger, Batch& batch)
{
    for (const std::string& name : batch.tmp_in_bunrui)
        add_income_category(ledger, name);
    for (const std::string& name : batch.tmp_out_bunrui)
        add_expense_category(ledger, name);
    batch.tmp_in_bunrui.clear();
    batch.tmp_out_bunrui.clear();
}

EntryRecord batch_record(const BatchLine& line, const BatchBooking& booking)
{
    EntryRecord record;
    record.day = booking.day;
    record.description = line.description;
    // The base chooses cash or account, and the side (0 or 1) chooses income or expense within it.
    record.kind = static_cast<int16_t>(booking.kind_base + line.side);
    record.category = line.category;
    record.account = booking.account;
    record.amount = line.amount;
    return record;
}

std::vector<EntryRecord> batch_records(const BatchBooking& booking, const std::vector<BatchLine>& lines)
{
    std::vector<EntryRecord> records;
    records.reserve(lines.size());
    for (const BatchLine& line : lines)
        records.push_back(batch_record(line, booking));
    return records;
}

PostResult post_batch(Ledger& ledger, const BatchBooking& booking, const std::vector<BatchLine>& lines)
{
    // Every record is placed in booking.month and passed as a single group, so post_group accepts
    // or refuses them together.
    return post_group(ledger, {entries_in_month(booking.month, batch_records(booking, lines))});
}

PostResult post_batch_over_entry(Ledger& ledger, const BatchBooking& booking, int position,
                                 const std::vector<BatchLine>& lines)
{
    // The same single group, marked as replacing the entry at position within booking.month.
    return post_group(ledger, {entries_in_month(booking.month, batch_records(booking, lines)), Superseded::replaced,
                               booking.month, position});
}

}  // namespace tavelo
