#pragma once
// Shared by the fuzz targets: the headless application and units every
// reader needs, checks that stop the run with the failing condition, and
// the ways of turning fuzz bytes into the inputs of the readers.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Once per process, from LLVMFuzzerInitialize: a headless QApplication, the
// framework's units, and messages answered with "&Ignore" (else -1) so that
// no window ever opens.
void InitFuzzing(int* argc, char*** argv);

// How many messages the readers raised since the start of the process.
int FuzzMessageCount();

[[noreturn]] void FuzzFailure(const char* Condition, const char* File, int Line);

// Unlike assert, stays on in every build type.
#define FUZZ_CHECK(Condition) ((Condition) ? void(0) : FuzzFailure(#Condition, __FILE__, __LINE__))

QByteArray FuzzBytes(const uint8_t* Data, size_t Size);
// The bytes taken as UTF-16 code units, so that every code unit, lone
// surrogates included, can reach the reader; an odd last byte is dropped.
QString FuzzUtf16(const uint8_t* Data, size_t Size);

// A file of this process's own temporary folder (removed at exit), so that
// parallel fuzzing jobs never share one.
QString FuzzTempFile(const QString& Name);
void FuzzWriteFile(const QString& FileName, const QByteArray& Bytes);
