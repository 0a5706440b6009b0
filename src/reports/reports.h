// The report layouts. Each reads the ledger and the print request, changes nothing, and yields
// its lines one by one through the channel's print_line, setting no_page_break once its data rows
// are written. The print window and tavelo-report only choose the channel.
#pragma once

#include "ledger/ledger.h"
#include "reports/output_channel.h"
#include "reports/print_request.h"

namespace tavelo {

// Monthly list of slot report_month (0..11), with a running balance.
void itiran_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out);
// Ledger of the account at row report_target over the shown year.
void bankitiran_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out);
// The twelve months of the shown year side by side.
void tuki_print(const Ledger& ledger, OutputChannel& out);
// Running balances of every account, cash on hand and the total.
void aridaka_print(const Ledger& ledger, OutputChannel& out);
// Income and expense by category for slot report_month, or the year for 12.
void kessan_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out);
// The entries (kind 6) or monthly totals (kind 7) of category report_target in slot
// report_month, or in the whole year for 12.
void detail_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out);

// Each category's budget against what it spent in slot report_month, or in the year for 12.
void yosan_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out);

// The report report_kind asks for. Empty when the kind is none of the report kinds, or when the month or the
// target names nothing in the ledger (no account, no category, no such slot).
ReportLines build_report(const Ledger& ledger, const PrintRequest& request);
// build_report, sent line by line through the channel's print_line. The caller finishes the channel.
void print_report(const Ledger& ledger, const PrintRequest& request, OutputChannel& channel);

}  // namespace tavelo
