// gfx_pixels.cpp -- the blocks that pictures and texture levels live in
// (a file of its own: the image readers use it without the device)
#include "platform/gfx/gfx_local.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {
constexpr size_t LARGE_PAGE = size_t{2} << 20;
constexpr size_t LARGE_FROM = size_t{4} << 20;   // smaller blocks stay with the ordinary heap
}  // namespace

void *Gfx_Allocate_Pixels(size_t bytes)
{
    if (bytes < LARGE_FROM)
        return ::operator new(bytes);
    const size_t rounded = (bytes + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    void *p = std::aligned_alloc(LARGE_PAGE, rounded);
    if (!p)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    madvise(p, rounded, MADV_HUGEPAGE);   // a hint: without large pages the block works as it is
#endif
    return p;
}

void Gfx_Free_Pixels(void *p, size_t bytes)
{
    if (bytes < LARGE_FROM)
        ::operator delete(p);
    else
        std::free(p);
}
