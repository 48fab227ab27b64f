#pragma once
// Option tables: a program declares each user option once (name, kind,
// default, limits) next to a table of current values; the framework stores
// the values in one INI section and builds the options window from them.

#include <QMetaEnum>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

class TDIniFile;

enum TVisualStyle : uint8_t {
    vsCheck, vsSpin, vsFloat, vsCombo, vsButton, vsString, vsFilename, vsDirectory, vsStrings, vsTime, vsColor,
    vsUnknown
};
constexpr int VisualStyleCount = vsUnknown + 1;

// "Check", "Spin", ..., "Unknown".
const std::array<QString, VisualStyleCount>& VisualStyleNames();

// One option. For vsCombo DefaultStr holds the choices separated by tabs and
// the numbers are choice positions; for the text kinds it is the default text;
// vsTime counts milliseconds; vsFloat gives its default and limits as integers.
struct TOption {
    QString Name; // the INI key; spaced out, the label
    TVisualStyle Typ = vsUnknown;
    int32_t Default = 0;
    int32_t Minimum = 0;
    int32_t Maximum = 0;
    QString DefaultStr;
};

// One value: Num for checks (nonzero is true; -1 when set here), whole
// numbers, choices, milliseconds and colours; Float for vsFloat; Str for the
// text kinds.
struct TParam {
    QString Str;
    int32_t Num = 0;
    double Float = 0;
};

using TOptions = std::span<TOption>;
using TParams = std::span<TParam>;

// Names Options[i] after the i-th member of Type without its two-letter
// prefix, and gives every colour option the whole 32-bit range.
void InitOptionNames(const QMetaEnum& Type, TOptions Options);

// Both raise Exception("Invalid option type.") for vsUnknown.
bool IsDefault(const TOption& Option, const TParam& Param);
void SetDefault(const TOption& Option, TParam& Param);
void SetDefaults(std::span<const TOption> Options, TParams Params);

// Reads (Save false) or writes every value under its option's name in
// Section. A missing key gives the default; read numbers are limited to
// their range, checks keep their lowest bit; combos are stored as the
// choice's text. Raises Exception("Invalid option visual style.") at a
// vsUnknown option, after handling those before it.
void RWOptionValues(std::span<const TOption> Options, TParams Params, bool Save, const QString& Section,
                    TDIniFile& IniFile);

// The value as text: checks "true"/"false", colours as eight hexadecimal
// digits with red first, combos as the choice's text (its number with
// NumbersOnly, or when the list is shorter).
QString OptionToStr(const TOption& Option, const TParam& Param, bool NumbersOnly);
// The value from its text form. Raises Exception("Invalid parameter value.")
// for a check that is neither "true" nor "false", and EConvertError for a
// number that is unreadable or out of range (an empty text gives the default).
void StrToParam(const TOption& Option, const QString& Text, TParam& Param);

// The tab-separated choices of a vsCombo option.
QStringList ComboChoices(const TOption& Option);
