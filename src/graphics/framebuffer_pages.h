// Giving a fresh window framebuffer its memory pages before it is drawn.
#pragma once

#include <cstddef>

namespace gfx {

// Maps in every page of `bytes` bytes from `pixels` on, in a few threads for
// a large framebuffer. Kernels without MADV_POPULATE_WRITE (before 5.14)
// leave the pages to be faulted in as they are drawn.
void map_in_pages(void* pixels, std::size_t bytes);

}  // namespace gfx
