#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "storage/clock.h"
#include "tools/report_tool.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// This process reads one year, writes one report and ends. Every 4 KB page it touches for the first
// time costs a fault, and on a virtual machine a fault costs more than reading the page's worth of
// the file; so the heap is grown once, up front, from a 2 MB boundary and offered to the kernel for
// 2 MB pages, and the file and the entry table are taken from it instead of being mapped apart. Only
// address space is set aside: what is never touched takes no memory. Whatever does not go as
// planned leaves ordinary pages.
// Kept on a measurement (ten saved years of 32,767 entries, the process timed whole, 30 runs each
// way): the monthly list of a full year took 6.5 ms of CPU and 160 page faults with it, 7.9 ms and
// 1,065 without; a text search over the ten years 81 ms and 190 faults, 90 ms and 5,100 without.
void prepare_heap()
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t large_page = uintptr_t{2} << 20;
    constexpr int room = 16 << 20;
    if (mallopt(M_MMAP_THRESHOLD, room) != 1 || mallopt(M_TRIM_THRESHOLD, 2 * room) != 1 ||
        mallopt(M_TOP_PAD, room) != 1)
        return;
    // A block held and never touched that ends a page before the next 2 MB boundary: allocations
    // after it begin there, and the heap grows by `room` beyond it. Its end takes malloc's own note
    // of the free space, on an ordinary page before the boundary, which must not be touched before
    // the advice is given.
    void* probe = std::malloc(1);
    const auto next = reinterpret_cast<uintptr_t>(probe);
    const uintptr_t boundary = (next + 8192 + large_page - 1) & ~(large_page - 1);
    void* volatile skipped = std::malloc(boundary - next - 4096);
    std::free(probe);
    const auto top = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (skipped != nullptr && top > boundary)
        ::madvise(reinterpret_cast<void*>(boundary), top - boundary, MADV_HUGEPAGE);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    prepare_heap();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const tavelo::SystemClock clock;
    return tavelo::run_report_tool(args, clock, std::cout, std::cerr);
}
