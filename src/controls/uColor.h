#pragma once
// Colours as the configuration file stores them (0x00BBGGRR, red in the lowest
// byte; negative values name a system colour) and their arithmetic.

#include <cstdint>

class QColor;
class QString;

using TColor = int32_t;

// No colour: an operation given it draws nothing.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// System colours: the high bit and the index of the desktop's colour.
inline constexpr TColor SystemColor(int Index) { return TColor(0x80000000u | uint32_t(Index)); }
inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clHotLight = SystemColor(26);

inline constexpr int RedOf(TColor Color) { return Color & 0xFF; }
inline constexpr int GreenOf(TColor Color) { return (Color >> 8) & 0xFF; }
inline constexpr int BlueOf(TColor Color) { return (Color >> 16) & 0xFF; }
inline constexpr TColor RGBColor(int Red, int Green, int Blue) { return TColor(Red | (Green << 8) | (Blue << 16)); }
inline constexpr TColor clRed = RGBColor(255, 0, 0);
inline constexpr TColor clGreen = RGBColor(0, 128, 0);
inline constexpr TColor clBlue = RGBColor(0, 0, 255);
inline constexpr TColor clSilver = RGBColor(192, 192, 192);

// The plain colour of a system colour, from the application's palette, so that
// a dark palette gives dark colours; a plain colour as it is. Not for clNone.
TColor ColorToRGB(TColor Color);
QColor ToQColor(TColor Color);

// Hue 0 … 1529 in six sectors of 255 (red 0, yellow 255, green 510, cyan 765,
// blue 1020, magenta 1275), or GreyHue; lightness and saturation 0 … 255.
inline constexpr int GreyHue = 0xFFFF;
struct THLSColor {
    int H;
    int L;
    int S;
};
THLSColor RGBToHLS(TColor Color);
TColor HLSToRGB(THLSColor HLS);

TColor LighterColor(TColor Color);
TColor DarkerColor(TColor Color);
// The channel-wise average; two pairs of frame colours give the system's
// colour between them.
TColor MixColors(TColor A, TColor B);
// Each channel (WA × A + WB × B + 32768) div 65536.
TColor MixColorsWeighted(TColor A, TColor B, uint32_t WA, uint32_t WB);
// Each channel × Factor div 65536, at most 255.
TColor ScaleColor(TColor Color, uint32_t Factor);
// The fully saturated colour at a position of the hue wheel (modulo 1530).
TColor SpectrumColor(int Position);
// White or black, whichever stands out on the colour.
TColor NegativeColor(TColor Color);

// The colour's name ("clRed", "clBtnFace", "clNone"), or "$" and eight
// hexadecimal digits of its value.
QString ColorToString(TColor Color);
// A colour name in any letter case, "$" or "0x" and hexadecimal digits, or a
// decimal number within 32 bits; false for any other text.
bool TryStringToColor(const QString& Text, TColor& Color);
