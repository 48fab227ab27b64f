#pragma once
// Values to text: numbers, byte counts, durations, dates and times, in the
// machine form (ofIO), a fixed grouped form (ofGrouped) and the user's
// regional form (ofDisplay).

#include <QLocale>
#include <QString>

#include <cstdint>

enum TOutputFormat : uint8_t { ofIO, ofGrouped, ofDisplay };

enum TDurationLayout : uint8_t { dlSeconds, dlMinutes, dlHours, dlFullHours, dlDays };

// The user's regional number, date and time settings, read once at start.
struct TNumberFormatSettings {
    QString DecimalSeparator = QStringLiteral(".");
    QString ThousandSeparator = QStringLiteral(",");
    int32_t GroupSize = 3;
    int32_t FractionGroupSize = 0; // 0: fraction digits are not grouped
    QString NegativeSign = QStringLiteral("-");
    // 0 "(N)", 1 "-N", 2 "- N", 3 "N-", 4 "N -"; any other value as 1.
    int32_t NegativePattern = 1;
    int32_t LeadingZero = 2; // 1: "0" before a separator with no integer digits
    QString ListSeparator = QStringLiteral(";");
    QString TimeSeparator = QStringLiteral(":");
    // Date and time formats in QLocale's format syntax, and the locale whose
    // month and day names they use.
    QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    QString LongTimeFormat = QStringLiteral("HH:mm:ss");
    QString ShortTimeFormat = QStringLiteral("HH:mm");
    QLocale Locale = QLocale(QLocale::C);
};

extern TNumberFormatSettings NumberFormatSettings;

// The radix of every digit string (2 to 36); 10 except while a caller prints
// a number in another base through TNumberBaseScope.
extern uint8_t NumberBase;
// When off, no format writes a group separator.
extern bool UseDigitGrouping;

// Prints in another base for the lifetime of the object; the base returns to
// 10 afterwards, also when the formatting throws.
class TNumberBaseScope {
public:
    explicit TNumberBaseScope(uint8_t Base) { NumberBase = Base; }
    ~TNumberBaseScope() { NumberBase = 10; }
    TNumberBaseScope(const TNumberBaseScope&) = delete;
    TNumberBaseScope& operator=(const TNumberBaseScope&) = delete;
};

// The settings as the given locale defines them.
TNumberFormatSettings LocaleNumberFormatSettings(const QLocale& Locale);
// Fills NumberFormatSettings from the user's locale (LC_ALL, LC_NUMERIC, LANG).
void ReadNumberFormatSettings();

// Value / 10^abs(Decimals); negative Decimals drop the trailing zeros of the
// fraction. The two extreme 64-bit values give "Out of 64-bit range".
QString NumberToText(int64_t Value, int32_t Decimals = 0, TOutputFormat Format = ofDisplay);
QString NumberToText(int32_t Value, int32_t Decimals = 0, TOutputFormat Format = ofDisplay);
// The shortest decimal text that reads back as Value in the type it has, so
// a double 0.7 gives «0.7». Decimal digits whatever NumberBase says; an
// exponent («1e+20») from 2^63 on and where plain digits would run long.
QString RealToText(long double Value, TOutputFormat Format);
QString RealToText(double Value, TOutputFormat Format);
// A byte count with a power-of-two unit: "1023 bytes", "1.5 KiB", "118 MiB".
QString SizeToText(int64_t Bytes, TOutputFormat Format);
// Value laid into a picture of "0", "#", ".", ",", " ", "+" and "-".
QString MaskedNumberToText(const QString& Mask, int64_t Value);

struct TSplitMilliseconds {
    uint32_t Hours = 0; // not limited to 24
    uint32_t Minutes = 0;
    uint32_t Seconds = 0;
    uint32_t Milliseconds = 0;
};
// Saturates at 999:59:59.999 from 1000 * (2^32 - 1) ms on.
TSplitMilliseconds SplitMilliseconds(int64_t Value);
QString DurationToText(int64_t Value, TDurationLayout Layout, int32_t Decimals, bool Pad, TOutputFormat Format);

// Date-times are days since 1899-12-30 with the time of day as the fraction.
QString DateToText(double Value, TOutputFormat Format);
QString TimeToText(double Value, int32_t Decimals, TOutputFormat Format);
QString DateTimeToText(double Value, int32_t Decimals, TOutputFormat Format);
