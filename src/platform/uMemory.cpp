#include "platform/uMemory.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void AdviseHugePages(void* Begin, size_t Size)
{
    // madvise needs a page-aligned start, so the range shrinks inward: with 4096-byte pages,
    // 0x1234 to 0x4234 becomes 0x2000 to 0x4000.
    const uintptr_t Page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t From = (uintptr_t(Begin) + Page - 1) & ~(Page - 1);
    const uintptr_t To = (uintptr_t(Begin) + Size) & ~(Page - 1);
    if (To > From)
        madvise(reinterpret_cast<void*>(From), To - From, MADV_HUGEPAGE);
}
