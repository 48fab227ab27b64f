#pragma once
// Values to text.

#include <QString>

#include <cstdint>

enum TOutputFormat : uint8_t { ofIO, ofGrouped, ofDisplay };

// The user's regional number settings, read once at start.
struct TNumberFormatSettings {
    QString DecimalSeparator = QStringLiteral(".");
    QString ThousandSeparator = QStringLiteral(",");
    int32_t GroupSize = 3;
    int32_t FractionGroupSize = 0;
    QString NegativeSign = QStringLiteral("-");
    int32_t NegativePattern = 1;
    int32_t LeadingZero = 2;
    QString ListSeparator = QStringLiteral(";");
    QString TimeSeparator = QStringLiteral(":");
};

extern TNumberFormatSettings NumberFormatSettings;

// Fills NumberFormatSettings from the user's locale.
void ReadNumberFormatSettings();

QString NumberToText(int64_t Value, int32_t Decimals = 0, TOutputFormat Format = ofDisplay);
QString NumberToText(int32_t Value, int32_t Decimals = 0, TOutputFormat Format = ofDisplay);
