/*
 * Turns a 16-bit shortcut value into readable text. ShortCutName asks KeyName for the key in the
 * low byte, then puts the names of the set modifier bits in front. KeyName goes from rules for
 * whole ranges of codes to a table, and ends with a numeric fallback.
 */
#include "controls/uShortCut.h"

#include "messages/uTypes.h"

namespace {
struct TKeyName {
    uint8_t Code;
    const char* Name;
};

const TKeyName KeyNames[] = {
    {1, "L. Button"}, {2, "R. Button"}, {3, "Cancel"}, {4, "M.Button"}, {8, "BkSp"}, {9, "Tab"},
    {12, "Clear"}, {13, "Enter"}, {16, "Shift"}, {17, "Ctrl"}, {18, "Alt"}, {19, "Pause"},
    {20, "Caps Lock"}, {21, "Kana"}, {23, "Junja"}, {24, "Final"}, {25, "Hanja"}, {27, "ESC"},
    {28, "Convert"}, {29, "Nonconvert"}, {30, "Accept"}, {31, "Mode Change"}, {32, "Space"},
    {33, "PgUp"}, {34, "PgDn"}, {35, "End"}, {36, "Home"}, {37, "Left"}, {38, "Up"}, {39, "Right"},
    {40, "Down"}, {41, "Select"}, {42, "Print"}, {43, "Execute"}, {44, "Print Screen"}, {45, "Ins"},
    {46, "Del"}, {47, "Help"}, {91, "L.Win"}, {92, "R.Win"}, {93, "Apps"}, {106, "Num *"},
    {107, "Num +"}, {108, "Separator"}, {109, "Num -"}, {110, "Num ,"}, {111, "Num /"},
    {144, "Num Lock"}, {145, "Scroll Lock"}, {160, "L. Shift"}, {161, "R. Shift"},
    {162, "L. Control"}, {163, "R. Control"}, {164, "L. Alt"}, {165, "R. Alt"}, {170, "Search"},
    {172, "WWW"}, {180, "Mail"}, {186, ";"}, {187, "="}, {188, ","}, {189, "-"}, {190, "."},
    {191, "/"}, {192, "~"}, {219, "["}, {220, "\\"}, {221, "]"}, {222, "'"}, {229, "Process Key"},
    {246, "Attn"}, {247, "CRSEL"}, {248, "EXSEL"}, {249, "EREOF"}, {250, "Play"}, {251, "Zoom"},
    {252, "Noname"}, {253, "PA1"}, {254, "OEM Clear"}};

QString KeyName(uint16_t ShortCut)
{
    const uint8_t Code = uint8_t(ShortCut & 0xFF);
    // Modifiers are still added to this empty name: 0x4000 alone gives "Ctrl+".
    if (Code == 0)
        return {};
    if ((Code >= '0' && Code <= '9') || (Code >= 'A' && Code <= 'Z'))
        return QString(QChar(Code));
    if (Code >= 96 && Code <= 105)
        return QStringLiteral("Num ") + QString::number(Code - 96);
    // Code 112 gives F1 and 135 gives F24.
    if (Code >= 112 && Code <= 135)
        return u'F' + QString::number(Code - 111);
    for (const TKeyName& Key : KeyNames)
        if (Key.Code == Code)
            return TranslateText(QString::fromLatin1(Key.Name));
    // The number includes the modifier bits: 0x4007 ends as "Ctrl+SC: 16391".
    return QStringLiteral("SC: ") + QString::number(ShortCut);
}
} // namespace

QString ShortCutName(uint16_t ShortCut)
{
    QString Result = KeyName(ShortCut);
    // Each name goes in front of the former, so the tests run in reverse of the reading order:
    // 0xE053 grows from "S" through "Alt+S" and "Ctrl+Alt+S" to "Shift+Ctrl+Alt+S".
    if (ShortCut & scAlt)
        Result.prepend(TranslateText(QStringLiteral("Alt")) + u'+');
    if (ShortCut & scCtrl)
        Result.prepend(TranslateText(QStringLiteral("Ctrl")) + u'+');
    if (ShortCut & scShift)
        Result.prepend(TranslateText(QStringLiteral("Shift")) + u'+');
    return Result;
}
