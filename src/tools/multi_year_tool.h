// The reports of tavelo-report that reach over several years or leave in another format: search
// (every year), years (the yearly sums), journal and csv. Read-only, like every report of the tool.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "storage/clock.h"

namespace tavelo {

// Whether the arguments name one of these reports.
bool is_multi_year_report(const std::vector<std::string>& args);

// Runs it; args without the program name, as run_report_tool gets them. Returns the exit status.
int run_multi_year_report(const std::vector<std::string>& args, const Clock& clock, std::ostream& out,
                          std::ostream& err);

// Their lines of the --help text.
std::string multi_year_usage();

}  // namespace tavelo
