#pragma once
// The framework's 32-bit bitmap: every window, menu and button is drawn into one
// with a colour and an effect that says how the colour meets the pixel below.

#include "controls/uColor.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// How a colour C combines with a pixel D, channel by channel; the fourth byte
// of a pixel is never changed.
enum TEffect : uint8_t {
    ef00, // nothing is drawn
    ef01, ef02, ef03, ef04, ef05, ef06, ef07, ef08, // N sixteenths of C over D
    ef09, ef10, ef11, ef12, ef13, ef14, ef15,
    ef16, // a plain copy
    efAdd, efSub, efAdd127, efSub127, efXor,
    efNeg, // 255 where D < 127, else 0
    efDif, // D unchanged; Bmp counts the differences instead
};
inline constexpr int EffectCount = efDif + 1;
QString EffectName(TEffect Effect);

// The gradient generators; the C-numbers in the names say which of the four
// colours a generator uses.
enum TGenFunc : uint8_t {
    gfSpecHorz, gfSpecVert, gfTriaHorz, gfTriaVert, gfLineHorz, gfLineVert, gfCLineHorz, gfCLineVert,
    gfRandomLines, gfRandom, gfFadeHorz, gfFadeVert, gfFade2x, gfFadeIOH, gfFadeIOV, gfFade2xx, gfNone,
};
inline constexpr int GenFuncCount = gfNone + 1;
QString GenFuncName(TGenFunc Generator);

using TGenColors = std::array<TColor, 4>;
// Asked before each generated row with the progress in 1/1024; true stops.
using TGenProgress = std::function<bool(int Progress)>;

// The sum of the channel differences that Bmp with efDif has met, program-wide.
extern uint64_t BitmapDifference;

class QFont;
class QRect;

// A bitmap has a size in logical pixels, the unit of every operation below,
// and holds Ratio device pixels for each (a control's bitmap is made at its
// screen's ratio, so that what is drawn into it stays sharp). Logical pixel
// X covers the device pixels from round(X × Ratio) to round((X + 1) × Ratio)
// − 1, as Qt rounds its own widgets' geometry.
class TDBitmap {
public:
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    qreal Ratio() const { return FRatio; }
    int DeviceWidth() const { return FDeviceWidth; }
    int DeviceHeight() const { return FDeviceHeight; }
    bool Empty() const { return FWidth < 1 || FHeight < 1; }
    // Bytes per row and the first byte of the top row (rows go down in
    // memory), in device pixels.
    int ByteX() const { return int(FImage.bytesPerLine()); }
    uint8_t* Data() { return Empty() ? nullptr : FImage.bits(); }
    const uint8_t* Data() const { return Empty() ? nullptr : FImage.constBits(); }
    // The pixels in a format Qt paints without converting them, carrying the
    // ratio: drawn at the bitmap's logical size they land 1:1 on a screen of
    // that ratio.
    const QImage& Image() const { return FImage; }
    // The same pixels for a QPainter, for what the bitmap's own operations do
    // not draw (text, curves), in logical pixels at device resolution; end the
    // painter before the next operation.
    QImage& Canvas() { return FImage; }

    // Recreates the pixels when the size or the ratio changes, filled with
    // InitialColor (black for clNone), and makes the cut window the whole
    // bitmap. A size the memory cannot hold leaves the bitmap empty and is
    // logged.
    void SetSize(int NewWidth, int NewHeight, TColor InitialColor = clNone, qreal NewRatio = 1);
    // A copy of the picture, Ratio of its pixels to a logical one.
    void Assign(const QImage& Picture, qreal Ratio = 1);
    // The first device pixel of a logical one, and a device pixel itself.
    TColor Pixel(int X, int Y) const;
    TColor DevicePixel(int X, int Y) const;
    // The first device pixel of logical coordinate L.
    int ToDevice(int L) const { return FRatio == 1 ? L : int(qRound(L * FRatio)); }

    // The cut window, both ends inclusive: every operation is clipped to it.
    int GraphMinX = 0;
    int GraphMinY = 0;
    int GraphMaxX = -1;
    int GraphMaxY = -1;
    // The pixels hold red first instead of blue first.
    bool ChangeRB = false;
    // Pixels equal to TransparentColor are left as they are by the drawing
    // operations, and skipped when the bitmap is the source of Bmp.
    bool Transparent = false;
    TColor TransparentColor = clNone;

    // Corners in any order, both inclusive.
    void Bar(int X1, int Y1, int X2, int Y2, TColor C, TEffect Effect);
    void Bar(TColor C, TEffect Effect);
    void Line(int X1, int Y1, int X2, int Y2, TColor C, TEffect Effect);
    // A horizontal or vertical line one device pixel thin at every ratio,
    // along the first device pixels of the logical ones, or along the last
    // with AtFarEdge: a grid's line between two cells.
    void HairLine(int X1, int Y1, int X2, int Y2, TColor C, TEffect Effect, bool AtFarEdge = false);
    // Lines nested frames: top and left in C1, bottom and right in C2, the
    // bottom-left and top-right corners in MixColors (C1, C2).
    void Border(int X1, int Y1, int X2, int Y2, TColor C1, TColor C2, int Lines, TEffect Effect);
    // A bar inside a white-and-black frame drawn at half the effect.
    void BarBorder(int X1, int Y1, int X2, int Y2, TColor C, TEffect Effect);
    // The source rectangle placed at XD, YD; a source of another ratio is
    // scaled to this one.
    void Bmp(int XD, int YD, const TDBitmap& Source, int XS1, int YS1, int XS2, int YS2, TEffect Effect);
    // Copies of Source tiled from the top-left corner, device pixel to device
    // pixel.
    void Texture(const TDBitmap& Source, TEffect Effect);
    void GenerateRGB(TGenFunc Generator, const TGenColors& Colors, TEffect Effect, const TGenProgress& Progress = {});
    // Increasing the phase moves the pattern up and to the left, wrapping at
    // the rectangle's edges.
    void GenerateRGBEx(int X1, int Y1, int X2, int Y2, int Phase, TGenFunc Generator, const TGenColors& Colors,
                       TEffect Effect, const TGenProgress& Progress = {});
    // The textured window background: a fade from light at the top left to
    // dark at the bottom right with the picture "Form" over it at a quarter.
    void FormBitmap(TColor Color);

    // Text in C, antialiased, placed within Area by Qt's alignment and wrap
    // flags and clipped to the cut window. It covers pixels of the
    // transparent colour too: a text layer is usually drawn on that colour.
    void TextOut(const QRect& Area, int Flags, const QString& Text, const QFont& Font, TColor C);
    // The text raised from the picture: drawn once at each diagonal one pixel
    // away, white up and to the left, black down and to the right and their
    // mix at the other two, then in Face on top.
    void EmbossedText(const QRect& Area, int Flags, const QString& Text, const QFont& Font, TColor Face);
    // The text in C over its shadow, moved down and to the right by the
    // font's point size div 16 + 1 pixels: C with its lightness lowered by 64,
    // or raised by 64 where it is below 128.
    void ShadowedText(const QRect& Area, int Flags, const QString& Text, const QFont& Font, TColor C);

private:
    struct TArea {
        int X1, Y1, X2, Y2;
        int Width() const { return X2 - X1 + 1; }
        int Height() const { return Y2 - Y1 + 1; }
    };
    // Orders the corners and cuts the area to the cut window and the bitmap.
    bool ClipLogical(TArea& Area) const;
    // The same, then the device pixels the logical area covers.
    bool Clip(TArea& Area) const;
    TArea DeviceOf(const TArea& Area) const;
    // Combines the source image's pixels from SX, SY onto the device area To,
    // which lies inside the bitmap.
    void Blit(const TArea& To, const QImage& Source, int SX, int SY, uint32_t SourceKey, TEffect Effect);
    uint32_t PixelOf(TColor Color) const;
    uint32_t PackPixel(int64_t Blue, int64_t Green, int64_t Red) const;
    // Count pixels fading from First to Last, dithered.
    std::vector<uint32_t> FadeRamp(TColor First, TColor Last, int Count) const;
    // The key that destination pixels are compared with, or a value no pixel
    // can equal when transparency is off.
    uint32_t TransparentKey() const;
    uint32_t* Row(uint8_t* Bits, int Y) const { return reinterpret_cast<uint32_t*>(Bits + int64_t(Y) * ByteX()); }
    // Rows of Width pixels fill the bitmap's rows whole, end to end.
    bool FullRows(int Width) const { return int64_t(Width) * int64_t(sizeof(uint32_t)) == ByteX(); }
    // Clips the area and hands Visit a plotter that draws C with Effect on
    // Count pixels from X, Y.
    template <class TVisit>
    void DrawColor(TArea Area, TColor C, TEffect Effect, TVisit Visit);
    template <class TPixelAt>
    void GenerateRows(const TArea& Area, int Phase, TEffect Effect, const TGenProgress& Progress, TPixelAt PixelAt);

    QImage FImage;
    int FWidth = 0;
    int FHeight = 0;
    int FDeviceWidth = 0;
    int FDeviceHeight = 0;
    qreal FRatio = 1;
};

// Frees the window background's picture; the next FormBitmap loads it again.
void FreeFormTexture();

// Reads a picture file whose extension names its format, so that only that
// format's image plug-in loads: guessing loads every installed plug-in to ask
// it, which a start pays for in time and memory. A file whose extension names
// another format is still read, by guessing. Null when nothing can read it.
QImage ReadPicture(const QString& FileName);
