// How a storage operation or a use case ended: the one vocabulary both speak, so a caller never
// translates one result type into another.
#pragma once

namespace tavelo {

enum class Outcome {
    ok,
    refused,      // judged and not done: the reason says why (or the user cancelled a question)
    file_failed,  // a file could not be written or read: the FileError names it and says why
    must_end,     // a fatal message was shown already: the caller shows nothing more and ends the run
    // Storage's older names for the same outcomes.
    cancelled = refused,
    save_failed = file_failed,
};

}  // namespace tavelo
