#pragma once
// Values to text.

#include <QString>

#include <cstdint>

enum TOutputFormat : uint8_t { ofIO, ofGrouped, ofDisplay };

QString NumberToText(int64_t Value, int32_t Decimals = 0, TOutputFormat Format = ofDisplay);
QString NumberToText(int32_t Value, int32_t Decimals = 0, TOutputFormat Format = ofDisplay);
