#pragma once
// Hints to the kernel about how the program uses its memory.

#include <cstddef>

// Asks for huge pages behind the whole pages of a large block that is about
// to be filled, so that its first touch costs one fault per 2 MB instead of
// one per 4 KB. A kernel without them ignores the hint.
void AdviseHugePages(void* Begin, size_t Size);
