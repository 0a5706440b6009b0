// tavelo-report: writes one report of the data folder to standard output or a file. Reads the
// definition file and one fiscal year read-only: it never saves, never asks, never takes the lock.
#pragma once

#include <functional>
#include <optional>
#include <iosfwd>
#include <string>
#include <vector>

#include "storage/clock.h"
#include "tools/exit_status.h"

namespace tavelo {

// Called before the files are read again because the year did not agree with the definition file
// (the program may be between the renames of a save); attempt counts from 1. Sleeps a little
// longer each time unless a test supplies another.
using RereadWait = std::function<void(int attempt)>;

// args without the program name. Lines go to out as UTF-8 with LF unless --output names a file;
// messages go to err. Returns the exit status.
int run_report_tool(const std::vector<std::string>& args, const Clock& clock, std::ostream& out, std::ostream& err,
                    const RereadWait& wait_before_reread = {});

// The --help text.
std::string report_tool_usage();

// A command-line number: plain decimal digits only ("4", not "+4", "4.0" or " 4"); nullopt otherwise.
std::optional<int> parse_number(const std::string& text);

}  // namespace tavelo
