/*
 * Carries out the correction of one entry for the correction window. correct_entry and
 * correct_batch refuse in a view-only run, judge the input, note its fiscal year and register
 * typed names, then pass a Correction through post_correction and finish_posting. post_and_note
 * writes the outcome back into the CorrectionLink, so the next attempt knows whether it only
 * inserts.
 */
#include "actions/correction_link.h"

#include "actions/entry_posting.h"

namespace tavelo {

void finish_correction(CorrectionLink& link, const ChangeResult& result)
{
    // Tested before posted so that an entry that was removed and not posted leaves the link at −1;
    // a successful posting resets it to 0 below.
    if (result.entry_removed)
        link.m_is_retry = -1;
    if (!result.posted)
        return;
    link.m_is_retry = 0;
    link.changed = true;
    link.modal_result = 0;
    link.entry = result.place;
}

namespace {

ChangeResult post_and_note(StorageContext& context, Ledger& ledger, CorrectionLink& link,
                           const Correction& correction, const std::vector<EntryRecord>& records)
{
    ChangeResult result = finish_posting(context, ledger, post_correction(context, ledger, correction, records));
    finish_correction(link, result);
    return result;
}

}  // namespace

ChangeResult correct_entry(StorageContext& context, Ledger& ledger, CorrectionLink& link, EntryInput& input,
                           int16_t old_day)
{
    if (auto refusal = view_only_refusal(context))
        return *refusal;
    if (ChangeResult judgement = judge_entry(ledger, input); !judgement.ok())
        return judgement;
    const int fiscal_year = note_entry_date(ledger, input.date, context.clock.today());
    const EntryRecord record = entry_record_registering_names(ledger, input);
    // Names are registered before this is built, so a refused posting leaves them registered. The
    // link's retry flag and entry decide between only inserting and superseding the entry.
    const Correction correction{fiscal_year, input.date.month, record.day, old_day, link.retry(), link.entry};
    return post_and_note(context, ledger, link, correction, {record});
}

ChangeResult correct_batch(StorageContext& context, Ledger& ledger, CorrectionLink& link, Batch& batch,
                           BatchInput& input, int16_t old_day)
{
    if (auto refusal = view_only_refusal(context))
        return *refusal;
    if (ChangeResult judgement = judge_batch(ledger, batch, input); !judgement.ok())
        return judgement;
    const int fiscal_year = note_entry_date(ledger, input.date, context.clock.today());
    const BatchBooking booking = booking_registering_names(ledger, batch, input);
    // The batch's month and day come from its booking, not straight from input.date.
    const Correction correction{fiscal_year, booking.month, booking.day, old_day, link.retry(), link.entry};
    return post_and_note(context, ledger, link, correction, batch_records(booking, batch.lines));
}

}  // namespace tavelo
