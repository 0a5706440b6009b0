#include "reports/reports.h"

namespace tavelo {

PrintRequest print_request_of(const Ledger& ledger)
{
    return {ledger.report_kind, ledger.report_month, ledger.report_target};
}

ReportLines build_report(const Ledger& ledger, const PrintRequest& request)
{
    switch (request.report_kind) {
    case report_monthly_list:
        return itiran_print(ledger, request);
    case report_bank_ledger:
        return bankitiran_print(ledger, request);
    case report_month_summary:
        return tuki_print(ledger);
    case report_holdings:
        return aridaka_print(ledger);
    case report_settlement:
    case report_settlement_alias:
        return kessan_print(ledger, request);
    case report_detail_entries:
    case report_detail_totals:
        return detail_print(ledger, request);
    }
    return {};
}

void print_report(const Ledger& ledger, const PrintRequest& request, OutputChannel& channel)
{
    write_report(build_report(ledger, request), channel);
}

}  // namespace tavelo
