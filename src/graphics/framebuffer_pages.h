// Giving a fresh window framebuffer its memory pages before it is drawn.
#pragma once

#include <cstddef>

namespace gfx {

// Maps in every page of `bytes` bytes from `pixels` on, in a few threads for
// a large framebuffer. Kernels without MADV_POPULATE_WRITE (before 5.14)
// leave the pages to be faulted in as they are drawn.
void map_in_pages(void* pixels, std::size_t bytes);
// Copies `bytes` bytes from `from` into the fresh pages at `to`, in a few
// threads for a large picture, each faulting in and filling a part.
void copy_into_new_pages(void* to, const void* from, std::size_t bytes);

}  // namespace gfx
