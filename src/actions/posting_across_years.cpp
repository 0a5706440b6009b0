/*
 * Makes a posting land in the fiscal year of its date. post_into_year switches the loaded year
 * when needed and runs the posting step. move_into_year takes an entry out of its year before
 * switching and restores it when the move goes wrong. post_correction chooses among an in-year
 * replacement, a plain insert on retry and a move across years. Each reports through one
 * YearPosting.
 */
#include "actions/posting_across_years.h"

#include "ledger/calendar.h"
#include "storage/year_switch.h"

namespace tavelo {

YearPosting post_into_year(StorageContext& context, Ledger& ledger, int fiscal_year, const PostingSteps& post)
{
    YearPosting result;
    const SwitchResult switched = switch_year_for_entry(context, ledger, fiscal_year);
    result.outcome = switched.outcome;
    result.error = switched.error;
    // A failed switch posts nothing: post keeps its default, and the caller sees the switch's
    // outcome and error.
    if (switched.outcome != Outcome::ok)
        return result;
    result.post = post(ledger);
    if (result.post.ok())
        ledger.data_changed = 1;
    return result;
}

YearPosting move_into_year(StorageContext& context, Ledger& ledger, int old_month, int old_position, int fiscal_year,
                           const PostingSteps& post)
{
    YearPosting result;
    const int16_t old_year = ledger.shown_year;
    // The record is copied before the deletion so that it can be inserted back at the same month
    // and position if the move fails.
    const EntryRecord removed =
        entry_at_link(ledger, link_at_position(ledger, slot_of_month(ledger, old_month), old_position));
    if (PostStatus status = delete_entry(ledger, old_month, old_position); status != PostStatus::ok) {
        // outcome stays ok with a refused post, so posted() is false and no year was switched.
        result.post = {status, 0};
        return result;
    }
    // Marks the old year as changed so that the switch saves it without the entry.
    ledger.data_changed = 1;
    result = post_into_year(context, ledger, fiscal_year, post);
    if (result.outcome == Outcome::must_end)
        return result;
    if (result.outcome == Outcome::ok) {
        if (result.post.ok())
            return result;
        // Refused in the new year: the old year was saved without the entry, so go back to it
        // rather than leave the entry only in the window's fields.
        const SwitchResult back = switch_year_for_entry(context, ledger, old_year);
        if (back.outcome == Outcome::must_end) {
            result.outcome = back.outcome;
            return result;
        }
    }
    // The old year is loaded again (or still): put the entry back at its place.
    const int slot = slot_of_month(ledger, old_month);
    // The shown_year check keeps the entry out of any other year that a failed switch left loaded.
    // old_position may equal the count: an entry that was last, at index 3 of four, goes back at 3
    // once the deletion leaves three.
    const bool back_in_place = ledger.shown_year == old_year && old_position <= ledger.months[slot].count &&
                               insert_entry_at(ledger, old_month, old_position, removed).ok();
    if (back_in_place)
        ledger.data_changed = 1;
    result.entry_removed = !back_in_place;
    return result;
}

YearPosting post_correction(StorageContext& context, Ledger& ledger, const Correction& correction,
                            const std::vector<EntryRecord>& records)
{
    // A retry never posts within the year, because the entry is already gone and nothing is left
    // to supersede.
    const bool within_year = !correction.retry && correction.fiscal_year == ledger.shown_year;
    const SelectedEntry& entry = correction.entry;
    const bool same_date =
        within_year && correction.month == entry.selected_month && correction.day == correction.old_day;
    const PostingSteps insert = [&](Ledger& l) { return post_group(l, {entries_in_month(correction.month, records)}); };
    YearPosting result;
    if (within_year) {
        // In the entry's place when the date is unchanged, else moved to the new date: one group.
        result.post = post_group(ledger, {entries_in_month(correction.month, records),
                                          same_date ? Superseded::replaced : Superseded::removed,
                                          entry.selected_month, entry.selected_index});
    } else if (correction.retry) {
        result = post_into_year(context, ledger, correction.fiscal_year, insert);
    } else {
        result = move_into_year(context, ledger, entry.selected_month, entry.selected_index, correction.fiscal_year,
                                insert);
    }
    if (!result.posted())
        return result;
    ledger.data_changed = 1;
    // position is 1-based, so a new entry posted fifth in its month is named by index 4.
    result.place = same_date ? entry
                             : SelectedEntry{static_cast<int16_t>(correction.month),
                                             static_cast<int16_t>(result.post.position - 1)};
    return result;
}

}  // namespace tavelo
