/*
 * Fills the swappable table and the constant one from the same system calls.
 */
#include "platform/uFileCalls.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
// open is variadic, so its own address does not fit the table's three-parameter pointer.
int OpenFile(const char* Name, int Flags, mode_t Mode) { return open(Name, Flags, Mode); }
constexpr TFileCalls Calls = {OpenFile, pread, pwrite, ftruncate, fsync, rename, mkostemp, unlink};
} // namespace

const TFileCalls SystemFileCalls = Calls;
TFileCalls FileCalls = Calls;
