/*
 * Runs each change from the entry windows through one sequence. It refuses in a view-only run,
 * judges the input without changing anything, notes the date's fiscal year and registers typed
 * names. It then posts into that year through post_into_year and commits through finish_posting.
 * Deletion skips the judging and the year switch and works on the loaded year alone.
 */
#include "actions/entry_posting.h"

#include "ledger/posting.h"
#include "storage/flow_tables.h"

namespace tavelo {

int note_entry_date(Ledger& ledger, const Date& date, const Date& today)
{
    const int fiscal_year = fiscal_year_of(ledger, date.year, date.month);
    note_entry_year(ledger, fiscal_year, fiscal_year_of(ledger, today.year, today.month));
    return fiscal_year;
}

ChangeResult judge_new_names(const Ledger& ledger, const NewNames& names)
{
    if (!registry_takes(ledger, names))
        return refused("これ以上登録できません！");
    return {};
}

namespace {

ChangeResult judged(const std::optional<std::string>& uncodable, const Ledger& ledger, const NewNames& names)
{
    // An uncodable text is reported before the registry is asked, so an input that fails both
    // checks gets the text message.
    if (uncodable)
        return refused(*uncodable);
    return judge_new_names(ledger, names);
}

}  // namespace

ChangeResult judge_entry(const Ledger& ledger, const EntryInput& input)
{
    return judged(uncodable_text_message(input), ledger, new_names(input));
}

ChangeResult judge_batch(const Ledger& ledger, const Batch& batch, const BatchInput& input)
{
    return judged(uncodable_text_message(batch, input), ledger, new_names(batch, input));
}

ChangeResult record_entry(StorageContext& context, Ledger& ledger, EntryInput& input)
{
    if (auto refusal = view_only_refusal(context))
        return *refusal;
    if (ChangeResult judgement = judge_entry(ledger, input); !judgement.ok())
        return judgement;
    const int fiscal_year = note_entry_date(ledger, input.date, context.clock.today());
    // Names are registered here, before the year switch, so a posting that is refused or fails
    // afterwards still leaves them in the tables.
    const EntryRecord record = entry_record_registering_names(ledger, input);
    // month and record are locals captured by reference; the lambda runs inside post_into_year
    // while they are still in scope.
    const int month = input.date.month;
    const YearPosting posting = post_into_year(context, ledger, fiscal_year, [&](Ledger& l) {
        return insert_entry(l, month, record, true);
    });
    return finish_posting(context, ledger, posting);
}

ChangeResult record_batch(StorageContext& context, Ledger& ledger, Batch& batch, BatchInput& input)
{
    if (auto refusal = view_only_refusal(context))
        return *refusal;
    if (ChangeResult judgement = judge_batch(ledger, batch, input); !judgement.ok())
        return judgement;
    const int fiscal_year = note_entry_date(ledger, input.date, context.clock.today());
    const BatchBooking booking = booking_registering_names(ledger, batch, input);
    const YearPosting posting = post_into_year(context, ledger, fiscal_year, [&](Ledger& l) {
        return post_batch(l, booking, batch.lines);
    });
    return finish_posting(context, ledger, posting);
}

ChangeResult count_wallet(StorageContext& context, Ledger& ledger, const CashAdjustment& adjustment)
{
    if (auto refusal = view_only_refusal(context))
        return *refusal;
    if (adjustment.status != PostStatus::ok)
        return refused(std::string(post_status_message(adjustment.status)));
    // A wallet count is booked on today, so the year switched to is today's fiscal year, while the
    // entry goes into the month the adjustment carries.
    const int fiscal_year = note_entry_date(ledger, context.clock.today(), context.clock.today());
    const YearPosting posting = post_into_year(context, ledger, fiscal_year, [&](Ledger& l) {
        return insert_entry(l, adjustment.month, adjustment.entry, true);
    });
    return finish_posting(context, ledger, posting);
}

ChangeResult remove_entry(StorageContext& context, Ledger& ledger, const SelectedEntry& entry)
{
    if (auto refusal = view_only_refusal(context))
        return *refusal;
    // Deletion acts on the loaded year only: there is no year switch and no judging, and a refusal
    // from delete_entry is worded by post_status_message.
    if (const PostStatus status = delete_entry(ledger, entry.selected_month, entry.selected_index);
        status != PostStatus::ok)
        return refused(std::string(post_status_message(status)));
    // Set here because no posting step runs to set it, so the commit below sees the change.
    ledger.data_changed = 1;
    ChangeResult result;
    result.posted = true;
    return committed(context, ledger, result);
}

}  // namespace tavelo
