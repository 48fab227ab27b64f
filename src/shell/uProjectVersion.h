#pragma once
// The program's version syntax: up to four whole numbers separated by ".",
// major.minor.release.build, the build optionally followed by "+" and any
// text; "N/A" means no version.

#include <QString>

#include <cstdint>

struct TProjectVersion {
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Release = 0;
    int32_t Build = 0;
};

// Missing parts are 0; a malformed text keeps the numbers read before the
// fault and leaves the rest 0.
TProjectVersion ReadProjectVersion(const QString& Text);

// 1 when A is newer than B, -1 when B is newer, 0 when they are equal.
int32_t CompareVersion(const QString& A, const QString& B);
