// tavelo-import: posts a bank or card statement into the data folder without opening a window, by
// the statement import's presets and rules. Reading, previewing and posting are the core's; this
// reads the options, prints the preview or what was posted, and holds the program's lock while it
// posts, so that the program and the import never work on the files at once.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "storage/clock.h"

namespace tavelo {

// args without the program name. The preview (--dry-run) and what was posted go to out as UTF-8
// with LF; messages go to err. Returns the exit status: 0 done, 1 refused or failed, 2 bad usage.
int run_import_tool(const std::vector<std::string>& args, const Clock& clock, std::ostream& out, std::ostream& err);

// The --help text.
std::string import_tool_usage();

}  // namespace tavelo
