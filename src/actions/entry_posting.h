// The entry windows' use cases, one call per change: an entry, a batch, a wallet count, a deletion.
// Each judges (texts storable, names the tables can take), notes the fiscal year of the date,
// registers typed names, posts into that year (switching to it first) and commits the files, and
// returns one ChangeResult. The window asks its question before the call and shows the result.
#pragma once

#include "actions/change_result.h"
#include "ledger/batch.h"
#include "ledger/calendar.h"
#include "ledger/cash_count.h"
#include "ledger/entry_input.h"
#include "ledger/ledger.h"
#include "storage/storage_context.h"

namespace tavelo {

// Notes the fiscal year of a date about to be posted (the very first entry sizes the year tables,
// an older one lowers oldest_year) and returns it.
int note_entry_date(Ledger& ledger, const Date& date, const Date& today);

// Whether the new names fit the definition file: refused with "これ以上登録できません！" when not.
ChangeResult judge_new_names(const Ledger& ledger, const NewNames& names);

// Refused when a text has no CP932 form or the typed names would not fit; ok otherwise. Nothing changes.
ChangeResult judge_entry(const Ledger& ledger, const EntryInput& input);
ChangeResult judge_batch(const Ledger& ledger, const Batch& batch, const BatchInput& input);

// Records a new entry in the fiscal year of its date. The input's choices then name the registered
// rows, so a second attempt after a refusal registers nothing twice.
ChangeResult record_entry(StorageContext& context, Ledger& ledger, EntryInput& input);
// Records the batch's lines, all or nothing, on its date.
ChangeResult record_batch(StorageContext& context, Ledger& ledger, Batch& batch, BatchInput& input);

// Books the difference a wallet count found (cash_adjustment, status ok) on today.
ChangeResult count_wallet(StorageContext& context, Ledger& ledger, const CashAdjustment& adjustment);

// Deletes the entry at its place in the loaded year and commits.
ChangeResult remove_entry(StorageContext& context, Ledger& ledger, const SelectedEntry& entry);

}  // namespace tavelo
