/*
 * Turns stored colour values into plain red, green and blue, does arithmetic on them and converts
 * them to and from text. The mixing, scaling and lightness functions call ColorToRGB first: it
 * replaces a system colour by the palette's present one, whose index the channel getters would
 * otherwise read as red. Lightening and darkening go through an integer hue, lightness and
 * saturation form and back. Text conversion works on the unresolved value instead, so a system
 * colour keeps its name.
 */
#include "controls/uColor.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {
// Which palette entry answers for a system colour. The position in SystemRoles is the colour's
// index, so the entries keep their order, and even index 25, which has no name in ColorNames,
// holds its place for those after it.
struct TSystemRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The desktop's colours by index, as the palette's roles that play their part.
constexpr TSystemRole SystemRoles[] = {
    {QPalette::Active, QPalette::Button},           // scroll bar
    {QPalette::Active, QPalette::Dark},             // desktop
    {QPalette::Active, QPalette::Highlight},        // active caption
    {QPalette::Inactive, QPalette::Mid},            // inactive caption
    {QPalette::Active, QPalette::Window},           // menu
    {QPalette::Active, QPalette::Base},             // window
    {QPalette::Active, QPalette::Shadow},           // window frame
    {QPalette::Active, QPalette::WindowText},       // menu text
    {QPalette::Active, QPalette::Text},             // window text
    {QPalette::Active, QPalette::HighlightedText},  // caption text
    {QPalette::Active, QPalette::Window},           // active border
    {QPalette::Inactive, QPalette::Window},         // inactive border
    {QPalette::Active, QPalette::Dark},             // application workspace
    {QPalette::Active, QPalette::Highlight},        // highlight
    {QPalette::Active, QPalette::HighlightedText},  // highlighted text
    {QPalette::Active, QPalette::Button},           // button face
    {QPalette::Active, QPalette::Dark},             // button shadow
    {QPalette::Disabled, QPalette::Text},           // grey text
    {QPalette::Active, QPalette::ButtonText},       // button text
    {QPalette::Inactive, QPalette::WindowText},     // inactive caption text
    {QPalette::Active, QPalette::Light},            // button highlight
    {QPalette::Active, QPalette::Shadow},           // 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 3-D light
    {QPalette::Active, QPalette::ToolTipText},      // tool tip text
    {QPalette::Active, QPalette::ToolTipBase},      // tool tip background
    {QPalette::Active, QPalette::Window},           // (unused index)
    {QPalette::Active, QPalette::Link},             // hot-tracked item
    {QPalette::Active, QPalette::Highlight},        // active caption gradient
    {QPalette::Inactive, QPalette::Mid},            // inactive caption gradient
    {QPalette::Active, QPalette::Highlight},        // menu highlight
    {QPalette::Active, QPalette::Window},           // menu bar
};
constexpr int SystemRoleCount = int(std::size(SystemRoles));

constexpr int LightnessStep = 64;

TColor ChangeLightness(TColor Color, int Change)
{
    // clRed has lightness 127; lighter makes it 191 and the colour 255, 127, 127. The clamp ends
    // in white or black, and greys stay grey because their saturation is 0.
    THLSColor HLS = RGBToHLS(ColorToRGB(Color));
    HLS.L = std::clamp(HLS.L + Change, 0, 255);
    return HLSToRGB(HLS);
}

// The colour of a hue at the given channel extremes.
TColor HueToRGB(int Hue, int Max, int Min)
{
    // The hue has to be 0 … 1529, as the callers reduce it. In each sector one channel is at Max,
    // one at Min and the third moves: between 255 and 0, hue 300 is sector 1, step 45, so red has
    // fallen to 210 while green is 255 and blue 0.
    const int Sector = Hue / 255;
    const int Rising = Min + ((Max - Min) * (Hue % 255) + 127) / 255;
    const int Falling = Max + Min - Rising;
    switch (Sector) {
    case 0: return RGBColor(Max, Rising, Min);
    case 1: return RGBColor(Falling, Max, Min);
    case 2: return RGBColor(Min, Max, Rising);
    case 3: return RGBColor(Min, Falling, Max);
    case 4: return RGBColor(Rising, Min, Max);
    default: return RGBColor(Max, Min, Falling);
    }
}
} // namespace

TColor ColorToRGB(TColor Color)
{
    // clNone is positive and would come out as white here, so it has to be tested for beforehand.
    if (Color >= 0)
        return Color & 0xFFFFFF;
    const int Index = Color & 0xFF;
    if (Index >= SystemRoleCount)
        return clBlack;
    const TSystemRole& Role = SystemRoles[Index];
    const QColor Value = QGuiApplication::palette().color(Role.Group, Role.Role);
    return RGBColor(Value.red(), Value.green(), Value.blue());
}

QColor ToQColor(TColor Color)
{
    const TColor Plain = ColorToRGB(Color);
    return QColor(RedOf(Plain), GreenOf(Plain), BlueOf(Plain));
}

THLSColor RGBToHLS(TColor Color)
{
    const int R = RedOf(Color), G = GreenOf(Color), B = BlueOf(Color);
    const int Max = std::max({R, G, B});
    const int Min = std::min({R, G, B});
    const int Sum = Max + Min;
    const int Delta = Max - Min;
    // Greys leave before the division by Delta, which is 0 for them; GreyHue marks that they have
    // no hue.
    if (Delta == 0)
        return {GreyHue, Sum / 2, 0};
    // The largest Delta this lightness allows, so S is the share of it in use: for clGreen, Sum,
    // Delta and Spread are all 128 and S is 255.
    const int Spread = Sum <= 255 ? Sum : 510 - Sum;
    const int S = (Delta * 255 + Spread / 2) / Spread;
    int H;
    if (R == Max)
        H = (G - B) * 255 / Delta;
    else if (G == Max)
        H = 510 + (B - R) * 255 / Delta;
    else
        H = 1020 + (R - G) * 255 / Delta;
    // Red with more blue than green lies before 0: 255, 0, 128 gives -128, which becomes 1402.
    if (H < 0)
        H += 1530;
    return {H, Sum / 2, S};
}

TColor HLSToRGB(THLSColor HLS)
{
    const int L = std::clamp(HLS.L, 0, 255);
    const int S = std::clamp(HLS.S, 0, 255);
    // GreyHue needs its own test, since modulo 1530 it would turn into 1275, magenta.
    if (S == 0 || HLS.H == GreyHue)
        return RGBColor(L, L, L);
    // The inverse of RGBToHLS, with Max and Min set evenly about L. The halved sum loses an odd
    // unit, so clRed comes back as 254, 0, 0.
    const int Spread = 2 * L <= 255 ? 2 * L : 510 - 2 * L;
    const double Delta = double(S) * Spread / 255;
    const int Max = std::clamp(int(std::lround(L + Delta / 2)), 0, 255);
    const int Min = std::clamp(int(std::lround(L - Delta / 2)), 0, 255);
    return HueToRGB(((HLS.H % 1530) + 1530) % 1530, Max, Min);
}

TColor LighterColor(TColor Color) { return ChangeLightness(Color, LightnessStep); }

TColor DarkerColor(TColor Color) { return ChangeLightness(Color, -LightnessStep); }

TColor MixColors(TColor A, TColor B)
{
    // Compared before the system colours are resolved, and in either order; plain colours that
    // merely look the same take the average below.
    const auto IsPair = [A, B](TColor First, TColor Second) {
        return (A == First && B == Second) || (A == Second && B == First);
    };
    if (IsPair(clBtnShadow, clBtnHighlight))
        return cl3DLight;
    if (IsPair(cl3DDkShadow, cl3DLight))
        return clBtnShadow;
    const TColor PlainA = ColorToRGB(A), PlainB = ColorToRGB(B);
    return RGBColor((RedOf(PlainA) + RedOf(PlainB)) / 2, (GreenOf(PlainA) + GreenOf(PlainB)) / 2,
                    (BlueOf(PlainA) + BlueOf(PlainB)) / 2);
}

TColor MixColorsWeighted(TColor A, TColor B, uint32_t WA, uint32_t WB)
{
    const TColor PlainA = ColorToRGB(A), PlainB = ColorToRGB(B);
    const auto Mix = [WA, WB](int ChannelA, int ChannelB) {
        // Weights are in 65536ths, and 32768 rounds: 200 and 100 at 32768 each give 150. 64 bits
        // hold the product of a channel with any 32-bit weight, and the cap is for weights that
        // add up to more than 65536.
        return int(std::min<uint64_t>(255, (uint64_t(WA) * ChannelA + uint64_t(WB) * ChannelB + 32768) >> 16));
    };
    return RGBColor(Mix(RedOf(PlainA), RedOf(PlainB)), Mix(GreenOf(PlainA), GreenOf(PlainB)),
                    Mix(BlueOf(PlainA), BlueOf(PlainB)));
}

TColor ScaleColor(TColor Color, uint32_t Factor)
{
    const TColor Plain = ColorToRGB(Color);
    const auto Scale = [Factor](int Channel) { return int(std::min<uint64_t>(255, (uint64_t(Channel) * Factor) >> 16)); };
    return RGBColor(Scale(RedOf(Plain)), Scale(GreenOf(Plain)), Scale(BlueOf(Plain)));
}

// The double modulo also brings negative positions into range: -1 is 1529, just short of red.
TColor SpectrumColor(int Position) { return HueToRGB(((Position % 1530) + 1530) % 1530, 255, 0); }

TColor NegativeColor(TColor Color)
{
    const TColor Plain = ColorToRGB(Color);
    // Green counts most and blue least, up to a sum of 1785. Grey 145 gives 1015 and so white,
    // grey 146 gives 1022 and so black.
    return 2 * RedOf(Plain) + 4 * GreenOf(Plain) + BlueOf(Plain) <= 1020 ? clWhite : clBlack;
}

namespace {
struct TColorName {
    TColor Color;
    const char* Name;
};

constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {RGBColor(128, 0, 0), "clMaroon"},
    {clGreen, "clGreen"},
    {RGBColor(128, 128, 0), "clOlive"},
    {RGBColor(0, 0, 128), "clNavy"},
    {RGBColor(128, 0, 128), "clPurple"},
    {RGBColor(0, 128, 128), "clTeal"},
    {RGBColor(128, 128, 128), "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {RGBColor(0, 255, 0), "clLime"},
    {RGBColor(255, 255, 0), "clYellow"},
    {clBlue, "clBlue"},
    {RGBColor(255, 0, 255), "clFuchsia"},
    {RGBColor(0, 255, 255), "clAqua"},
    {clWhite, "clWhite"},
    {clNone, "clNone"},
    {SystemColor(0), "clScrollBar"},
    {SystemColor(1), "clBackground"},
    {SystemColor(2), "clActiveCaption"},
    {SystemColor(3), "clInactiveCaption"},
    {SystemColor(4), "clMenu"},
    {SystemColor(5), "clWindow"},
    {SystemColor(6), "clWindowFrame"},
    {SystemColor(7), "clMenuText"},
    {SystemColor(8), "clWindowText"},
    {SystemColor(9), "clCaptionText"},
    {SystemColor(10), "clActiveBorder"},
    {SystemColor(11), "clInactiveBorder"},
    {SystemColor(12), "clAppWorkSpace"},
    {SystemColor(13), "clHighlight"},
    {SystemColor(14), "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {SystemColor(17), "clGrayText"},
    {SystemColor(18), "clBtnText"},
    {SystemColor(19), "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {SystemColor(23), "clInfoText"},
    {SystemColor(24), "clInfoBk"},
    {SystemColor(26), "clHotLight"},
    {SystemColor(27), "clGradientActiveCaption"},
    {SystemColor(28), "clGradientInactiveCaption"},
    {SystemColor(29), "clMenuHighlight"},
    {SystemColor(30), "clMenuBar"},
};
} // namespace

QString ColorToString(TColor Color)
{
    for (const TColorName& Entry : ColorNames)
        if (Entry.Color == Color)
            return QLatin1String(Entry.Name);
    // A colour without a name keeps all its bits: SystemColor(25) becomes $80000019.
    return QStringLiteral("$%1").arg(uint32_t(Color), 8, 16, QLatin1Char('0')).toUpper();
}

bool TryStringToColor(const QString& Text, TColor& Color)
{
    const QString Trimmed = Text.trimmed();
    for (const TColorName& Entry : ColorNames)
        if (Trimmed.compare(QLatin1String(Entry.Name), Qt::CaseInsensitive) == 0) {
            Color = Entry.Color;
            return true;
        }
    bool Ok = false;
    // 64 bits, since $80000005 exceeds a signed 32-bit number; the cast at the end folds it into
    // the negative system colour, the same as decimal -2147483643.
    qlonglong Value = 0;
    if (Trimmed.startsWith(u'$'))
        Value = Trimmed.mid(1).toLongLong(&Ok, 16);
    else if (Trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        Value = Trimmed.mid(2).toLongLong(&Ok, 16);
    else
        Value = Trimmed.toLongLong(&Ok, 10);
    // Hexadecimal reaches all 32 bits; decimal is the signed value.
    if (!Ok || Value < INT32_MIN || Value > qlonglong(UINT32_MAX) || (Value < 0 && !Trimmed.startsWith(u'-')))
        return false;
    // Color is written only on success. A minus after a prefix, as in $-1, has been turned away
    // above.
    Color = TColor(uint32_t(Value));
    return true;
}
