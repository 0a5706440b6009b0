// tavelo-report: writes one report of the data folder to standard output or a file. Reads the
// definition file and one fiscal year read-only: it never saves, never asks, never takes the lock.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "storage/clock.h"

namespace tavelo {

inline constexpr int exit_ok = 0;
inline constexpr int exit_failure = 1;     // a missing or damaged file, an output that could not be written
inline constexpr int exit_bad_usage = 2;   // bad arguments

// args without the program name. Lines go to out as UTF-8 with LF unless --output names a file;
// messages go to err. Returns the exit status.
int run_report_tool(const std::vector<std::string>& args, const Clock& clock, std::ostream& out, std::ostream& err);

// The --help text.
std::string report_tool_usage();

}  // namespace tavelo
