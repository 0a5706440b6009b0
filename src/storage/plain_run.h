// The year reader's fast path, and the one place where a record is split on raw CP932 bytes instead
// of decoded text. Why that is sound: a CP932 double-byte character's second byte is 0x40..0x7E or
// 0x80..0xFC, so it is never a quote (0x22), a comma (0x2C), a CR (0x0D) or a LF (0x0A); the splitting
// of a line into its fields by those bytes is therefore the same on the bytes as on the decoded text.
// The one byte that can be both is 0x5C, the backslash and the second byte of 表, ソ, 能 and many
// more: a description whose bytes hold a backslash character (found by walking the lead bytes) is
// not plain, and the general reader takes it. Every line a run takes gives the record the general
// reader (read_record and parse_record, year_records.h) gives; plain_run_test checks that on a table
// of lines, the lines a run must refuse among them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "storage/year_records.h"

namespace tavelo {

// The fast way through a year file's CP932 bytes: a run of lines that have the shape every written
// record has ("date","description",kind,category,account,amount with an ASCII date, no quote inside a
// field but "" pairs in the description, no backslash character), read straight from their bytes, the
// descriptions of the whole run decoded in one call. A run ends before the first line that lacks that
// shape or has bytes that are not CP932: the general reader (read_record and parse_record) takes that
// line, and gives the same result for every line a run takes.
class PlainRun {
public:
    // When the run is spent, reads a new one from the cursor's line on and moves the cursor past it.
    // True while the run has a record left.
    bool fill(DecodingCursor& lines);
    // The run's next record; false when it is spent.
    bool take(StoredRecord& record);

private:
    size_t gather(DecodingCursor& lines);
    size_t decode_each(size_t gathered);

    std::vector<StoredRecord> records_;  // the run's records, descriptions not yet taken
    std::vector<bool> doubled_;          // whether a description holds "" pairs
    std::string raw_;                    // the run's descriptions as written, each ended by a CR
    std::string text_;                   // room for them decoded
    size_t text_size_ = 0;
    size_t text_next_ = 0;
    size_t size_ = 0;
    size_t next_ = 0;
};

}  // namespace tavelo
