// The exit statuses of the command-line tools.
#pragma once

namespace tavelo {

inline constexpr int exit_ok = 0;
inline constexpr int exit_failure = 1;     // a missing or damaged file, an output that could not be written
inline constexpr int exit_bad_usage = 2;   // bad arguments

}  // namespace tavelo
