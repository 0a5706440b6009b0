/*
 * Routes a print request to the layout for its report kind, with both settlement kinds and both
 * detail kinds sharing one layout; build_report runs the same routing into a LineCollector and
 * returns what it gathered.
 */
#include "reports/reports.h"

namespace tavelo {

void print_report(const Ledger& ledger, const PrintRequest& request, OutputChannel& channel)
{
    // A kind that matches no case writes nothing, so build_report yields no lines.
    switch (request.report_kind) {
    case report_monthly_list:
        return itiran_print(ledger, request, channel);
    case report_bank_ledger:
        return bankitiran_print(ledger, request, channel);
    case report_month_summary:
        return tuki_print(ledger, channel);
    case report_holdings:
        return aridaka_print(ledger, channel);
    case report_settlement:
    case report_settlement_alias:
        return kessan_print(ledger, request, channel);
    case report_detail_entries:
    case report_detail_totals:
        return detail_print(ledger, request, channel);
    case report_budget:
        return yosan_print(ledger, request, channel);
    }
}

ReportLines build_report(const Ledger& ledger, const PrintRequest& request)
{
    LineCollector collector;
    print_report(ledger, request, collector);
    return collector.take();
}

}  // namespace tavelo
