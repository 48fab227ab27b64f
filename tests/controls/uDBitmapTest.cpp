/*
 * Checks the drawing of TDBitmap pixel by pixel. A test makes a small bitmap, draws on it and
 * compares the result with a picture in letters, or with the same arithmetic written out plainly
 * for one pixel; large sweeps count their mismatches and report the sum once. Drawings that use
 * random numbers are compared by setting the same seed right before both runs, so nothing may draw
 * a number in between. The tests of the form background also replace the global graphics folder
 * and drop the texture kept from an earlier load, before and after each test.
 */
#include "controls/uDBitmap.h"

#include "files/uFiles.h"
#include "values/uRandom.h"

#include "support/TestSupport.h"

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The fill works because the bitmap is still empty: SetSize fills when the size changes and leaves
// the pixels alone when it stays the same.
TDBitmap MakeBitmap(int Width, int Height, TColor Color)
{
    TDBitmap Bitmap;
    Bitmap.SetSize(Width, Height, Color);
    return Bitmap;
}

// A row takes ByteX bytes and a pixel four, the last of which holds no colour. In a bitmap 4
// pixels wide, pixel (3, 2) has it at 2 * 16 + 4 * 3 + 3 = 47.
uint8_t FourthByteAt(TDBitmap& Bitmap, int X, int Y) { return Bitmap.Data()[Y * Bitmap.ByteX() + 4 * X + 3]; }

// Writes the bytes directly, since the drawing methods leave them as they are. A value other than
// 0xFF lets a test see whether a drawing touched them.
void SetFourthBytes(TDBitmap& Bitmap, uint8_t Value)
{
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
        for (int X = 0; X < Bitmap.Width(); ++X)
            Bitmap.Data()[Y * Bitmap.ByteX() + 4 * X + 3] = Value;
}

// One letter per pixel: the letters' colours in Legend, rows top to bottom.
void ExpectPixels(const TDBitmap& Bitmap, const std::vector<std::string>& Rows,
                  const std::vector<std::pair<char, TColor>>& Legend)
{
    // A fatal assertion leaves this helper but not the calling test. It keeps Rows[Y] within
    // range; the width is not checked, so each string must have at least as many letters as the
    // bitmap has columns.
    ASSERT_EQ(int(Rows.size()), Bitmap.Height());
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
        for (int X = 0; X < Bitmap.Width(); ++X) {
            const auto Entry = std::find_if(Legend.begin(), Legend.end(),
                                            [&](const auto& Item) { return Item.first == Rows[size_t(Y)][size_t(X)]; });
            ASSERT_NE(Entry, Legend.end());
            EXPECT_EQ(Bitmap.Pixel(X, Y), Entry->second) << "at " << X << ", " << Y;
        }
}

// The effects per channel, written out from their definitions.
int Expected(TEffect Effect, int D, int C)
{
    // The effects up to ef16 are weights in sixteenths, taken from the enum's own value, and the
    // division truncates. With ef08, D = 10 and C = 250 the result is (8 * 250 + 8 * 10) / 16 =
    // 130.
    if (Effect <= ef16)
        return (Effect * C + (16 - Effect) * D) / 16;
    switch (Effect) {
    case efAdd: return std::min(255, D + C);
    case efSub: return std::max(0, D - C);
    case efAdd127: return std::clamp(D + C - 127, 0, 255);
    case efSub127: return std::clamp(D - C + 127, 0, 255);
    case efXor: return D ^ C;
    // The given colour plays no part here; the destination alone decides, and 127 itself already
    // turns to 0.
    case efNeg: return D < 127 ? 255 : 0;
    // This is where efDif ends up: the destination keeps its value.
    default: return D;
    }
}

TEST(uDBitmap, SetSizeClampsResetsTheCutWindowAndFills)
{
    TDBitmap Bitmap;
    EXPECT_TRUE(Bitmap.Empty());
    // A negative width becomes 0, and one side of 0 is enough to make the bitmap empty.
    Bitmap.SetSize(-5, 3);
    EXPECT_EQ(Bitmap.Width(), 0);
    EXPECT_TRUE(Bitmap.Empty());
    Bitmap.Bar(clWhite, ef16); // nothing to draw on

    Bitmap.SetSize(4, 3, RGBColor(1, 2, 3));
    EXPECT_FALSE(Bitmap.Empty());
    EXPECT_EQ(Bitmap.ByteX(), 16);
    EXPECT_EQ(Bitmap.Pixel(3, 2), RGBColor(1, 2, 3));
    EXPECT_EQ(FourthByteAt(Bitmap, 3, 2), 0xFF);
    EXPECT_EQ(Bitmap.Data()[0], 3); // blue first
    EXPECT_EQ(Bitmap.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(Bitmap.GraphMaxX, 3);
    EXPECT_EQ(Bitmap.GraphMaxY, 2);

    // The same size keeps the pixels and the cut window.
    Bitmap.GraphMaxX = 1;
    Bitmap.SetSize(4, 3, clWhite);
    EXPECT_EQ(Bitmap.Pixel(0, 0), RGBColor(1, 2, 3));
    EXPECT_EQ(Bitmap.GraphMaxX, 1);

    // A new size starts over: the pixels take the default black and the cut window covers the
    // whole bitmap. GraphMaxY shows it, going from 2 to 5 - 1 = 4; GraphMaxX would be 1 either
    // way.
    Bitmap.SetSize(2, 5);
    EXPECT_EQ(Bitmap.GraphMaxX, 1);
    EXPECT_EQ(Bitmap.GraphMaxY, 4);
    EXPECT_EQ(Bitmap.Pixel(1, 4), clBlack);

    // A size no memory holds leaves an empty bitmap that draws nothing.
    Bitmap.SetSize(0x7FFFFFFF, 0x7FFFFFFF);
    EXPECT_TRUE(Bitmap.Empty());
    Bitmap.Bar(clWhite, ef16);
    Bitmap.GenerateRGB(gfFade2x, {clWhite, clBlack, clWhite, clBlack}, ef16);
}

TEST(uDBitmap, EffectsMatchTheirDefinitionsForEveryPairOfChannelValues)
{
    // Destination and source sweep all pairs in blue and green, crossed so that
    // a carry into the next channel shows; the fourth bytes differ.
    TDBitmap Original = MakeBitmap(256, 256, clBlack), Source = MakeBitmap(256, 256, clBlack);
    for (int Y = 0; Y < 256; ++Y)
        for (int X = 0; X < 256; ++X) {
            // The destination holds X in blue and Y in green, the source the reverse, so that the
            // 65,536 pixels cover each pair of values in both channels. Red gets a mixture that
            // differs between the two bitmaps.
            Original.Bar(X, Y, X, Y, RGBColor((X * 7 + Y * 3) & 255, Y, X), ef16);
            Source.Bar(X, Y, X, Y, RGBColor((X + Y) & 255, X, Y), ef16);
        }
    // Two different values tell apart a byte that was kept, 0x5A, from one copied from the source,
    // 0xA5, or blended from both.
    SetFourthBytes(Original, 0x5A);
    SetFourthBytes(Source, 0xA5);
    for (int Effect = ef00; Effect < EffectCount; ++Effect) {
        // Each effect starts from a fresh copy, because the result of one effect must not become
        // the destination of the next.
        TDBitmap Destination = Original;
        Destination.Bmp(0, 0, Source, 0, 0, 255, 255, TEffect(Effect));
        int Faults = 0;
        for (int Y = 0; Y < 256; ++Y)
            for (int X = 0; X < 256; ++X) {
                // The arguments follow the two fills above: green combines destination Y with
                // source X, blue destination X with source Y.
                const TColor Want = RGBColor(Expected(TEffect(Effect), (X * 7 + Y * 3) & 255, (X + Y) & 255),
                                             Expected(TEffect(Effect), Y, X), Expected(TEffect(Effect), X, Y));
                if (Destination.Pixel(X, Y) != Want || FourthByteAt(Destination, X, Y) != 0x5A)
                    ++Faults;
            }
        EXPECT_EQ(Faults, 0) << EffectName(TEffect(Effect)).toStdString();
    }
}

TEST(uDBitmap, BarCombinesOneColourWithEveryEffect)
{
    struct TCase {
        TEffect Effect;
        int D, C, Result;
    };
    // The values sit at the edges of the rules: 8 * 255 / 16 is 127.5 and truncates to 127, 255 /
    // 16 gives 15, 100 + 200 stops at 255, 100 + 100 - 127 = 73 and 100 - 200 + 127 = 27. For
    // efNeg, 100 lies below 127 and turns to 255, while 127 and 200 turn to 0.
    const TCase Cases[] = {
        {ef08, 0, 255, 127}, {ef16, 0, 255, 255}, {ef00, 0, 255, 0},    {ef01, 0, 255, 15},
        {ef15, 255, 0, 15},  {efAdd, 100, 200, 255}, {efSub, 100, 200, 0}, {efAdd127, 100, 100, 73},
        {efSub127, 100, 200, 27}, {efXor, 0x0F, 0xFF, 0xF0}, {efNeg, 100, 0, 255}, {efNeg, 200, 0, 0},
        {efNeg, 127, 0, 0}, {efDif, 10, 200, 10},
    };
    // Wide enough for whole vectors of pixels and a rest after them.
    constexpr int Width = 19;
    for (const TCase& Case : Cases) {
        TDBitmap Bitmap = MakeBitmap(Width, 1, RGBColor(Case.D, Case.D, Case.D));
        SetFourthBytes(Bitmap, 0x33);
        Bitmap.Bar(RGBColor(Case.C, Case.C, Case.C), Case.Effect);
        for (int X = 0; X < Width; ++X) {
            EXPECT_EQ(Bitmap.Pixel(X, 0), RGBColor(Case.Result, Case.Result, Case.Result))
                << EffectName(Case.Effect).toStdString() << ' ' << Case.D << ' ' << Case.C;
            EXPECT_EQ(FourthByteAt(Bitmap, X, 0), 0x33);
        }
    }
}

TEST(uDBitmap, BarChangesExactlyItsRectangleWhereverItStartsAndEnds)
{
    // Every start within a vector's reach and every length up to a few
    // vectors, so that the pixels before the first whole vector, the vectors
    // and the rest all begin and end somewhere; the full width joins the rows.
    constexpr int Width = 48;
    const TColor Under = RGBColor(10, 20, 30), Over = RGBColor(250, 130, 70);
    for (const TEffect Effect : {ef16, ef08})
        for (int X1 = 0; X1 < 9; ++X1)
            for (int Length = 1; X1 + Length <= Width; ++Length) {
                TDBitmap Bitmap = MakeBitmap(Width, 3, Under);
                // Corners are inclusive, hence the - 1. Rows 0 and 1 are drawn and row 2 must
                // stay, which catches a run that goes on past the end of the second row.
                Bitmap.Bar(X1, 0, X1 + Length - 1, 1, Over, Effect);
                // Half of each colour: (10 + 250) / 2 = 130, (20 + 130) / 2 = 75 and (30 + 70) / 2
                // = 50.
                const TColor Drawn = Effect == ef16 ? Over : RGBColor(130, 75, 50);
                int Faults = 0;
                for (int Y = 0; Y < 3; ++Y)
                    for (int X = 0; X < Width; ++X) {
                        const bool Inside = Y < 2 && X >= X1 && X < X1 + Length;
                        Faults += Bitmap.Pixel(X, Y) != (Inside ? Drawn : Under);
                    }
                EXPECT_EQ(Faults, 0) << EffectName(Effect).toStdString() << " from " << X1 << ", " << Length
                                     << " pixels";
            }
}

TEST(uDBitmap, EffectAndGeneratorNames)
{
    EXPECT_EQ(EffectName(ef00), QStringLiteral("0% (None)"));
    // The percentage is the weight in sixteenths: 3 / 16 = 18.75%.
    EXPECT_EQ(EffectName(ef03), QStringLiteral("18.75%"));
    EXPECT_EQ(EffectName(ef08), QStringLiteral("50%"));
    EXPECT_EQ(EffectName(ef16), QStringLiteral("100% (Copy)"));
    EXPECT_EQ(EffectName(efAdd127), QStringLiteral("Add-"));
    EXPECT_EQ(EffectName(efSub127), QStringLiteral("Sub+"));
    EXPECT_EQ(EffectName(efDif), QStringLiteral("Dif"));
    EXPECT_EQ(GenFuncName(gfSpecHorz), QStringLiteral("Spectrum"));
    EXPECT_EQ(GenFuncName(gfFade2x), QStringLiteral("Fade 2x (C0123)"));
    EXPECT_EQ(GenFuncName(gfNone), QStringLiteral("None (C0)"));
}

TEST(uDBitmap, BarTakesCornersInAnyOrderAndKeepsToTheCutWindow)
{
    const TColor W = clWhite, K = clBlack;
    TDBitmap Bitmap = MakeBitmap(5, 4, K);
    Bitmap.Bar(3, 2, 1, 1, W, ef16);
    ExpectPixels(Bitmap, {".....", ".###.", ".###.", "....."}, {{'.', K}, {'#', W}});

    // Clearing comes before the cut window is narrowed, since this Bar is bound by the window too
    // and would leave the rim white.
    Bitmap.Bar(K, ef16);
    Bitmap.GraphMinX = 2;
    Bitmap.GraphMinY = 1;
    Bitmap.GraphMaxX = 10; // beyond the bitmap: the bitmap's edge still holds
    Bitmap.GraphMaxY = 2;
    // The window and the bitmap together leave columns 2 to 4 of rows 1 and 2. The line in row 3
    // and the bar in columns 0 and 1 lie wholly outside and must draw nothing.
    Bitmap.Bar(-100, -100, 100, 100, W, ef16);
    Bitmap.Line(0, 3, 4, 3, W, ef16);
    Bitmap.Bar(0, 0, 1, 3, W, ef16);
    ExpectPixels(Bitmap, {".....", "..###", "..###", "....."}, {{'.', K}, {'#', W}});

    // clNone as the colour means no drawing, even with the full effect.
    Bitmap.Bar(2, 1, 4, 2, clNone, ef16);
    ExpectPixels(Bitmap, {".....", "..###", "..###", "....."}, {{'.', K}, {'#', W}});
}

TEST(uDBitmap, TransparentPixelsStayUntouched)
{
    const TColor Key = RGBColor(255, 0, 255), Grey = RGBColor(9, 9, 9);
    TDBitmap Bitmap = MakeBitmap(4, 1, clBlack);
    Bitmap.Bar(1, 0, 2, 0, Key, ef16);
    Bitmap.Transparent = true;
    // The key protects pixels of the destination: where the bitmap already has this colour,
    // neither a bar nor a generator may write. Transparent has to be set after the key pixels are
    // in place.
    Bitmap.TransparentColor = Key;
    Bitmap.Bar(Grey, ef16);
    ExpectPixels(Bitmap, {"#KK#"}, {{'#', Grey}, {'K', Key}});
    Bitmap.GenerateRGB(gfNone, {clWhite, clWhite, clWhite, clWhite}, ef16);
    ExpectPixels(Bitmap, {"#KK#"}, {{'#', clWhite}, {'K', Key}});

    Bitmap.Transparent = false;
    Bitmap.Bar(Grey, ef16);
    ExpectPixels(Bitmap, {"####"}, {{'#', Grey}});
}

TEST(uDBitmap, BorderDrawsNestedFramesLightAboveDarkBelow)
{
    const TColor Back = RGBColor(50, 60, 70);
    TDBitmap Bitmap = MakeBitmap(6, 6, Back);
    // The corners are given in reverse and still the light colour goes to the top and left. Two
    // nested frames are drawn; where light and dark meet, the pixel gets their mean, (255 + 0) / 2
    // = 127.
    Bitmap.Border(5, 5, 0, 0, clWhite, clBlack, 2, ef16);
    ExpectPixels(Bitmap,
                 {"WWWWWM",
                  "WWWWMB",
                  "WW..BB",
                  "WW..BB",
                  "WMBBBB",
                  "MBBBBB"},
                 {{'W', clWhite}, {'B', clBlack}, {'M', RGBColor(127, 127, 127)}, {'.', Back}});

    // More lines than fit stop at the middle, each pixel drawn once.
    TDBitmap Small = MakeBitmap(3, 3, clBlack);
    // Adding onto black reveals a pixel drawn twice: a light one would show 200 instead of 100.
    // The meeting corners take (100 + 40) / 2 = 70.
    Small.Border(0, 0, 2, 2, RGBColor(100, 100, 100), RGBColor(40, 40, 40), 5, efAdd);
    ExpectPixels(Small, {"LLM", "LLD", "MDD"},
                 {{'L', RGBColor(100, 100, 100)}, {'D', RGBColor(40, 40, 40)}, {'M', RGBColor(70, 70, 70)}});
}

TEST(uDBitmap, BarBorderFramesTheBarAtHalfTheEffect)
{
    TDBitmap Bitmap = MakeBitmap(4, 4, clBlack);
    const TColor Red = RGBColor(255, 0, 0), Light = RGBColor(127, 127, 127), Corner = RGBColor(63, 63, 63);
    // The frame is drawn at ef08 when the bar has ef16. On black, white gives 8 * 255 / 16 = 127,
    // the corners' mean of 127 gives 63, and black changes nothing. The red fills the inside
    // alone, otherwise half of it would show through the dark edges.
    Bitmap.BarBorder(0, 0, 3, 3, Red, ef16);
    ExpectPixels(Bitmap, {"LLLM", "LRR.", "LRR.", "M..."},
                 {{'L', Light}, {'M', Corner}, {'R', Red}, {'.', clBlack}});
}

TEST(uDBitmap, LineStepsOnePixelAtATime)
{
    TDBitmap Bitmap = MakeBitmap(5, 3, clBlack);
    // The line moves one column at a time and half a row with it. When a point falls between two
    // rows, it takes the one nearer the line's end: column 3 lies at 1.5 and goes to row 1, column
    // 1 at 0.5 to row 0.
    Bitmap.Line(4, 2, 0, 0, clWhite, ef16);
    ExpectPixels(Bitmap, {"##...", "..##.", "....#"}, {{'.', clBlack}, {'#', clWhite}});
    Bitmap.Bar(clBlack, ef16);
    Bitmap.GraphMaxX = 2;
    // Drawn the other way, column 1 at 0.5 goes to row 1. The cut window drops columns 3 and 4 but
    // must not change the slope of what remains.
    Bitmap.Line(0, 0, 4, 2, clWhite, ef16);
    ExpectPixels(Bitmap, {"#....", ".##..", "....."}, {{'.', clBlack}, {'#', clWhite}});
}

TEST(uDBitmap, BmpPlacesClipsSkipsAndCounts)
{
    // Source 3 × 2: A B C / D E F; the destination shows where each went.
    const TColor A = RGBColor(1, 0, 0), B = RGBColor(2, 0, 0), C = RGBColor(3, 0, 0), D = RGBColor(4, 0, 0),
                 E = RGBColor(5, 0, 0), F = RGBColor(6, 0, 0);
    const std::vector<std::pair<char, TColor>> Legend = {{'.', clBlack}, {'A', A}, {'B', B}, {'C', C},
                                                         {'D', D},       {'E', E}, {'F', F}};
    TDBitmap Source = MakeBitmap(3, 2, clBlack);
    const TColor Colors[2][3] = {{A, B, C}, {D, E, F}};
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 3; ++X)
            Source.Bar(X, Y, X, Y, Colors[Y][X], ef16);

    TDBitmap Bitmap = MakeBitmap(4, 3, clBlack);
    // The source rectangle is given from its bottom-right corner to its top-left; the picture
    // still arrives unmirrored, with its top-left pixel at (1, 1).
    Bitmap.Bmp(1, 1, Source, 2, 1, 0, 0, ef16);
    ExpectPixels(Bitmap, {"....", ".ABC", ".DEF"}, Legend);

    // Both cut windows trim the rectangle; the destination moves with the source's cut.
    Bitmap.Bar(clBlack, ef16);
    Source.GraphMinX = 1;
    // The source's window removes column 0, so the first pixel copied is B, and it lands at -1 + 1
    // = 0, where it would have been without the cut.
    Bitmap.Bmp(-1, 0, Source, 0, 0, 2, 1, ef16);
    ExpectPixels(Bitmap, {"BC..", "EF..", "...."}, Legend);
    Source.GraphMinX = 0;
    Bitmap.Bar(clBlack, ef16);
    Bitmap.GraphMaxX = 2;
    // At -2 the columns A and B fall off the left edge and C arrives at 0. In the next call the
    // window ends at column 2, so of A, B and C just A is drawn.
    Bitmap.Bmp(-2, 1, Source, 0, 0, 2, 1, ef16);
    Bitmap.Bmp(2, 0, Source, 0, 0, 2, 0, ef16);
    ExpectPixels(Bitmap, {"..A.", "C...", "F..."}, Legend);
    Bitmap.GraphMaxX = 3;

    // Source pixels of its transparent colour are passed over.
    Bitmap.Bar(clBlack, ef16);
    Source.Transparent = true;
    Source.TransparentColor = B;
    Bitmap.Bmp(0, 0, Source, 0, 0, 2, 1, ef16);
    ExpectPixels(Bitmap, {"A.C.", "DEF.", "...."}, Legend);
    Source.Transparent = false;

    // Dif counts the channel differences and draws nothing.
    BitmapDifference = 0;
    Bitmap.Bar(RGBColor(1, 10, 0), ef16);
    Bitmap.Bmp(0, 0, Source, 0, 0, 2, 1, efDif);
    // Red differs by 0 to 5 over the six pixels, 15 together, and green by 10 in each of them: 75.
    EXPECT_EQ(BitmapDifference, uint64_t(0 + 1 + 2 + 3 + 4 + 5 + 6 * 10));
    EXPECT_EQ(Bitmap.Pixel(0, 0), RGBColor(1, 10, 0));

    // Drawn into itself one pixel to the right, a row reads its former pixels.
    Source.Bmp(1, 0, Source, 0, 0, 2, 1, ef16);
    ExpectPixels(Source, {"AAB", "DDE"}, Legend);
}

TEST(uDBitmap, TextureTilesFromTheTopLeft)
{
    const TColor A = RGBColor(10, 0, 0), B = RGBColor(20, 0, 0);
    TDBitmap Tile = MakeBitmap(2, 2, A);
    // The right column of the tile gets the second colour. Five columns are no multiple of two, so
    // the last tile is cut in half.
    Tile.Bar(1, 0, 1, 1, B, ef16);
    TDBitmap Bitmap = MakeBitmap(5, 3, clBlack);
    Bitmap.Texture(Tile, ef16);
    ExpectPixels(Bitmap, {"ABABA", "ABABA", "ABABA"}, {{'A', A}, {'B', B}});
    Bitmap.Texture(TDBitmap(), ef16); // an empty texture draws nothing
}

TEST(uDBitmap, DrawingDoesNotReachACopyOfThePicture)
{
    TDBitmap Bitmap = MakeBitmap(2, 2, clBlack);
    // A copied QImage shares its pixels until one side is written to. The bar must therefore
    // detach the bitmap's memory first, or the copy would turn white with it.
    const QImage Copy = Bitmap.Image();
    Bitmap.Bar(clWhite, ef16);
    EXPECT_EQ(Copy.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(Bitmap.Image().pixel(0, 0), qRgb(255, 255, 255));
}

TEST(uDBitmap, ChangeRBStoresRedFirst)
{
    TDBitmap Bitmap;
    // The order is chosen before SetSize, so that the fill already stores red in byte 0 and blue
    // in byte 2. Pixel takes the order into account and returns the ordinary colour.
    Bitmap.ChangeRB = true;
    Bitmap.SetSize(2, 1, RGBColor(200, 0, 0));
    EXPECT_EQ(Bitmap.Data()[0], 200);
    Bitmap.GenerateRGB(gfNone, {RGBColor(0, 0, 90), clBlack, clBlack, clBlack}, ef16);
    EXPECT_EQ(Bitmap.Data()[2], 90);
    EXPECT_EQ(Bitmap.Pixel(1, 0), RGBColor(0, 0, 90));
}

// Text: the pixels a drawing changed, and how bright they are.
struct TTextPixels {
    QRect Changed;
    int Brightest = -1;
    int Darkest = 256;
};

TTextPixels TextPixels(const TDBitmap& Bitmap, TColor Base)
{
    TTextPixels Result;
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
        for (int X = 0; X < Bitmap.Width(); ++X)
            if (const TColor Pixel = Bitmap.Pixel(X, Y); Pixel != Base) {
                // Uniting with a null rectangle gives the other one, so the first differing pixel
                // starts the box and later ones extend it. With no difference the box stays empty.
                Result.Changed |= QRect(X, Y, 1, 1);
                Result.Brightest = std::max(Result.Brightest, GreenOf(Pixel));
                Result.Darkest = std::min(Result.Darkest, GreenOf(Pixel));
            }
    return Result;
}

QFont TextFont(int PixelSize)
{
    QFont Font(QStringLiteral("sans-serif"));
    Font.setBold(true);
    // A size in pixels keeps the letters the same whatever the resolution of the screen, unlike a
    // size in points.
    Font.setPixelSize(PixelSize);
    return Font;
}

TEST(uDBitmap, TextKeepsToItsAreaAndTheCutWindowInTheBitmapsChannelOrder)
{
    TDBitmap Bitmap = MakeBitmap(60, 30, clBlack);
    // The text area reaches to column 57, and six bold letters of 20 pixels run well past column
    // 29, so the right end of the text is set by the cut window.
    Bitmap.GraphMaxX = 29;
    Bitmap.ChangeRB = true;
    Bitmap.TextOut(QRect(2, 2, 56, 26), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("MMMMMM"), TextFont(20), clRed);
    const QRect Changed = TextPixels(Bitmap, clBlack).Changed;
    EXPECT_GE(Changed.left(), 2);
    EXPECT_EQ(Changed.right(), 29) << "cut at the cut window";
    bool Red = false;
    for (int X = 0; X < 30; ++X)
        for (int Y = 0; Y < 30; ++Y) {
            // One pixel of the full colour is enough, as smoothed edges are darker reds. Green and
            // blue must be 0 throughout; with the channels swapped, the letters would come out
            // blue.
            Red = Red || Bitmap.Pixel(X, Y) == clRed;
            EXPECT_EQ(GreenOf(Bitmap.Pixel(X, Y)), 0);
            EXPECT_EQ(BlueOf(Bitmap.Pixel(X, Y)), 0);
        }
    EXPECT_TRUE(Red);
    EXPECT_EQ(FourthByteAt(Bitmap, 10, 15), 0xFF);
}

TEST(uDBitmap, EmbossedTextIsLitFromTheTopLeft)
{
    TDBitmap Bitmap = MakeBitmap(60, 40, RGBColor(192, 192, 192));
    Bitmap.EmbossedText(QRect(10, 5, 40, 30), Qt::AlignCenter, QStringLiteral("I"), TextFont(24),
                        RGBColor(192, 192, 192));
    const QRect Changed = TextPixels(Bitmap, RGBColor(192, 192, 192)).Changed;
    ASSERT_FALSE(Changed.isEmpty());
    // The face matches the ground, so only the edges show: the top-left
    // corner of the letter's box is light, the bottom-right dark.
    const auto Brightness = [&](int X, int Y) { return GreenOf(Bitmap.Pixel(X, Y)); };
    // The start values lie outside 0 to 255, so the first pixel read replaces them. Three pixels
    // along the diagonal are tried, because the outermost one may be faint from smoothing.
    int TopLeft = -1, BottomRight = 256;
    for (int d = 0; d < 3; ++d) {
        TopLeft = std::max(TopLeft, Brightness(Changed.left() + d, Changed.top() + d));
        BottomRight = std::min(BottomRight, Brightness(Changed.right() - d, Changed.bottom() - d));
    }
    EXPECT_GT(TopLeft, 192);
    EXPECT_LT(BottomRight, 192);
    EXPECT_EQ(Brightness(Changed.center().x(), Changed.center().y()), 192) << "the face";
}

TEST(uDBitmap, ShadowedTextTakesALighterOrDarkerShadow)
{
    // White text on black gets the shadow 191 and black text on white gets 64, which mirror each
    // other: 191 + 64 = 255.
    const struct {
        TColor Ground, Text;
        int Shadow;
    } Cases[] = {{clBlack, clWhite, 191}, {clWhite, clBlack, 64}};
    for (const auto& Case : Cases) {
        TDBitmap Bitmap = MakeBitmap(60, 30, Case.Ground);
        Bitmap.ShadowedText(QRect(2, 2, 56, 26), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("MM"), TextFont(16),
                            Case.Text);
        bool ShadowSeen = false;
        for (int Y = 0; Y < 30; ++Y)
            for (int X = 0; X < 60; ++X)
                ShadowSeen = ShadowSeen || Bitmap.Pixel(X, Y) == RGBColor(Case.Shadow, Case.Shadow, Case.Shadow);
        EXPECT_TRUE(ShadowSeen) << Case.Shadow;
        // Offset by 16 px div 16 + 1 = 1 down and right: the shadow alone
        // reaches one row and column beyond the text.
        TDBitmap Plain = MakeBitmap(60, 30, Case.Ground);
        Plain.TextOut(QRect(2, 2, 56, 26), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("MM"), TextFont(16), Case.Text);
        const QRect Text = TextPixels(Plain, Case.Ground).Changed;
        // The plain text gives the box to compare with. The shadow moves its right and bottom
        // edges by one and leaves the left and top ones where they were.
        EXPECT_EQ(TextPixels(Bitmap, Case.Ground).Changed, Text.adjusted(0, 0, 1, 1));
    }
}

// The generators' definitions, written out for one pixel.
struct TGenCase {
    int W, H;
    int64_t c[4][3]; // blue, green, red
};

// One channel along the colour circle of six parts of 256: full, falling, two parts at zero,
// rising, full. Callers add up to 1024 to a value below 1536, so s stays below 2560; parts 6 to 9
// repeat parts 0 to 3 and no modulus is needed. For example, s = 300 is 44 into part 1 and gives
// 211.
int64_t Spectrum(int64_t s)
{
    const int64_t a = s % 256;
    switch (s / 256) {
    case 0: case 5: case 6: return 255;
    case 1: case 7: return 255 - a;
    case 4: return a;
    default: return 0;
    }
}

// Takes 0 to 511, rises to 255 and falls back to 0: both 255 and 256 give 255, and 300 gives 211.
int64_t Triangle(int64_t k) { return k < 256 ? k : 511 - k; }

TColor ExpectedGenerated(TGenFunc Generator, int64_t X, int64_t Y, const TGenCase& Case)
{
    // W1 and H1 are the last column and row, but at least 1, so a rectangle one pixel wide or high
    // follows the same rule as one of two.
    const int64_t W = Case.W, H = Case.H, W1 = W >= 2 ? W - 1 : 1, H1 = H >= 2 ? H - 1 : 1;
    const auto& c = Case.c;
    int64_t v[3] = {0, 0, 0};
    for (int ch = 0; ch < 3; ++ch) {
        switch (Generator) {
        case gfSpecHorz: v[ch] = Spectrum(X * 1536 / W + (ch == 0 ? 0 : ch == 1 ? 1024 : 512)); break;
        case gfSpecVert: v[ch] = Spectrum(Y * 1536 / H + (ch == 0 ? 0 : ch == 1 ? 1024 : 512)); break;
        case gfTriaHorz:
            // Blue is strongest at the top left, red at the top right and green in the middle of
            // the bottom edge. The start values above 255 make the clamp below leave a patch of
            // full colour around each of these points.
            v[0] = 355 - X * 256 / W - Y * 256 / H;
            v[1] = 320 - (H1 - Y) * 256 / H - std::abs(2 * X - W1) * 128 / W;
            v[2] = 355 - (W1 - X) * 256 / W - Y * 256 / H;
            break;
        case gfTriaVert:
            v[0] = 355 - Y * 256 / H - X * 256 / W;
            v[1] = 320 - (W1 - X) * 256 / W - std::abs(Y - H1 / 2) * 256 / H;
            v[2] = 355 - (H1 - Y) * 256 / H - X * 256 / W;
            break;
        case gfLineHorz:
            // Eight steps a row bring the wave back to its start after 64 rows, and likewise after
            // 64 columns for green.
            v[0] = Triangle(8 * Y % 512);
            v[1] = Triangle(8 * X % 512);
            v[2] = (H1 - Y) * 256 / H;
            break;
        case gfLineVert:
            v[0] = Triangle(8 * X % 512);
            v[1] = Triangle(8 * Y % 512);
            v[2] = (W1 - X) * 256 / W;
            break;
        case gfCLineHorz:
            // The three waves of gfLineHorz, now each scaling one of the given colours instead of
            // filling a channel of its own.
            v[ch] = c[0][ch] * Triangle(8 * Y % 512) / 256 + c[1][ch] * Triangle(8 * X % 512) / 256
                  + c[2][ch] * ((H1 - Y) * 256 / H) / 256;
            break;
        case gfCLineVert:
            v[ch] = c[0][ch] * Triangle(8 * X % 512) / 256 + c[1][ch] * Triangle(8 * Y % 512) / 256
                  + c[2][ch] * ((W1 - X) * 256 / W) / 256;
            break;
        // Colour 1 fades out towards the right and colour 0 towards the bottom. In the last column
        // 2 * W - 2 - 2 * X is 0, so nothing of colour 1 is left there.
        case gfFadeIOH: v[ch] = (2 * W - 2 - 2 * X) * c[1][ch] / (2 * W) + (2 * H - 2 - 2 * Y) * c[0][ch] / (2 * H); break;
        case gfFadeIOV: v[ch] = (2 * X + 2) * c[3][ch] / (2 * W) + (2 * Y + 2) * c[2][ch] / (2 * H); break;
        case gfFade2xx:
            // The two weights in a direction add up to 2 * W or 2 * H, so each direction is a full
            // blend of its two colours. Both are summed without halving and may go beyond 255.
            v[ch] = ((2 * W - 2 - 2 * X) * c[1][ch] + (2 * X + 2) * c[3][ch]) / (2 * W)
                  + ((2 * H - 2 - 2 * Y) * c[0][ch] + (2 * Y + 2) * c[2][ch]) / (2 * H);
            break;
        case gfNone: v[ch] = c[0][ch]; break;
        default: break;
        }
    }
    // Clamping waits until the channels are complete, since the formulas above can go below 0 as
    // well as over 255. The array runs blue, green, red while RGBColor wants red first.
    const auto Clamp = [](int64_t Value) { return int(std::clamp<int64_t>(Value, 0, 255)); };
    return RGBColor(Clamp(v[2]), Clamp(v[1]), Clamp(v[0]));
}

TGenColors ColorsOf(const TGenCase& Case)
{
    TGenColors Colors;
    for (int k = 0; k < 4; ++k)
        Colors[size_t(k)] = RGBColor(int(Case.c[k][2]), int(Case.c[k][1]), int(Case.c[k][0]));
    return Colors;
}

TEST(uDBitmap, PlainGeneratorsFollowTheirFormulas)
{
    // The sizes include a single pixel, a width of two and, with 70 rows, more than one period of
    // 64 in the line patterns.
    const TGenCase Cases[] = {
        {7, 5, {{200, 10, 255}, {30, 250, 90}, {120, 60, 5}, {255, 255, 0}}},
        {40, 70, {{255, 255, 255}, {0, 128, 255}, {90, 90, 200}, {17, 250, 3}}},
        {1, 1, {{200, 10, 255}, {30, 250, 90}, {120, 60, 5}, {255, 255, 0}}},
        {2, 9, {{1, 2, 3}, {250, 251, 252}, {128, 0, 64}, {64, 255, 128}}},
    };
    // Generators without random numbers, so their pixels can be computed exactly. The fades that
    // dither have a test of their own.
    const TGenFunc Generators[] = {gfSpecHorz, gfSpecVert,  gfTriaHorz, gfTriaVert, gfLineHorz, gfLineVert,
                                   gfCLineHorz, gfCLineVert, gfFadeIOH, gfFadeIOV,  gfFade2xx,  gfNone};
    for (const TGenCase& Case : Cases)
        for (TGenFunc Generator : Generators) {
            // The rectangle sits inside a larger bitmap whose rim stays as it was.
            TDBitmap Bitmap = MakeBitmap(Case.W + 2, Case.H + 2, RGBColor(1, 2, 3));
            // The far corner is inclusive, so (1, 1) to (W, H) leaves a rim of one pixel on all
            // sides. The formulas count from the rectangle's corner, hence X - 1 and Y - 1 below.
            Bitmap.GenerateRGBEx(1, 1, Case.W, Case.H, 0, Generator, ColorsOf(Case), ef16);
            int Faults = 0;
            for (int Y = 0; Y < Case.H + 2; ++Y)
                for (int X = 0; X < Case.W + 2; ++X) {
                    const bool Inside = X >= 1 && X <= Case.W && Y >= 1 && Y <= Case.H;
                    const TColor Want = Inside ? ExpectedGenerated(Generator, X - 1, Y - 1, Case) : RGBColor(1, 2, 3);
                    if (Bitmap.Pixel(X, Y) != Want)
                        ++Faults;
                }
            EXPECT_EQ(Faults, 0) << GenFuncName(Generator).toStdString() << ' ' << Case.W << " x " << Case.H;
        }
}

TEST(uDBitmap, SpectrumPhaseMovesThePatternLeftAndWraps)
{
    const TColor Blue = RGBColor(0, 0, 255), Cyan = RGBColor(0, 255, 255), Green = RGBColor(0, 255, 0),
                 Yellow = RGBColor(255, 255, 0), Red = RGBColor(255, 0, 0), Magenta = RGBColor(255, 0, 255);
    const std::vector<std::pair<char, TColor>> Legend = {{'b', Blue}, {'c', Cyan},  {'g', Green},
                                                         {'y', Yellow}, {'r', Red}, {'m', Magenta}};
    // Six pixels take one step of 256 each through the circle of 1536, which lands exactly on the
    // six pure colours.
    TDBitmap Bitmap = MakeBitmap(6, 1, clBlack);
    Bitmap.GenerateRGBEx(0, 0, 5, 0, 0, gfSpecHorz, {}, ef16);
    ExpectPixels(Bitmap, {"bcgyrm"}, Legend);
    Bitmap.GenerateRGBEx(0, 0, 5, 0, 1, gfSpecHorz, {}, ef16);
    ExpectPixels(Bitmap, {"cgyrmb"}, Legend);
    Bitmap.GenerateRGBEx(0, 0, 5, 0, -1, gfSpecHorz, {}, ef16);
    ExpectPixels(Bitmap, {"mbcgyr"}, Legend);

    // Vertically the phase moves the rows up.
    TDBitmap Column = MakeBitmap(1, 6, clBlack);
    // A phase of 8 in 6 rows wraps to 2, so the column begins with the third colour, green.
    Column.GenerateRGBEx(0, 0, 0, 5, 8, gfSpecVert, {}, ef16);
    ExpectPixels(Column, {"g", "y", "r", "m", "b", "c"}, Legend);
}

TEST(uDBitmap, FadesDitherWithoutReachingTheNextStep)
{
    // The seed is fixed so that a failure can be repeated; the expected values hold whatever
    // numbers the dithering draws.
    Randomize(7);
    TDBitmap Bitmap = MakeBitmap(256, 256, clBlack);
    const TColor Mid = RGBColor(100, 50, 10);
    // Over 256 pixels black to white changes by exactly 1 per pixel, so column X must be X. Any
    // dithering that reached a whole step would show as a fault.
    Bitmap.GenerateRGB(gfFadeHorz, {clBlack, clWhite, clBlack, clBlack}, ef16);
    Bitmap.GenerateRGBEx(0, 1, 255, 1, 0, gfFadeHorz, {clWhite, clBlack, clBlack, clBlack}, ef16);
    // The two-way fade is the mean of a horizontal fade from colour 0 to 1 and a vertical one from
    // 2 to 3. With Mid at both vertical ends, red becomes (X + 100) / 2, rounded down.
    Bitmap.GenerateRGBEx(0, 2, 255, 2, 0, gfFade2x, {clBlack, clWhite, Mid, Mid}, ef16);
    int Faults = 0;
    for (int X = 0; X < 256; ++X) {
        Faults += Bitmap.Pixel(X, 0) != RGBColor(X, X, X);
        Faults += Bitmap.Pixel(X, 1) != RGBColor(255 - X, 255 - X, 255 - X);
        Faults += Bitmap.Pixel(X, 2) != RGBColor((X + 100) / 2, (X + 50) / 2, (X + 10) / 2);
        Faults += Bitmap.Pixel(X, 200) != RGBColor(X, X, X);
    }
    EXPECT_EQ(Faults, 0);

    Bitmap.GenerateRGB(gfFadeVert, {clWhite, clWhite, clBlack, clWhite}, ef16);
    // The vertical counterpart: Mid stays constant across and white falls to black downwards, so
    // red is (255 - Y + 100) / 2, written as (355 - Y) / 2.
    Bitmap.GenerateRGBEx(5, 0, 5, 255, 0, gfFade2x, {Mid, Mid, clWhite, clBlack}, ef16);
    for (int Y = 0; Y < 256; ++Y) {
        Faults += Bitmap.Pixel(9, Y) != RGBColor(Y, Y, Y);
        Faults += Bitmap.Pixel(5, Y) != RGBColor((355 - Y) / 2, (305 - Y) / 2, (265 - Y) / 2);
    }
    EXPECT_EQ(Faults, 0);
}

TEST(uDBitmap, RandomGeneratorsDrawBlueGreenRedFromTheProgramsGenerator)
{
    const TGenColors Colors = {RGBColor(30, 200, 5), clBlack, clBlack, clBlack};
    TDBitmap Bitmap = MakeBitmap(4, 3, clBlack);
    Randomize(99);
    Bitmap.GenerateRGB(gfRandom, Colors, ef16);
    // The same seed again replays the numbers the generator has just used, so the loop must ask
    // for them in the same order and with the same limits.
    Randomize(99);
    int Faults = 0;
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 4; ++X) {
            // Initialisers in one declaration run from left to right, which fixes the order of the
            // draws. The limit is the channel plus one: blue 5 asks for RandomInt(6), a number
            // from 0 to 5.
            const int Blue = RandomInt(6), Green = RandomInt(201), Red = RandomInt(31);
            Faults += Bitmap.Pixel(X, Y) != RGBColor(Red, Green, Blue);
        }
    EXPECT_EQ(Faults, 0);

    // Running values from 127 that carry on across rows, clamped only on output.
    Randomize(5);
    Bitmap.GenerateRGB(gfRandomLines, {RGBColor(200, 90, 1), clBlack, clBlack, clBlack}, ef16);
    Randomize(5);
    int Running[3] = {127, 127, 127};
    const int Step[3] = {1, 90, 200};
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 4; ++X) {
            // Each channel moves by a random amount between minus and plus its step: for 90 that
            // is 90 - RandomInt(181). Running itself is not clamped, so a value that has left the
            // range must come back by itself.
            for (int ch = 0; ch < 3; ++ch)
                Running[ch] += Step[ch] - RandomInt(2 * Step[ch] + 1);
            const auto Clamp = [](int Value) { return std::clamp(Value, 0, 255); };
            Faults += Bitmap.Pixel(X, Y) != RGBColor(Clamp(Running[2]), Clamp(Running[1]), Clamp(Running[0]));
        }
    EXPECT_EQ(Faults, 0);
}

TEST(uDBitmap, ProgressIsAskedBeforeEachRowAndCanStop)
{
    TDBitmap Bitmap = MakeBitmap(3, 4, clBlack);
    std::vector<int> Asked;
    // Returning true stops the work. The question comes before the first row, so stopping there
    // leaves the bitmap untouched.
    Bitmap.GenerateRGB(gfNone, {clWhite, clWhite, clWhite, clWhite}, ef16, [&](int Progress) {
        Asked.push_back(Progress);
        return true;
    });
    EXPECT_EQ(Asked, std::vector<int>({0}));
    ExpectPixels(Bitmap, {"...", "...", "...", "..."}, {{'.', clBlack}});

    Asked.clear();
    // With a phase of 1 the first value is 256 instead of 0, and each of the four rows adds 256.
    // The third question ends the drawing with rows 0 and 1 done.
    Bitmap.GenerateRGBEx(0, 0, 2, 3, 1, gfNone, {clWhite, clWhite, clWhite, clWhite}, ef16, [&](int Progress) {
        Asked.push_back(Progress);
        return Asked.size() == 3;
    });
    EXPECT_EQ(Asked, std::vector<int>({256, 512, 768}));
    ExpectPixels(Bitmap, {"###", "###", "...", "..."}, {{'.', clBlack}, {'#', clWhite}});
}

// FormBitmap looks for its picture in the global GraphicsFolder and keeps it once loaded. The
// fixture points the folder to an empty one of its own and frees the kept texture on both sides,
// so that no picture passes from one test to another.
class uDBitmapForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormerGraphicsFolder = GraphicsFolder;
        GraphicsFolder = Folder.Path();
        FreeFormTexture();
    }
    void TearDown() override
    {
        FreeFormTexture();
        GraphicsFolder = FormerGraphicsFolder;
    }
    // The two-way fade of the window colour, dithered from the given seed.
    static TDBitmap Fade(int Width, int Height, TColor Face, unsigned Seed)
    {
        TDBitmap Bitmap = MakeBitmap(Width, Height, clBlack);
        Randomize(Seed);
        const TColor Plain = ColorToRGB(Face);
        const TColor Light = LighterColor(Plain), Dark = DarkerColor(Plain);
        // Light at the start and dark at the end in both directions, so the top-left pixel is the
        // light colour and the bottom-right one the dark. Face may be a system colour, which
        // ColorToRGB resolves first.
        Bitmap.GenerateRGB(gfFade2x, {Light, Dark, Light, Dark}, ef16);
        return Bitmap;
    }
    static TDBitmap Form(int Width, int Height, TColor Face, unsigned Seed)
    {
        TDBitmap Bitmap = MakeBitmap(Width, Height, clBlack);
        Randomize(Seed);
        Bitmap.FormBitmap(Face);
        return Bitmap;
    }
    TTestFolder Folder;
    QString FormerGraphicsFolder;
};

TEST_F(uDBitmapForm, WithoutAPictureTheBackgroundIsThePlainFade)
{
    const TColor Face = RGBColor(180, 160, 140);
    const TDBitmap Background = Form(50, 30, Face, 3);
    EXPECT_EQ(Background.Image(), Fade(50, 30, Face, 3).Image());
    EXPECT_EQ(Background.Pixel(0, 0), LighterColor(Face));
    EXPECT_EQ(Background.Pixel(49, 29), DarkerColor(Face));
}

TEST_F(uDBitmapForm, ThePictureLiesOverTheFadeAtAQuarter)
{
    QImage Picture(3, 2, QImage::Format_RGB32);
    Picture.fill(qRgb(250, 0, 0));
    // One pixel of another colour shows where the tiles lie: (4, 1) falls on this pixel, as 4 % 3
    // = 1, and (4, 0) on a red one.
    Picture.setPixel(1, 1, qRgb(0, 0, 250));
    // The first extension in order wins: png before ico.
    ASSERT_TRUE(Picture.save(Folder.File(QStringLiteral("Form.png"))));
    QImage Other(3, 2, QImage::Format_RGB32);
    // Green appears nowhere in the other picture, so taking the wrong file would change the
    // result.
    Other.fill(qRgb(0, 255, 0));
    ASSERT_TRUE(Other.save(Folder.File(QStringLiteral("Form.ico"))));

    const TColor Face = RGBColor(100, 100, 100);
    const TDBitmap Background = Form(7, 5, Face, 11);
    TDBitmap Expected = Fade(7, 5, Face, 11);
    TDBitmap Tile;
    Tile.Assign(Picture);
    // ef04 is 4 / 16, a quarter of the picture over three quarters of the fade.
    Expected.Texture(Tile, ef04);
    EXPECT_EQ(Background.Image(), Expected.Image());
    EXPECT_NE(Background.Pixel(4, 1), Background.Pixel(4, 0));

    // Loaded once per run: a changed file is not read again.
    Picture.fill(qRgb(0, 0, 0));
    ASSERT_TRUE(Picture.save(Folder.File(QStringLiteral("Form.png"))));
    EXPECT_EQ(Form(7, 5, Face, 11).Image(), Expected.Image());
}

// Wide enough for the 8-pixel steps of a vector processor and their rests:
// tiles of 40 pixels, the last one cut to 21.
TEST_F(uDBitmapForm, AWideBackgroundIsTheTwoDrawingsInOne)
{
    QImage Picture(40, 3, QImage::Format_RGB32);
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            Picture.setPixel(X, Y, qRgb((X * 37 + Y * 11) % 256, (X * 91) % 256, 255 - X * 6));
    ASSERT_TRUE(Picture.save(Folder.File(QStringLiteral("Form.png"))));
    const TColor Face = RGBColor(201, 77, 140);
    TDBitmap Expected = Fade(101, 4, Face, 7);
    TDBitmap Tile;
    Tile.Assign(Picture);
    Expected.Texture(Tile, ef04);
    const QImage Made = Form(101, 4, Face, 7).Image();
    EXPECT_EQ(Made, Expected.Image());
    // The comparison ignores the fourth byte, which stays that of a fresh bitmap.
    int Changed = 0;
    // The fourth byte is the top one of the 32-bit pixel, and a fresh bitmap has 0xFF there.
    for (int Y = 0; Y < Made.height(); ++Y)
        for (int X = 0; X < Made.width(); ++X)
            Changed += reinterpret_cast<const uint32_t*>(Made.constScanLine(Y))[X] >> 24 != 0xFF;
    EXPECT_EQ(Changed, 0);
}

TEST_F(uDBitmapForm, ACutWindowAndATransparentColourHoldAsInTheTwoDrawings)
{
    QImage Picture(3, 2, QImage::Format_RGB32);
    Picture.fill(qRgb(250, 10, 0));
    ASSERT_TRUE(Picture.save(Folder.File(QStringLiteral("Form.png"))));
    TDBitmap Tile;
    Tile.Assign(Picture);
    const TColor Face = RGBColor(90, 120, 150);
    // Each limit is applied to both bitmaps before the seed is set: a narrower cut window, or a
    // white block that the transparent colour protects. The block must be drawn before Transparent
    // is switched on.
    const std::function<void(TDBitmap&)> Limits[] = {
        [](TDBitmap& Bitmap) {
            Bitmap.GraphMinX = 2;
            Bitmap.GraphMaxY = 3;
        },
        [](TDBitmap& Bitmap) {
            Bitmap.Bar(1, 1, 4, 2, clWhite, ef16);
            Bitmap.Transparent = true;
            Bitmap.TransparentColor = clWhite;
        }};
    for (const auto& Limit : Limits) {
        TDBitmap Background = MakeBitmap(7, 5, clBlack);
        Limit(Background);
        Randomize(5);
        Background.FormBitmap(Face);

        TDBitmap Expected = MakeBitmap(7, 5, clBlack);
        Limit(Expected);
        Randomize(5);
        Expected.GenerateRGB(gfFade2x, {LighterColor(Face), DarkerColor(Face), LighterColor(Face), DarkerColor(Face)}, ef16);
        Expected.Texture(Tile, ef04);
        EXPECT_EQ(Background.Image(), Expected.Image());
        // A comparison with the unlimited background, to prove that the limit changed something at
        // all; otherwise the equality above would also hold if both ignored it.
        EXPECT_NE(Background.Image(), Form(7, 5, Face, 5).Image());
    }
}

TEST_F(uDBitmapForm, AnUnreadablePictureLeavesThePlainFade)
{
    // A file that cannot be decoded counts as no picture, and the fade has to remain unchanged
    // beneath it.
    Folder.Write(QStringLiteral("Form.png"), "not a picture");
    EXPECT_EQ(Form(8, 8, clBtnFace, 1).Image(), Fade(8, 8, clBtnFace, 1).Image());
}

TEST(uDBitmapRead, APictureIsReadByItsExtensionElseByItsContent)
{
    TTestFolder Folder;
    QImage Picture(3, 2, QImage::Format_RGB32);
    Picture.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(Picture.save(Folder.File(QStringLiteral("Named.PNG")), "png"));
    // PNG data under a jpg name: reading by the extension fails here, so the content has to
    // decide. PNG is lossless, which allows the exact comparison of a pixel below.
    ASSERT_TRUE(Picture.save(Folder.File(QStringLiteral("Misnamed.jpg")), "png"));
    Folder.Write(QStringLiteral("Broken.png"), "not a picture");
    for (const char* Name : {"Named.PNG", "Misnamed.jpg"}) {
        const QImage Read = ReadPicture(Folder.File(QLatin1String(Name)));
        EXPECT_EQ(Read.size(), QSize(3, 2)) << Name;
        EXPECT_EQ(Read.pixel(2, 1), qRgb(10, 200, 30)) << Name;
    }
    // Broken and missing files both give a null image, which callers can test for.
    EXPECT_TRUE(ReadPicture(Folder.File(QStringLiteral("Broken.png"))).isNull());
    EXPECT_TRUE(ReadPicture(Folder.File(QStringLiteral("Missing.png"))).isNull());
}

// The pictures the program ships, drawn by scripts/make-graphics.py.
TEST(uDBitmapAssets, TheShippedTextureAndIconsLoad)
{
    const QString Graphics = SourcePath(QStringLiteral("assets/Graphics/"));
    TDBitmap Texture;
    // Assign takes a null image if the file does not load; the size checks that follow would then
    // end the test.
    Texture.Assign(QImage(Graphics + QStringLiteral("Form.png")));
    ASSERT_EQ(Texture.Width(), 128);
    ASSERT_EQ(Texture.Height(), 128);
    for (const char* Name : {"Tarvin.ico", "MsgDlg.ico"}) {
        const QImage Icon(Graphics + QLatin1String(Name));
        ASSERT_FALSE(Icon.isNull()) << Name;
        EXPECT_EQ(Icon.width(), 16) << Name; // the first entry
        EXPECT_TRUE(Icon.hasAlphaChannel()) << Name;
        // A clear corner and an opaque centre show that the transparency was really read, not
        // merely that the format has room for it.
        EXPECT_EQ(qAlpha(Icon.pixel(0, 0)), 0) << Name;
        EXPECT_EQ(qAlpha(Icon.pixel(8, 8)), 255) << Name;
    }
}

} // namespace
