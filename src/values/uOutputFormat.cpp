#include "values/uOutputFormat.h"

#include "messages/uTypes.h"
#include "values/uDateTime.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

TNumberFormatSettings NumberFormatSettings;
uint8_t NumberBase = 10;
bool UseDigitGrouping = true;

namespace {

const QString OutOfRangeText = QStringLiteral("Out of 64-bit range");
const QString UnknownText = QStringLiteral("unknown");

// ---- Regional settings ----

QString OrDefault(const QString& Value, const QString& Default) { return Value.isEmpty() ? Default : Value; }

// Qt has no grouping item, so the size is read off the locale's own text of
// a large number: the digits after its last group separator.
int32_t LocaleGroupSize(const QLocale& Locale)
{
    QLocale Grouping = Locale;
    Grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString Separator = Grouping.groupSeparator();
    const QString Text = Grouping.toString(qlonglong(1234567890));
    const qsizetype Last = Separator.isEmpty() ? -1 : Text.lastIndexOf(Separator);
    return Last < 0 ? 0 : int32_t(Text.size() - Last - Separator.size());
}

// Where the locale puts the sign of a negative number, as a pattern number.
int32_t LocaleNegativePattern(const QLocale& Locale)
{
    const QString Sign = Locale.negativeSign();
    const QString Text = Locale.toString(-1);
    if (Sign.isEmpty())
        return 1;
    if (Text.startsWith(Sign))
        return Text.mid(Sign.size()).front().isSpace() ? 2 : 1;
    if (Text.endsWith(Sign))
        return Text.chopped(Sign.size()).back().isSpace() ? 4 : 3;
    return 1;
}

// The end of the run of Letter that starts at From. (Scanned by hand: these
// run at every start, where a regular expression would load its engine.)
qsizetype RunEnd(const QString& Text, qsizetype From, char16_t Letter)
{
    while (From < Text.size() && Text[From] == Letter)
        ++From;
    return From;
}

bool IsWordCharacter(const QString& Text, qsizetype At)
{
    return At >= 0 && At < Text.size() && (Text[At].isLetterOrNumber() || Text[At] == u'_');
}

// A stored date-time has no time zone, so the zone that Qt's long time
// format carries ("t", "(t)", a whole word of "t"s with the blanks before
// it) is left out.
QString WithoutTimeZone(const QString& Format)
{
    QString Result = Format;
    for (qsizetype i = 0; i < Result.size();) {
        const qsizetype End = RunEnd(Result, i, u't');
        if (End == i || IsWordCharacter(Result, i - 1) || IsWordCharacter(Result, End)) {
            i = std::max(End, i + 1);
            continue;
        }
        qsizetype Start = i;
        if (Start > 0 && Result[Start - 1] == u'(')
            --Start;
        while (Start > 0 && Result[Start - 1].isSpace())
            --Start;
        Result.remove(Start, End + (End < Result.size() && Result[End] == u')') - Start);
        i = Start;
    }
    return Result.trimmed();
}

// Two-digit years would lose the century when a shown date is typed back.
QString WithFullYear(const QString& Format)
{
    QString Result = Format;
    for (qsizetype i = 0; i < Result.size();) {
        const qsizetype End = RunEnd(Result, i, u'y');
        if (End - i == 2) {
            Result.insert(i, QStringLiteral("yy"));
            i = End + 2;
        } else
            i = std::max(End, i + 1);
    }
    return Result;
}

// The characters between the hours and the next field of a time format.
QString TimeSeparatorOf(const QString& TimeFormat)
{
    qsizetype i = 0;
    while (i < TimeFormat.size() && TimeFormat[i].toLower() != u'h')
        ++i;
    while (i < TimeFormat.size() && TimeFormat[i].toLower() == u'h')
        ++i;
    const qsizetype Start = i;
    while (i < TimeFormat.size() && !TimeFormat[i].isLetter())
        ++i;
    return TimeFormat.mid(Start, i - Start).remove(u'\'');
}

// ---- Digits ----

bool IsExtreme(int64_t Value)
{
    return Value == std::numeric_limits<int64_t>::min() || Value == std::numeric_limits<int64_t>::max();
}

uint64_t Magnitude(int64_t Value) { return Value < 0 ? 0 - uint64_t(Value) : uint64_t(Value); }

// Most significant digit first, in NumberBase; empty for 0.
QString DigitString(uint64_t Value)
{
    static constexpr char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    Q_ASSERT(NumberBase >= 2 && NumberBase <= 36);
    QString Result;
    for (; Value > 0; Value /= NumberBase)
        Result.prepend(QLatin1Char(Digits[Value % NumberBase]));
    return Result;
}

struct TFormatSymbols {
    QString Decimal;
    QString Group;
    int32_t GroupSize;
    int32_t FractionGroupSize;
};

TFormatSymbols SymbolsOf(TOutputFormat Format)
{
    TFormatSymbols Symbols = Format == ofDisplay
        ? TFormatSymbols{NumberFormatSettings.DecimalSeparator, NumberFormatSettings.ThousandSeparator,
                         NumberFormatSettings.GroupSize, NumberFormatSettings.FractionGroupSize}
        : TFormatSymbols{QStringLiteral("."), Format == ofGrouped ? QStringLiteral(",") : QString(), 3, 3};
    if (!UseDigitGrouping)
        Symbols.Group.clear();
    return Symbols;
}

QString NegativeText(const QString& Text, TOutputFormat Format)
{
    if (Format != ofDisplay)
        return u'-' + Text;
    const QString& Sign = NumberFormatSettings.NegativeSign;
    switch (NumberFormatSettings.NegativePattern) {
    case 0: return u'(' + Text + u')';
    case 2: return Sign + u' ' + Text;
    case 3: return Text + Sign;
    case 4: return Text + u' ' + Sign;
    default: return Sign + Text;
    }
}

// Digits (most significant first, empty for 0) as the number
// Digits / 10^abs(Decimals); negative Decimals drop the trailing zeros of the
// fraction. The text is built from the least significant digit on.
QString DigitsToText(const QString& Digits, int32_t Decimals, bool Negative, TOutputFormat Format)
{
    const TFormatSymbols Symbols = SymbolsOf(Format);
    qsizetype Left = Digits.size();
    int64_t Position = -std::abs(int64_t(Decimals)); // below 0: a fraction digit
    bool Started = Decimals >= 0; // a fraction's trailing zeros are dropped until a non-zero digit
    QString Text;
    for (;;) {
        const QChar Digit = Left > 0 ? Digits[--Left] : QChar(u'0');
        if (Digit != u'0' || Started) {
            Text.prepend(Digit);
            Started = true;
        }
        ++Position;
        if (Position == 0) {
            if (Started)
                Text.prepend(Symbols.Decimal);
            Started = true;
            if (Left == 0) {
                if (Format != ofDisplay || NumberFormatSettings.LeadingZero == 1)
                    Text.prepend(u'0');
                break;
            }
        } else if (Position > 0) {
            if (Left == 0)
                break;
            if (Symbols.GroupSize > 0 && Position % Symbols.GroupSize == 0)
                Text.prepend(Symbols.Group);
        } else if (Symbols.FractionGroupSize > 0 && Started && -Position % Symbols.FractionGroupSize == 0) {
            Text.prepend(Symbols.Group);
        }
    }
    return Negative ? NegativeText(Text, Format) : Text;
}

// Plain digits from here up to 2^63, an exponent outside.
constexpr long double SmallestPlain = 1e-20L;

// The shortest text that reads back as Value in its own type.
template <typename TFloat>
QString ShortestText(TFloat Value, TOutputFormat Format)
{
    char Buffer[64];
    std::to_chars_result Fixed{Buffer, std::errc::value_too_large};
    const long double Size = std::fabs(Value);
    if (Size < 0x1p63L && (Size >= SmallestPlain || Value == 0))
        Fixed = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed);
    if (Fixed.ec != std::errc()) {
        const auto General = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
        QString Text = QString::fromLatin1(Buffer, General.ptr - Buffer);
        return Format == ofDisplay ? Text.replace(u'.', NumberFormatSettings.DecimalSeparator) : Text;
    }
    const QLatin1String Text(Buffer, Fixed.ptr - Buffer);
    const bool Negative = Text.startsWith(u'-');
    const qsizetype Point = Text.indexOf(u'.');
    const int32_t Decimals = Point < 0 ? 0 : int32_t(Text.size() - Point - 1);
    QString Digits = QString(Text.mid(Negative ? 1 : 0)).remove(u'.');
    while (Digits.startsWith(u'0'))
        Digits.remove(0, 1);
    return DigitsToText(Digits, Decimals, Negative && !Digits.isEmpty(), Format);
}

// In another base: digits while a fraction is left, up to 64 bits of them.
QString BaseFractionText(long double Value, TOutputFormat Format)
{
    if (!(std::fabs(Value) < 0x1p63L))
        return ShortestText(Value, Format);
    long double X = Value;
    int32_t Decimals = 0;
    const long double Limit = (long double)(std::numeric_limits<int64_t>::max() / NumberBase);
    while (X != std::trunc(X) && std::fabs(X) < Limit) {
        X *= NumberBase;
        ++Decimals;
    }
    const int64_t Rounded = int64_t(std::llrint(X));
    return DigitsToText(DigitString(Magnitude(Rounded)), -Decimals, Rounded < 0, Format);
}

// ---- Sizes ----

QString ScaledSizeText(uint64_t Count, int32_t Decimals, char Unit, TOutputFormat Format)
{
    return NumberToText(int64_t(Count), Decimals, Format) + u' ' + QLatin1Char(Unit) + QStringLiteral("iB");
}

// Three significant digits at most: two decimals below 10 units, one below 100.
QString BinaryUnitText(uint64_t Bytes, TOutputFormat Format)
{
    static constexpr char Units[] = "KMGTP";
    for (int u = 0; u < 5; ++u) {
        const uint64_t Scale = uint64_t(1) << (10 * (u + 1));
        const uint64_t Half = Scale / 2;
        if (Bytes < 10 * Scale)
            return ScaledSizeText((Bytes * 100 + Half) / Scale, -2, Units[u], Format);
        if (Bytes < 100 * Scale)
            return ScaledSizeText((Bytes * 10 + Half) / Scale, -1, Units[u], Format);
        if (Bytes < 1024 * Scale)
            return ScaledSizeText((Bytes + Half) / Scale, 0, Units[u], Format);
    }
    // Divided first so that the hundredfold count stays within 64 bits.
    return ScaledSizeText((100 * (Bytes / 128) + (uint64_t(1) << 52)) >> 53, -2, 'E', Format);
}

// ---- Durations ----

TSplitMilliseconds SplitMagnitude(uint64_t Value)
{
    if (Value >= uint64_t(1000) * 0xFFFFFFFFu)
        return {999, 59, 59, 999};
    return {uint32_t(Value / 3600000), uint32_t(Value / 60000 % 60), uint32_t(Value / 1000 % 60),
            uint32_t(Value % 1000)};
}

// "1 year; 5 weeks; " - each unit the value holds, with the list separator.
QString CalendarUnitsText(uint64_t& Value, const QString& ListSeparator)
{
    struct TUnit {
        uint64_t Length;
        const char* One;
        const char* Many;
    };
    static constexpr TUnit Units[] = {
        {365 * uint64_t(MSecsPerDay), "year", "years"},
        {7 * uint64_t(MSecsPerDay), "week", "weeks"},
        {uint64_t(MSecsPerDay), "day", "days"}};
    QString Result;
    for (const TUnit& Unit : Units)
        if (Value >= Unit.Length) {
            const uint64_t n = Value / Unit.Length;
            Result += QString::number(n) + u' ' + TranslateText(QString::fromLatin1(n == 1 ? Unit.One : Unit.Many))
                      + ListSeparator;
            Value %= Unit.Length;
        }
    return Result;
}

// The hours with their separator; nothing (or its width in spaces) when the
// minutes layout has no hours.
QString HoursText(uint32_t Hours, TDurationLayout Layout, bool Pad, const QString& TimeSeparator)
{
    switch (Layout) {
    case dlSeconds: return {};
    case dlFullHours: return QString::number(Hours).rightJustified(2, u'0') + TimeSeparator;
    case dlMinutes:
        if (Hours == 0)
            return Pad ? QStringLiteral("   ") : QString();
        [[fallthrough]];
    default: return (Pad && Hours < 10 ? QStringLiteral(" ") : QString()) + QString::number(Hours) + TimeSeparator;
    }
}

// Minutes that lead the text (no hours before them) need no leading zero.
QString MinutesText(uint32_t Minutes, bool Leading, bool Pad)
{
    if (Minutes >= 10)
        return QString::number(Minutes);
    return (Leading ? (Pad ? QStringLiteral(" ") : QString()) : QStringLiteral("0")) + QString::number(Minutes);
}

// Up to three fraction digits; negative Decimals drop trailing zeros unless
// the text is padded.
QString FractionText(uint32_t Milliseconds, int32_t Decimals, bool Pad, const QString& DecimalSeparator)
{
    if (Milliseconds == 0 && Decimals <= 0)
        return {};
    const bool TrimZeros = Decimals < 0 && !Pad;
    QString Digits;
    switch (std::abs(int64_t(Decimals))) {
    case 1:
        Digits = QString::number(Milliseconds / 100);
        return Decimals > 0 || Digits != u'0' ? DecimalSeparator + Digits : QString();
    case 2: Digits = QString::number(Milliseconds / 10).rightJustified(2, u'0'); break;
    case 3: Digits = QString::number(Milliseconds).rightJustified(3, u'0'); break;
    default: return {};
    }
    if (TrimZeros) {
        while (Digits.endsWith(u'0'))
            Digits.chop(1);
        if (Digits.isEmpty())
            return {};
    }
    return DecimalSeparator + Digits;
}

// ---- Dates ----

// Far beyond every date of years 1 to 9999; keeps the conversions defined.
constexpr double DayLimit = 1e7;

bool IsDayCount(double Value) { return std::isfinite(Value) && std::fabs(Value) < DayLimit; }

std::optional<QDate> DayToDate(int64_t Day)
{
    static const int64_t FirstDay = DateTimeEpoch().daysTo(QDate(1, 1, 1));
    static const int64_t LastDay = DateTimeEpoch().daysTo(QDate(9999, 12, 31));
    if (Day < FirstDay || Day > LastDay)
        return std::nullopt;
    return DateTimeEpoch().addDays(Day);
}

struct TDayAndTime {
    int64_t Days;
    QDate Date;
    int64_t Milliseconds; // of the day, rounded to the nearest
};

// The integral part is the day (also for negative values), the fraction's
// magnitude the time of day. A time that rounds up to midnight moves to the
// next day instead of reading 24:00:00.
std::optional<TDayAndTime> SplitDateTime(double Value)
{
    if (!IsDayCount(Value))
        return std::nullopt;
    int64_t Days = int64_t(std::trunc(Value));
    int64_t Milliseconds = int64_t(std::nearbyint(std::fabs(Value - std::trunc(Value)) * MSecsPerDay));
    if (Milliseconds == MSecsPerDay) {
        Milliseconds = 0;
        ++Days;
    }
    const std::optional<QDate> Date = DayToDate(Days);
    if (!Date)
        return std::nullopt;
    return TDayAndTime{Days, *Date, Milliseconds};
}

QString DateText(const QDate& Date, TOutputFormat Format)
{
    if (Format == ofDisplay)
        return NumberFormatSettings.Locale.toString(Date, NumberFormatSettings.ShortDateFormat);
    return MaskedNumberToText(QStringLiteral("0000"), Date.year()) + u'-'
           + MaskedNumberToText(QStringLiteral("00"), Date.month()) + u'-'
           + MaskedNumberToText(QStringLiteral("00"), Date.day());
}

QString TimeOfDayText(int64_t Milliseconds, int32_t Decimals, TOutputFormat Format)
{
    if (Format == ofDisplay)
        return NumberFormatSettings.Locale.toString(QTime::fromMSecsSinceStartOfDay(int(Milliseconds)),
                                                    NumberFormatSettings.LongTimeFormat);
    return DurationToText(Milliseconds, dlFullHours, Decimals, false, Format);
}

} // namespace

TNumberFormatSettings LocaleNumberFormatSettings(const QLocale& Locale)
{
    TNumberFormatSettings Settings;
    Settings.DecimalSeparator = OrDefault(Locale.decimalPoint(), Settings.DecimalSeparator);
    Settings.ThousandSeparator = Locale.groupSeparator();
    Settings.GroupSize = LocaleGroupSize(Locale);
    Settings.NegativeSign = OrDefault(Locale.negativeSign(), Settings.NegativeSign);
    Settings.NegativePattern = LocaleNegativePattern(Locale);
    Settings.LeadingZero = 1; // Qt's locales all write "0" before the decimal separator
    Settings.ListSeparator = Settings.DecimalSeparator == u',' ? QStringLiteral(";") : QStringLiteral(",");
    Settings.LongTimeFormat = OrDefault(WithoutTimeZone(Locale.timeFormat(QLocale::LongFormat)), Settings.LongTimeFormat);
    Settings.ShortTimeFormat = OrDefault(WithoutTimeZone(Locale.timeFormat(QLocale::ShortFormat)), Settings.ShortTimeFormat);
    const QString TimeSeparator = TimeSeparatorOf(Settings.LongTimeFormat);
    // Blanks around an hour word («12 h 05») or the decimal point would make
    // a duration unreadable.
    if (!TimeSeparator.trimmed().isEmpty() && TimeSeparator != Settings.DecimalSeparator)
        Settings.TimeSeparator = TimeSeparator;
    Settings.ShortDateFormat = OrDefault(WithFullYear(Locale.dateFormat(QLocale::ShortFormat)), Settings.ShortDateFormat);
    Settings.Locale = Locale;
    return Settings;
}

void ReadNumberFormatSettings() { NumberFormatSettings = LocaleNumberFormatSettings(QLocale::system()); }

QString NumberToText(int64_t Value, int32_t Decimals, TOutputFormat Format)
{
    if (IsExtreme(Value))
        return OutOfRangeText;
    return DigitsToText(DigitString(Magnitude(Value)), Decimals, Value < 0, Format);
}

QString NumberToText(int32_t Value, int32_t Decimals, TOutputFormat Format)
{
    return NumberToText(int64_t(Value), Decimals, Format);
}

QString RealToText(long double Value, TOutputFormat Format)
{
    return NumberBase == 10 ? ShortestText(Value, Format) : BaseFractionText(Value, Format);
}

QString RealToText(double Value, TOutputFormat Format)
{
    if (NumberBase != 10)
        return BaseFractionText(Value, Format);
    // Texts are read back in extended precision; rounded once more to a
    // double, a few of the double's shortest texts land on the neighbour.
    char Buffer[64];
    const auto Shortest = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    long double Extended = 0;
    std::from_chars(Buffer, Shortest.ptr, Extended);
    return double(Extended) == Value ? ShortestText(Value, Format) : ShortestText((long double)Value, Format);
}

QString SizeToText(int64_t Bytes, TOutputFormat Format)
{
    const uint64_t Count = Magnitude(Bytes);
    const QString Text = Count < 1024
        ? NumberToText(int64_t(Count), 0, Format) + (Count == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"))
        : BinaryUnitText(Count, Format);
    return Bytes < 0 ? u'-' + Text : Text;
}

// The mask is walked from its last character to its first while a cursor
// runs down the digits from the last one.
QString MaskedNumberToText(const QString& Mask, int64_t Value)
{
    if (IsExtreme(Value))
        return OutOfRangeText;
    const QString Digits = Value == 0 ? QStringLiteral("0") : DigitString(Magnitude(Value));
    const qsizetype Dot = Mask.indexOf(u'.');
    qsizetype Left = Digits.size();
    bool Started = false; // a digit or "0" has been placed
    QString Reversed;
    for (qsizetype k = Mask.size() - 1; k >= 0; --k) {
        const bool LeftOfDot = Dot < 0 || k < Dot;
        switch (Mask[k].unicode()) {
        case u'0':
            Reversed += Left > 0 ? Digits[--Left] : QChar(u'0');
            Started = true;
            break;
        case u'#':
            if (Left > 0) {
                const QChar Digit = Digits[--Left];
                if (Digit == u'0' && !LeftOfDot && !Started) {
                    Reversed += u' ';
                } else {
                    Reversed += Digit;
                    Started = true;
                }
            } else if (LeftOfDot || !Started) {
                Reversed += u' ';
            } else {
                Reversed += u'0';
            }
            break;
        case u'.': Reversed += Started ? u'.' : u' '; break;
        case u',': Reversed += Left > 0 ? u',' : u' '; break;
        case u' ': Reversed += u' '; break;
        case u'+': Reversed += Value < 0 ? u'-' : u'+'; break;
        case u'-': Reversed += Value < 0 ? u'-' : u' '; break;
        default: break;
        }
    }
    std::reverse(Reversed.begin(), Reversed.end());
    return Reversed;
}

TSplitMilliseconds SplitMilliseconds(int64_t Value) { return SplitMagnitude(Magnitude(Value)); }

QString DurationToText(int64_t Value, TDurationLayout Layout, int32_t Decimals, bool Pad, TOutputFormat Format)
{
    const bool Regional = Format == ofDisplay;
    const QString TimeSeparator = Regional ? NumberFormatSettings.TimeSeparator : QStringLiteral(":");
    const QString DecimalSeparator = Regional ? NumberFormatSettings.DecimalSeparator : QStringLiteral(".");
    const QString ListSeparator = Regional ? NumberFormatSettings.ListSeparator : QStringLiteral("; ");

    QString Text = Value < 0 ? QStringLiteral("-") : QString();
    uint64_t Rest = Magnitude(Value);
    if (Layout == dlSeconds && Rest >= 60000)
        Layout = dlMinutes;
    if (Layout == dlDays)
        Text += CalendarUnitsText(Rest, ListSeparator);

    TSplitMilliseconds Parts = SplitMagnitude(Rest);
    if (Layout == dlDays)
        Parts.Hours %= 24;
    Text += HoursText(Parts.Hours, Layout, Pad, TimeSeparator);
    if (Layout != dlSeconds)
        Text += MinutesText(Parts.Minutes, Layout == dlMinutes && Parts.Hours == 0, Pad) + TimeSeparator;
    Text += Layout == dlSeconds ? QString::number(Parts.Seconds) : QString::number(Parts.Seconds).rightJustified(2, u'0');
    return Text + FractionText(Parts.Milliseconds, Decimals, Pad, DecimalSeparator);
}

QString DateToText(double Value, TOutputFormat Format)
{
    if (Value == 0)
        return {};
    const std::optional<QDate> Date = IsDayCount(Value) ? DayToDate(int64_t(std::trunc(Value))) : std::nullopt;
    return Date ? DateText(*Date, Format) : UnknownText;
}

QString TimeToText(double Value, int32_t Decimals, TOutputFormat Format)
{
    if (Format == ofDisplay) {
        const std::optional<TDayAndTime> Split = SplitDateTime(Value);
        return Split ? TimeOfDayText(Split->Milliseconds, Decimals, Format) : UnknownText;
    }
    // The machine form counts the whole value, so it also prints times past a day.
    const double Milliseconds = std::nearbyint(Value * MSecsPerDay);
    if (!(std::fabs(Milliseconds) < 0x1p63))
        return UnknownText;
    return DurationToText(int64_t(Milliseconds), dlFullHours, Decimals, false, Format);
}

QString DateTimeToText(double Value, int32_t Decimals, TOutputFormat Format)
{
    if (Value == 0)
        return {};
    const std::optional<TDayAndTime> Split = SplitDateTime(Value);
    if (!Split)
        return UnknownText;
    if (Format == ofDisplay)
        return DateText(Split->Date, Format)
               + (Split->Milliseconds == 0 ? QString() : u' ' + TimeOfDayText(Split->Milliseconds, Decimals, Format));
    // A time without a date keeps its leading space.
    return (Split->Days == 0 ? QString() : DateText(Split->Date, Format)) + u' '
           + TimeOfDayText(Split->Milliseconds, Decimals, Format);
}
