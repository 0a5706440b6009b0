/*
 * Posts the due dates of recurring entries and keeps each entry's last_recorded mark in step with
 * what the year files hold. due_items lists the dates. record_due_items first checks every choice,
 * then walks the decided items oldest first. It posts each recorded item with record_one, which
 * saves the year together with the marks, and saves any trailing skips alone at the end. The
 * caller's entries take the marked copy only after a successful save, or after a failed one
 * flagged replaced. save_recurring_entries checks the list and writes it.
 */
#include "actions/recurring_posting.h"

#include <algorithm>

#include "actions/entry_posting.h"
#include "ledger/entry_input.h"
#include "ledger/posting.h"
#include "storage/daily_backup.h"
#include "storage/recurring_file.h"
#include "storage/year_file.h"

namespace tavelo {

namespace {

// The registered row of a name, or the name typed so that posting registers it again.
template <typename Rows>
NameChoice choice_of(const Rows& rows, const std::string& name)
{
    // Exact match on the name, and the first matching row wins. For example, a category at row 2
    // gives {2, empty}, while an unknown name gives {-1, name}, so posting registers it.
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].name == name)
            return {static_cast<int16_t>(row), {}};
    return {-1, name};
}

EntryInput entry_input_of(const Ledger& ledger, const RecurringEntry& entry, const DueItem& item)
{
    EntryInput input;
    input.date = item.date;
    input.description = entry.description;
    input.kind = entry.kind;
    if (const auto side = category_side(entry.kind))
        input.category = *side == side_income ? choice_of(ledger.income_categories, entry.category)
                                              : choice_of(ledger.expense_categories, entry.category);
    if (is_bank_kind(entry.kind))
        input.account = choice_of(ledger.accounts, entry.account);
    // A fixed amount on the recurring entry wins. Otherwise the amount typed for this date is
    // used, or 0 when none was typed; choices_refusal rejects that case beforehand for a recorded
    // item.
    input.amount = entry.amount ? *entry.amount : item.amount.value_or(0);
    return input;
}

std::optional<std::string> choices_refusal(const std::vector<RecurringEntry>& entries,
                                           const std::vector<DueItem>& items)
{
    // Each entry's own items, in list order, are checked against its mark by mark_after_choices.
    // Items that name no entry are not seen here; the index check below catches them.
    for (size_t e = 0; e < entries.size(); ++e) {
        std::vector<Date> dates;
        std::vector<DueChoice> choices;
        for (const DueItem& item : items) {
            if (item.entry != e)
                continue;
            dates.push_back(item.date);
            choices.push_back(item.choice);
        }
        if (auto refusal = mark_after_choices(entries[e], dates, choices).refusal)
            return refusal;
    }
    for (const DueItem& item : items) {
        if (item.entry >= entries.size())
            return std::string("定期がありません");
        if (item.choice == DueChoice::record && !entries[item.entry].amount && item.amount.value_or(0) < 1)
            return "「" + entries[item.entry].description + "」の金額を入れてください";
    }
    return std::nullopt;
}

// The items decided (recorded or skipped), oldest first; equal dates keep the list's order.
std::vector<DueItem> decided_in_date_order(const std::vector<DueItem>& items)
{
    std::vector<DueItem> decided;
    for (const DueItem& item : items)
        if (item.choice != DueChoice::later)
            decided.push_back(item);
    std::stable_sort(decided.begin(), decided.end(),
                     [](const DueItem& a, const DueItem& b) { return a.date < b.date; });
    return decided;
}

// Posts one date and commits it with the marks; on a failed commit the entry leaves the ledger
// again, so that no later save writes it without its mark.
ChangeResult record_one(StorageContext& context, Ledger& ledger, const std::vector<RecurringEntry>& marked,
                        EntryInput input)
{
    if (ChangeResult judgement = judge_entry(ledger, input); !judgement.ok())
        return judgement;
    const int fiscal_year = note_entry_date(ledger, input.date, context.clock.today());
    const EntryRecord record = entry_record_registering_names(ledger, input);
    const int month = input.date.month;
    const YearPosting posting = post_into_year(context, ledger, fiscal_year, [&](Ledger& l) {
        return insert_entry(l, month, record, true);
    });
    // A refused, failed or ending posting is returned unchanged, so marks are written only
    // alongside a posted entry.
    ChangeResult result = posting_result(posting);
    if (!result.ok())
        return result;
    RecurringFileBytes marks = recurring_file_bytes(context.data_folder, marked);
    if (marks.error) {
        // The entry is removed again, using the 0-based index of its 1-based position, so the
        // ledger holds no entry whose mark was never written.
        delete_entry(ledger, month, posting.post.position - 1);
        return file_failure(*marks.error);
    }
    // The year and the marks go out in one save, so a recorded date and its mark reach disk
    // together.
    const StorageResult saved = save_year(context, ledger, {std::move(marks.file)});
    // A failure flagged replaced keeps the entry, and record_due_items then adopts the marks as
    // well, so the ledger and the marks stay matched.
    if (saved.status == Outcome::file_failed && !saved.error.replaced) {
        delete_entry(ledger, month, posting.post.position - 1);
        return file_failure(saved.error);
    }
    result.outcome = saved.status;
    result.error = saved.status == Outcome::ok ? std::nullopt : std::optional<FileError>(saved.error);
    return result;
}

}  // namespace

std::vector<DueItem> due_items(const std::vector<RecurringEntry>& entries, const Ledger& ledger, const Date& today)
{
    std::vector<DueItem> items;
    for (size_t e = 0; e < entries.size(); ++e)
        for (const Date& date : due_dates(entries[e], ledger, today))
            items.push_back({e, date, DueChoice::record, std::nullopt});
    std::stable_sort(items.begin(), items.end(), [](const DueItem& a, const DueItem& b) { return a.date < b.date; });
    return items;
}

ChangeResult record_due_items(StorageContext& context, Ledger& ledger, std::vector<RecurringEntry>& entries,
                              const std::vector<DueItem>& items)
{
    if (auto refusal = view_only_refusal(context))
        return *refusal;
    if (auto refusal = choices_refusal(entries, items))
        return refused(*refusal);
    std::vector<RecurringEntry> marked = entries;
    bool marks_pending = false;
    ChangeResult last;
    // Items run oldest first, so each entry's mark ends at the latest date decided for it. For
    // example, skipping one month and recording the next leaves the later date.
    for (const DueItem& item : decided_in_date_order(items)) {
        marked[item.entry].last_recorded = item.date;
        if (item.choice == DueChoice::skip) {
            marks_pending = true;
            continue;
        }
        // marked already holds this date's mark and the marks of earlier skips, so record_one
        // writes them all with the entry.
        last = record_one(context, ledger, marked, entry_input_of(ledger, entries[item.entry], item));
        if (!last.ok()) {
            if (last.error && last.error->replaced)
                entries = marked;
            return last;
        }
        entries = marked;
        marks_pending = false;
    }
    // No skip came after the last recording, so the marks are already on disk. When no item was
    // decided, last is a default ok.
    if (!marks_pending)
        return last;
    // Only skip marks remain unsaved, so the recurring file is written on its own, after
    // back_up_before_save.
    back_up_before_save(context);
    if (auto error = save_recurring(context.data_folder, marked, context.write_fault))
        return file_failure(*error);
    entries = marked;
    return last;
}

ChangeResult save_recurring_entries(StorageContext& context, const std::vector<RecurringEntry>& entries)
{
    if (auto refusal = view_only_refusal(context))
        return *refusal;
    for (const RecurringEntry& entry : entries) {
        if (auto problem = recurring_problem(entry))
            return refused("「" + entry.description + "」: " + *problem);
        EntryInput texts;
        texts.description = entry.description;
        texts.kind = entry.kind;
        // Choices of -1 carrying the typed names make the text check cover the category and
        // account names as well as the description.
        texts.category = {-1, entry.category};
        texts.account = {-1, entry.account};
        if (auto uncodable = uncodable_text_message(texts))
            return refused(*uncodable);
    }
    back_up_before_save(context);
    if (auto error = save_recurring(context.data_folder, entries, context.write_fault))
        return file_failure(*error);
    return {};
}

}  // namespace tavelo
