#pragma once
// The framework's date-time: days since 1899-12-30, the fraction is the time
// of day. Values are local wall-clock time unless a caller says otherwise.

#include <QDate>
#include <QTime>

#include <cstdint>

using TDateTime = double;

constexpr int64_t MSecsPerDay = 86400000;

// Day 0.
QDate DateTimeEpoch();
// Whole days since day 0.
TDateTime DateToDateTime(const QDate& Date);
// The fraction of the day.
TDateTime TimeToDateTime(const QTime& Time);

// A file time (nanoseconds since 1970-01-01 UTC) as local time; 0 when the
// instant cannot be converted.
TDateTime FileTimeToLocal(int64_t FileTime);
// The current local time.
TDateTime Now();
