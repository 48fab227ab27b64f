/*
 * Turns option values into text and back, compares them with their defaults, and moves them
 * between parameters and a section of the INI file. A TOption describes a value (style, name,
 * bounds, default) and the TParam at the same index holds it, so both lists must run in parallel.
 * The style selects which member of the parameter is used: Num, Float or Str. InitOptionNames has
 * to run before values are read or written if the names come from an enum, because the option name
 * is the INI key.
 */
#include "config/uOptions.h"

#include "config/uDIniFile.h"
#include "messages/uTypes.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"

#include <algorithm>

namespace {

[[noreturn]] void InvalidOptionType() { throw Exception(QStringLiteral("Invalid option type.")); }

// Relies on the text styles being neighbours in TVisualStyle; a style inserted between vsString
// and vsStrings would count as text.
bool IsText(TVisualStyle Typ) { return Typ >= vsString && Typ <= vsStrings; }

// vsCheck also lives in Num but is left out: callers handle it first, since any non-zero value
// means on.
bool HoldsNum(TVisualStyle Typ) { return Typ == vsSpin || Typ == vsCombo || Typ == vsTime || Typ == vsColor; }

// Colours are 0x00BBGGRR; their text puts red first.
int32_t SwapRedBlue(int32_t Color)
{
    // Swaps the lowest and third bytes and keeps the other two, so 0x00112233 becomes 0x00332211.
    // Applying it twice restores the value, which is why one function serves both directions.
    const uint32_t C = uint32_t(Color);
    return int32_t((C & 0xFF00FF00u) | ((C & 0xFFu) << 16) | ((C >> 16) & 0xFFu));
}

int32_t ReadInteger(const TOption& Option, const QString& Text)
{
    return TextToInteger(Text, ifIO, Option.Minimum, Option.Default, Option.Maximum, 1, nullptr);
}

} // namespace

const std::array<QString, VisualStyleCount>& VisualStyleNames()
{
    // Built once, on the first call; later callers share the same array. A list shorter than
    // VisualStyleCount would still compile and leave null pointers at its end.
    static const std::array<QString, VisualStyleCount> Names = [] {
        const char* const Members[VisualStyleCount] = {"vsCheck",    "vsSpin",      "vsFloat",   "vsCombo",
                                                       "vsButton",   "vsString",    "vsFilename", "vsDirectory",
                                                       "vsStrings",  "vsTime",      "vsColor",   "vsUnknown"};
        std::array<QString, VisualStyleCount> Result;
        for (int i = 0; i < VisualStyleCount; ++i)
            Result[i] = EnumMemberDisplayName(Members[i]);
        return Result;
    }();
    return Names;
}

void InitOptionNames(const QMetaEnum& Type, TOptions Options)
{
    for (size_t i = 0; i < Options.size() && int(i) < Type.keyCount(); ++i) {
        // Pairs by declaration position, not enum value, and drops a two-letter prefix: "wsNormal"
        // gives "Normal". Renaming a member therefore changes the key under which its setting is
        // stored.
        Options[i].Name = QString::fromLatin1(Type.key(int(i))).mid(2);
        if (Options[i].Typ == vsColor) {
            // Opens the full 32-bit range so that the clamp after reading leaves colours
            // unchanged.
            Options[i].Minimum = INT32_MIN;
            Options[i].Maximum = INT32_MAX;
        }
    }
}

bool IsDefault(const TOption& Option, const TParam& Param)
{
    // Compares on or off, not the numbers: -1 and 1 are both on.
    if (Option.Typ == vsCheck)
        return (Param.Num != 0) == (Option.Default != 0);
    if (Option.Typ == vsFloat)
        return Param.Float == double(Option.Default);
    // A button stores no value, so it can't differ from its default.
    if (Option.Typ == vsButton)
        return true;
    if (IsText(Option.Typ))
        return Param.Str == Option.DefaultStr;
    if (HoldsNum(Option.Typ))
        return Param.Num == Option.Default;
    InvalidOptionType();
}

void SetDefault(const TOption& Option, TParam& Param)
{
    if (Option.Typ == vsCheck)
        Param.Num = Option.Default != 0 ? -1 : 0;
    else if (Option.Typ == vsFloat)
        Param.Float = Option.Default;
    else if (Option.Typ == vsButton)
        return;
    else if (IsText(Option.Typ))
        Param.Str = Option.DefaultStr;
    else if (HoldsNum(Option.Typ))
        Param.Num = Option.Default;
    else
        InvalidOptionType();
}

// Params must hold at least as many entries as Options; the sizes are not compared.
void SetDefaults(std::span<const TOption> Options, TParams Params)
{
    for (size_t i = 0; i < Options.size(); ++i)
        SetDefault(Options[i], Params[i]);
}

namespace {

void RWOptionValue(const TOption& Option, TParam& Param, bool Save, const QString& Section, TDIniFile& IniFile)
{
    switch (Option.Typ) {
    case vsFloat:
        // The reading call takes the current value as its default, so the option's default has to
        // be put there first.
        if (!Save)
            Param.Float = Option.Default;
        IniFile.RWNum(Section, Option.Name, Param.Float, Save);
        break;
    case vsCombo:
        // A combo is stored as the text of its choice, not its index, so reordering the choices
        // keeps the user's setting.
        if (Save)
            IniFile.WriteString(Section, Option.Name, OptionToStr(Option, Param, false));
        else
            StrToParam(Option, IniFile.ReadString(Section, Option.Name, QString()), Param);
        break;
    case vsButton:
        break;
    case vsString:
    case vsFilename:
    case vsDirectory:
        if (!Save)
            Param.Str = Option.DefaultStr;
        IniFile.RWString(Section, Option.Name, Param.Str, Save);
        break;
    case vsStrings:
        if (!Save)
            Param.Str = Option.DefaultStr;
        IniFile.RWMultilineString(Section, Option.Name, Param.Str, Save);
        break;
    case vsCheck:
    case vsSpin:
    case vsTime:
    case vsColor:
        if (!Save)
            Param.Num = Option.Default;
        IniFile.RWNum(Section, Option.Name, Param.Num, Save);
        // A check keeps its lowest bit, so a stored -1 becomes 1. For the others the upper bound
        // is raised to at least Minimum, because std::clamp is undefined when the bounds are
        // reversed.
        if (!Save)
            Param.Num = Option.Typ == vsCheck ? Param.Num & 1
                                              : std::clamp(Param.Num, Option.Minimum,
                                                           std::max(Option.Minimum, Option.Maximum));
        break;
    default:
        throw Exception(QStringLiteral("Invalid option visual style."));
    }
}

} // namespace

void RWOptionValues(std::span<const TOption> Options, TParams Params, bool Save, const QString& Section,
                    TDIniFile& IniFile)
{
    for (size_t i = 0; i < Options.size(); ++i) {
        // Catching inside the loop lets the remaining options still be handled. Exceptions of
        // other types, such as the one for an invalid style, end the loop.
        try {
            RWOptionValue(Options[i], Params[i], Save, Section, IniFile);
        } catch (const EConvertError&) {
            // A combo text edited by hand that does not read costs only
            // itself: the next save would otherwise write defaults over the
            // options after it.
            SetDefault(Options[i], Params[i]);
            IniFile.WarnUnreadable(Section, Options[i].Name, OptionToStr(Options[i], Params[i], false));
        }
    }
}

// For a combo, DefaultStr holds the choices separated by tabs, while Default is the index of the
// preset one.
QStringList ComboChoices(const TOption& Option) { return Option.DefaultStr.split(u'\t'); }

QString OptionToStr(const TOption& Option, const TParam& Param, bool NumbersOnly)
{
    switch (Option.Typ) {
    case vsCheck:
        return Param.Num != 0 ? QStringLiteral("true") : QStringLiteral("false");
    case vsSpin:
    case vsTime:
        return QString::number(Param.Num);
    case vsFloat:
        return RealToText(Param.Float, ofIO);
    case vsCombo: {
        const QStringList Choices = ComboChoices(Option);
        // An index outside the choices is written as a number instead of reading past the list.
        if (NumbersOnly || Param.Num < 0 || Param.Num >= Choices.size())
            return QString::number(Param.Num);
        return Choices[Param.Num];
    }
    case vsString:
    case vsFilename:
    case vsDirectory:
    case vsStrings:
        return Param.Str;
    case vsColor: {
        // The scope object must stay alive until the conversion below has run. The cast through
        // uint32_t keeps a colour with its top bit set from becoming negative when widened.
        const TNumberBaseScope Hexadecimal(16);
        return MaskedNumberToText(QStringLiteral("00000000"), int64_t(uint32_t(SwapRedBlue(Param.Num))));
    }
    default:
        return QString();
    }
}

void StrToParam(const TOption& Option, const QString& Text, TParam& Param)
{
    switch (Option.Typ) {
    case vsCheck:
        if (Text == QLatin1String("false"))
            Param.Num = 0;
        else if (Text == QLatin1String("true"))
            Param.Num = -1;
        else
            throw Exception(QStringLiteral("Invalid parameter value."));
        break;
    case vsCombo: {
        // Choice texts take precedence over numbers: with the choices "10" and "20", the text "20"
        // gives index 1, not 20.
        const qsizetype Index = ComboChoices(Option).indexOf(Text);
        Param.Num = Index >= 0 ? int32_t(Index) : ReadInteger(Option, Text);
        break;
    }
    case vsFloat:
        Param.Float = double(TextToReal(Text, ifIO, nullptr, Option.Minimum, Option.Default, Option.Maximum));
        break;
    case vsString:
    case vsFilename:
    case vsDirectory:
    case vsStrings:
        Param.Str = Text;
        break;
    case vsSpin:
    case vsTime:
        Param.Num = ReadInteger(Option, Text);
        break;
    case vsColor:
        Param.Num = SwapRedBlue(ReadInteger(Option, Text));
        break;
    default:
        break;
    }
}
