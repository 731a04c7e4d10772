// Maps in a window framebuffer's pages at once, before its first drawing
// (the X window's, the Wayland window's shared-memory buffer).
//
// The framebuffer is fresh shared memory: the first pass over it (the layer's
// clearing) takes a page fault for each 4 kB, 33 ms for the 33 MB of a
// 3840x2160 screen, a third of the start-up. Asking the kernel for all the
// pages at once halves that, and a few threads asking for a part each bring
// it to a third again.
#include "graphics/framebuffer_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace gfx {
namespace {

// Past four threads the kernel's own locks take the gain back.
constexpr unsigned max_threads = 4;
// A part per thread no smaller than this: below it a thread costs more
// than it saves. A 1920x1080 buffer (8 MB) still takes four: one thread
// spends 9 ms faulting its pages in, four 3.5 ms.
constexpr std::size_t min_part = 1u << 20;

void populate(std::uintptr_t start, std::uintptr_t end) {
#ifdef MADV_POPULATE_WRITE
    // A failure (an older kernel, memory short) only leaves the pages to be
    // faulted in later, as without this.
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)end;
#endif
}

// Runs work(from, to) over [start, end) in a few parts of whole pages, one
// per thread; the last part takes the rest.
template <typename Work>
void in_parts(std::uintptr_t start, std::uintptr_t end, Work work) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto parts = static_cast<unsigned>(
        std::clamp<std::size_t>((end - start) / min_part, 1, std::min(max_threads, cores)));
    const std::uintptr_t part = ((end - start) / parts) & ~(page - 1);
    std::vector<std::thread> helpers;
    std::uintptr_t from = start;
    for (unsigned k = 1; k < parts; ++k, from += part) {
        try {
            helpers.emplace_back(work, from, from + part);
        } catch (const std::system_error&) {
            break;  // no thread to be had: this one does the rest
        }
    }
    work(from, end);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace

void map_in_pages(void* pixels, std::size_t bytes) {
    if (pixels == nullptr || bytes == 0) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(pixels) & ~(page - 1);
    in_parts(start, reinterpret_cast<std::uintptr_t>(pixels) + bytes, populate);
}

void copy_into_new_pages(void* to, const void* from, std::size_t bytes) {
    if (to == nullptr || from == nullptr || bytes == 0) return;
    const auto base = reinterpret_cast<std::uintptr_t>(to);
    const auto source = reinterpret_cast<std::uintptr_t>(from);
    in_parts(base, base + bytes, [=](std::uintptr_t a, std::uintptr_t b) {
        // The pages asked for at once, then filled: cheaper than a fault each.
        populate(a, b);
        std::memcpy(reinterpret_cast<void*>(a), reinterpret_cast<const void*>(source + (a - base)), b - a);
    });
}

}  // namespace gfx
