/*
 * Pins the colour arithmetic to worked values: conversion between RGB and HLS, lightening,
 * darkening, mixing, scaling, the spectrum and the black or white counterpart. Conversions that
 * pass through HLS and back are compared with a small tolerance, the rest exactly, so a change
 * from truncating to rounding shows. The last test swaps the application palette, which is state
 * shared by the whole process, and a scope object puts it back at the end.
 */
#include "controls/uColor.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct THLSCase {
    TColor Color;
    int H, L, S;
};

TEST(uColor, RGBToHLSPlacesTheHuesInSixSectors)
{
    // A hue sector spans 255 units, so the circle has 1530. For (200, 100, 50) the lightness is
    // (200 + 50) / 2 = 125, the saturation 150 * 255 / 250 = 153 and the hue (100 - 50) * 255 /
    // 150 = 85. Above the middle the divisor changes: (255, 230, 230) gives 25 * 255 / (510 - 485)
    // = 255.
    const THLSCase Cases[] = {
        {RGBColor(255, 0, 0), 0, 127, 255},      {RGBColor(255, 255, 0), 255, 127, 255},
        {RGBColor(0, 255, 0), 510, 127, 255},    {RGBColor(0, 255, 255), 765, 127, 255},
        {RGBColor(0, 0, 255), 1020, 127, 255},   {RGBColor(255, 0, 255), 1275, 127, 255},
        {RGBColor(128, 128, 128), GreyHue, 128, 0}, {RGBColor(200, 100, 50), 85, 125, 153},
        {RGBColor(255, 230, 230), 0, 242, 255},
    };
    for (const THLSCase& Case : Cases) {
        const THLSColor HLS = RGBToHLS(Case.Color);
        EXPECT_EQ(HLS.H, Case.H) << std::hex << Case.Color;
        EXPECT_EQ(HLS.L, Case.L) << std::hex << Case.Color;
        EXPECT_EQ(HLS.S, Case.S) << std::hex << Case.Color;
    }
}

TEST(uColor, HLSToRGBInvertsRGBToHLSWithinRounding)
{
    // The steps 15, 17 and 51 all divide 255, so both ends of each channel are among the 18 * 16 *
    // 6 = 1728 colours tried.
    for (int R = 0; R < 256; R += 15)
        for (int G = 0; G < 256; G += 17)
            for (int B = 0; B < 256; B += 51) {
                const TColor Back = HLSToRGB(RGBToHLS(RGBColor(R, G, B)));
                EXPECT_LE(std::abs(RedOf(Back) - R), 2) << R << ' ' << G << ' ' << B;
                EXPECT_LE(std::abs(GreenOf(Back) - G), 2) << R << ' ' << G << ' ' << B;
                EXPECT_LE(std::abs(BlueOf(Back) - B), 2) << R << ' ' << G << ' ' << B;
            }
    // Either sign of grey is enough: GreyHue overrides a saturation of 200, and a saturation of 0
    // overrides the hue 700.
    EXPECT_EQ(HLSToRGB({GreyHue, 90, 200}), RGBColor(90, 90, 90));
    EXPECT_EQ(HLSToRGB({700, 90, 0}), RGBColor(90, 90, 90));
}

TEST(uColor, LighterAndDarkerMoveTheLightnessBy64WithinItsRange)
{
    // 230 + 64 passes 255 and 30 - 64 passes 0; the lightness stops at the end of its range, where
    // even a saturated colour becomes plain white or black.
    EXPECT_EQ(LighterColor(RGBColor(230, 230, 230)), clWhite);
    EXPECT_EQ(LighterColor(RGBColor(255, 205, 205)), clWhite); // lightness 230
    EXPECT_EQ(DarkerColor(RGBColor(30, 30, 30)), clBlack);
    EXPECT_EQ(DarkerColor(RGBColor(60, 0, 0)), clBlack);        // lightness 30
    const THLSColor Middle = RGBToHLS(RGBColor(200, 100, 50));
    const THLSColor Lighter = RGBToHLS(LighterColor(RGBColor(200, 100, 50)));
    const THLSColor Darker = RGBToHLS(DarkerColor(RGBColor(200, 100, 50)));
    // The middle lightness is 125, so about 189 and 61 are expected. Rounding on the way through
    // RGB costs up to a unit here and a few units of hue.
    EXPECT_NEAR(Lighter.L, Middle.L + 64, 1);
    EXPECT_NEAR(Darker.L, Middle.L - 64, 1);
    EXPECT_NEAR(Lighter.H, Middle.H, 3);
    EXPECT_NEAR(Darker.H, Middle.H, 3);
}

TEST(uColor, MixingAveragesExceptForTheTwoFramePairs)
{
    // The mean is truncated: 255 / 2 gives 127 and (1 + 2) / 2 gives 1.
    EXPECT_EQ(MixColors(RGBColor(255, 0, 1), RGBColor(0, 100, 2)), RGBColor(127, 50, 1));
    // These pairs yield a system colour itself instead of a computed RGB value, whichever colour
    // comes first.
    EXPECT_EQ(MixColors(clBtnShadow, clBtnHighlight), cl3DLight);
    EXPECT_EQ(MixColors(clBtnHighlight, clBtnShadow), cl3DLight);
    EXPECT_EQ(MixColors(cl3DDkShadow, cl3DLight), clBtnShadow);
    EXPECT_EQ(MixColors(cl3DLight, cl3DDkShadow), clBtnShadow);

    // Weights are parts of 65536. Unlike the plain mean, this one rounds: halves of 1 and 2 give
    // 2, and half of 255 gives 128.
    EXPECT_EQ(MixColorsWeighted(RGBColor(10, 20, 30), clWhite, 65536, 0), RGBColor(10, 20, 30));
    EXPECT_EQ(MixColorsWeighted(RGBColor(1, 0, 255), RGBColor(2, 255, 0), 32768, 32768), RGBColor(2, 128, 128));
    // Weights over the whole do not spill into the next channel.
    EXPECT_EQ(MixColorsWeighted(RGBColor(200, 0, 0), clBlack, 131072, 0), RGBColor(255, 0, 0));

    // Scaling uses the same 65536 as one but truncates, 127.5 to 127, and holds 200 * 2 at 255.
    EXPECT_EQ(ScaleColor(RGBColor(255, 101, 0), 32768), RGBColor(127, 50, 0));
    EXPECT_EQ(ScaleColor(RGBColor(100, 200, 1), 131072), RGBColor(200, 255, 2));
}

TEST(uColor, SpectrumAndNegativeColors)
{
    // Positions wrap at 1530 in both directions: -255 is the same as 1275, magenta, and 3825 is
    // two full turns plus 765, cyan.
    const std::pair<int, TColor> Spectrum[] = {
        {0, RGBColor(255, 0, 0)},     {255, RGBColor(255, 255, 0)},  {510, RGBColor(0, 255, 0)},
        {1020, RGBColor(0, 0, 255)},  {1530, RGBColor(255, 0, 0)},   {-255, RGBColor(255, 0, 255)},
        {127, RGBColor(255, 127, 0)}, {3060 + 765, RGBColor(0, 255, 255)},
    };
    for (const auto& [Position, Color] : Spectrum)
        EXPECT_EQ(SpectrumColor(Position), Color) << Position;

    EXPECT_EQ(NegativeColor(RGBColor(0, 0, 255)), clWhite);
    EXPECT_EQ(NegativeColor(RGBColor(255, 255, 0)), clBlack);
    EXPECT_EQ(NegativeColor(RGBColor(0, 255, 0)), clWhite); // 1020: the last white
    // One unit of blue on top of full green is enough to tip the answer from white to black.
    EXPECT_EQ(NegativeColor(RGBColor(0, 255, 1)), clBlack);
}

// Sets a palette for one test and puts the former one back.
class TPaletteScope {
public:
    // The former palette is copied in the initializer, before the body replaces it.
    explicit TPaletteScope(const QPalette& Palette) : FFormer(QGuiApplication::palette())
    {
        QGuiApplication::setPalette(Palette);
    }
    ~TPaletteScope() { QGuiApplication::setPalette(FFormer); }

private:
    QPalette FFormer;
};

TEST(uColor, SystemColorsFollowTheApplicationPalette)
{
    QPalette Dark;
    Dark.setColor(QPalette::Button, QColor(40, 42, 44));
    Dark.setColor(QPalette::Highlight, QColor(10, 90, 200));
    Dark.setColor(QPalette::Base, QColor(20, 20, 24));
    // The scope needs a name: an unnamed temporary would restore the former palette before the
    // checks below run.
    const TPaletteScope Scope(Dark);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGBColor(40, 42, 44));
    EXPECT_EQ(ColorToRGB(SystemColor(13)), RGBColor(10, 90, 200)); // highlight
    EXPECT_EQ(ColorToRGB(SystemColor(5)), RGBColor(20, 20, 24));   // window
    EXPECT_EQ(ToQColor(clBtnFace), QColor(40, 42, 44));
    // Derived colours stay dark too.
    EXPECT_EQ(MixColors(clBtnFace, clBlack), RGBColor(20, 21, 22));
    // The face (40, 42, 44) has lightness 42, and 42 + 64 = 106 stays below 110; a light face
    // would go over it.
    EXPECT_LT(RGBToHLS(LighterColor(clBtnFace)).L, 110);

    // An index with no system colour gives black, and a top byte of 0x01 is dropped from a plain
    // colour.
    EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);
    EXPECT_EQ(ColorToRGB(TColor(0x01123456)), TColor(0x123456));
}

} // namespace
