#include "controls/uDBitmap.h"

#include "files/uFiles.h"
#include "files/uLog.h"
#include "values/uRandom.h"

#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QPainter>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

// Bmp with efDif only adds to it, so a measurement starts by zeroing it or noting its value.
uint64_t BitmapDifference = 0;

namespace {
constexpr uint32_t NoKey = 0xFFFFFFFF; // above every masked pixel
constexpr uint32_t ColorBytes = 0x00FFFFFF;
constexpr uint32_t FourthByte = 0xFF000000;
constexpr int MaxWidth = 0x20000000;
constexpr int MaxHeight = 0x40000000;

// Indexed by the TEffect value, so the order is that of the enumeration; the same holds for
// GenFuncNames and TGenFunc.
const char* const EffectNames[EffectCount] = {
    "0% (None)", "6.25%", "12.5%", "18.75%", "25%", "31.25%", "37.5%", "43.75%", "50%", "56.25%", "62.5%",
    "68.75%", "75%", "81.25%", "87.5%", "93.75%", "100% (Copy)", "Add", "Sub", "Add-", "Sub+", "Xor", "Neg", "Dif",
};

const char* const GenFuncNames[GenFuncCount] = {
    "Spectrum", "Spectrum - Rotated", "Triangle", "Triangle - Rotated", "Linear (C012)", "Linear - Rotated (C012)",
    "Custom Linear (C012)", "Custom Linear -  Rotated (C012)", "Random Lines (C0)", "Random (C0)", "Fade (C01)",
    "Fade - Rotated (C23)", "Fade 2x (C0123)", "Fade IO (C01)", "Fade IO - Rotated (C23)", "Fade2xx", "None (C0)",
};

// Spectrum: ten runs of 256 that give blue, green and red a third of a turn
// apart. Triangle: up to 255 and down again.
constexpr std::array<uint8_t, 2560> SpectrumTable = [] {
    // The spectrum generators read it at s, s + 1024 and s + 512 for blue, green and red. As s
    // ends at 1535, the highest index is 2559, the last entry, and no wrap is needed.
    std::array<uint8_t, 2560> Table{};
    for (int Run = 0; Run < 10; ++Run)
        for (int a = 0; a < 256; ++a) {
            int Value = 0;
            switch (Run) {
            case 0: case 5: case 6: Value = 255; break;
            case 1: case 7: Value = 255 - a; break;
            case 4: Value = a; break;
            default: break;
            }
            Table[Run * 256 + a] = uint8_t(Value);
        }
    return Table;
}();

constexpr std::array<uint8_t, 512> TriangleTable = [] {
    std::array<uint8_t, 512> Table{};
    for (int k = 0; k < 512; ++k)
        Table[k] = uint8_t(k < 256 ? k : 511 - k);
    return Table;
}();

// The effects on whole pixels. Each keeps the fourth byte of D and ignores
// that of C.
template <int N>
struct TBlend {
    // N sixteenths of C over D: with N = 4, C = 100 and D = 200 a channel becomes (400 + 2400) >>
    // 4 = 175. After the shift the mask removes the red lane's fraction, which would otherwise sit
    // in the bits above blue.
    static uint32_t Apply(uint32_t D, uint32_t C)
    {
        // Blue and red side by side in 16-bit lanes; 255 × 16 fits in 12 bits.
        const uint32_t RedBlue = ((N * (C & 0x00FF00FF) + (16 - N) * (D & 0x00FF00FF)) >> 4) & 0x00FF00FF;
        const uint32_t Green = (N * ((C >> 8) & 0xFF) + (16 - N) * ((D >> 8) & 0xFF)) >> 4;
        return RedBlue | Green << 8 | (D & FourthByte);
    }
};

struct TCopy {
    static uint32_t Apply(uint32_t D, uint32_t C) { return (C & ColorBytes) | (D & FourthByte); }
};

struct TAdd {
    // Byte-wise saturating sum; the fourth byte of C is 0, so D's stays.
    static uint32_t Apply(uint32_t D, uint32_t C)
    {
        C &= ColorBytes;
        // Bytes are added without their top bits, so no sum runs into its neighbour; the next line
        // puts the top bits back by XOR. For 200 + 100 this gives 172 and then 44, the sum modulo
        // 256.
        const uint32_t Low = (D & 0x7F7F7F7F) + (C & 0x7F7F7F7F);
        const uint32_t Sum = Low ^ ((D ^ C) & 0x80808080);
        // The top bit of each byte that overflowed. Below, 0x80 becomes 0x100 - 1 = 0xFF, which
        // fills that byte, so 44 turns into 255.
        const uint32_t Carry = ((D & C) | ((D | C) & ~Sum)) & 0x80808080;
        return Sum | ((Carry << 1) - (Carry >> 7));
    }
};

struct TXor {
    static uint32_t Apply(uint32_t D, uint32_t C) { return D ^ (C & ColorBytes); }
};

// The effects that are easier said per channel.
template <class TChannel>
struct TByChannel {
    // A channel's Apply has to return 0 … 255, or its upper bits would land in the next channel.
    static uint32_t Apply(uint32_t D, uint32_t C)
    {
        return (D & FourthByte) | TChannel::Apply(D & 0xFF, C & 0xFF)
             | TChannel::Apply((D >> 8) & 0xFF, (C >> 8) & 0xFF) << 8
             | TChannel::Apply((D >> 16) & 0xFF, (C >> 16) & 0xFF) << 16;
    }
};

struct TSubChannel {
    static uint32_t Apply(uint32_t D, uint32_t C) { return D > C ? D - C : 0; }
};
struct TAdd127Channel {
    // A C of 127 changes nothing; higher values lighten D and lower ones darken it.
    static uint32_t Apply(uint32_t D, uint32_t C) { return uint32_t(std::clamp(int(D + C) - 127, 0, 255)); }
};
struct TSub127Channel {
    // Equal channels give 127; D = 100 against C = 90 gives 137.
    static uint32_t Apply(uint32_t D, uint32_t C) { return uint32_t(std::clamp(int(D) - int(C) + 127, 0, 255)); }
};
struct TNegChannel {
    // A threshold that ignores C: 100 becomes 255 and 200 becomes 0.
    static uint32_t Apply(uint32_t D, uint32_t) { return D < 127 ? 255 : 0; }
};

// Combines Count pixels of a row with a constant pixel or a source row.
using TRowCombiner = void (*)(uint32_t* Row, int Count, const uint32_t* Source, uint32_t Pixel, uint32_t Key,
                              uint32_t SourceKey);

// The pixel loops come also in a version for processors with 256-bit vectors,
// chosen once when the program loads (GCC only: clang clones no templates).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PIXEL_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define PIXEL_LOOP
#endif

// Keyed, it keeps the pixels of the row that show Key and those under source
// pixels that show SourceKey; NoKey matches no pixel, so one loop serves
// either key alone.
template <class TOp, bool Constant, bool Keyed>
PIXEL_LOOP void CombineRow(uint32_t* Row, int Count, const uint32_t* Source, uint32_t Pixel, uint32_t Key, uint32_t SourceKey)
{
    for (int i = 0; i < Count; ++i) {
        const uint32_t D = Row[i];
        // With Constant set Source is not read, so DrawColor may pass a null pointer.
        const uint32_t C = Constant ? Pixel : Source[i];
        uint32_t Result = TOp::Apply(D, C);
        if constexpr (Keyed)
            Result = (D & ColorBytes) == Key || (C & ColorBytes) == SourceKey ? D : Result;
        Row[i] = Result;
    }
}

// Generated pixels From … To − 1 of row Y.
template <class TPixelAt>
PIXEL_LOOP uint32_t* FillRow(uint32_t* Out, int From, int To, int Y, const TPixelAt& PixelAt)
{
    for (int X = From; X < To; ++X)
        *Out++ = PixelAt(X, Y);
    return Out;
}

template <class TOp>
TRowCombiner CombinerOf(bool Constant, bool Keyed)
{
    if (Constant)
        return Keyed ? CombineRow<TOp, true, true> : CombineRow<TOp, true, false>;
    return Keyed ? CombineRow<TOp, false, true> : CombineRow<TOp, false, false>;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The effects on 8 pixels at once where the processor has 256-bit vectors of
// bytes: each is a few instructions on whole vectors, where the compiler's
// own vectors of the per-pixel forms take 32-bit multiplies and carries.
#define BYTE_VECTORS __attribute__((target("avx2")))

template <int N>
struct TBlendVector {
    // Each byte of C beside that of D, weighed N and 16 − N in one multiply
    // and add; the fourth byte weighs C by 0 and D by 16, so that it stays.
    BYTE_VECTORS static __m256i Apply(__m256i D, __m256i C)
    {
        constexpr uint64_t Pair = uint64_t(N) | uint64_t(16 - N) << 8;
        const __m256i Weights = _mm256_set1_epi64x(int64_t(Pair | Pair << 16 | Pair << 32 | uint64_t(16) << 56));
        const __m256i Low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(C, D), Weights);
        const __m256i High = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(C, D), Weights);
        return _mm256_packus_epi16(_mm256_srli_epi16(Low, 4), _mm256_srli_epi16(High, 4));
    }
};

// The fourth byte of C is left out: D's stays as it is.
struct TAddVector {
    BYTE_VECTORS static __m256i Apply(__m256i D, __m256i C)
    {
        return _mm256_adds_epu8(D, _mm256_and_si256(C, _mm256_set1_epi32(int(ColorBytes))));
    }
};

struct TSubVector {
    BYTE_VECTORS static __m256i Apply(__m256i D, __m256i C)
    {
        return _mm256_subs_epu8(D, _mm256_and_si256(C, _mm256_set1_epi32(int(ColorBytes))));
    }
};

// The colour bytes of C with the fourth byte of D, in one blend of bytes.
struct TCopyVector {
    BYTE_VECTORS static __m256i Apply(__m256i D, __m256i C)
    {
        return _mm256_blendv_epi8(C, D, _mm256_set1_epi32(int(FourthByte)));
    }
};

// Returns how many pixels it did; the rest is left to the per-pixel loop.
// Row must lie on a 32-byte boundary.
template <class TVectorOp, bool Constant>
BYTE_VECTORS int CombineVectors(uint32_t* Row, int Count, const uint32_t* Source, uint32_t Pixel)
{
    const __m256i Fixed = _mm256_set1_epi32(int(Pixel));
    int i = 0;
    for (; i + 8 <= Count; i += 8) {
        auto* To = reinterpret_cast<__m256i*>(Row + i);
        const __m256i C = Constant ? Fixed : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + i));
        _mm256_store_si256(To, TVectorOp::Apply(_mm256_load_si256(To), C));
    }
    return i;
}

template <class TVectorOp, class TOp, bool Constant>
void CombineRowByVectors(uint32_t* Row, int Count, const uint32_t* Source, uint32_t Pixel, uint32_t Key,
                         uint32_t SourceKey)
{
    static const bool Vectors = __builtin_cpu_supports("avx2");
    const auto Skip = [&](int Done) {
        Row += Done;
        Count -= Done;
        if (!Constant)
            Source += Done;
    };
    if (Vectors) {
        // The pixels before the row's first 32-byte boundary one by one: a
        // vector across two cache lines costs a quarter more, and the memory
        // of a large bitmap starts 16 bytes past a boundary.
        const int Head = std::min(Count, int((-reinterpret_cast<uintptr_t>(Row) & 31) / sizeof(uint32_t)));
        CombineRow<TOp, Constant, false>(Row, Head, Source, Pixel, Key, SourceKey);
        Skip(Head);
        Skip(CombineVectors<TVectorOp, Constant>(Row, Count, Source, Pixel));
    }
    CombineRow<TOp, Constant, false>(Row, Count, Source, Pixel, Key, SourceKey);
}

// Keyed rows keep the per-pixel loop, whose test is per pixel anyway.
template <class TVectorOp, class TOp>
TRowCombiner VectorCombinerOf(bool Constant, bool Keyed)
{
    if (Keyed)
        return CombinerOf<TOp>(Constant, Keyed);
    return Constant ? CombineRowByVectors<TVectorOp, TOp, true> : CombineRowByVectors<TVectorOp, TOp, false>;
}
#define VECTOR_COMBINER(VectorOp, Op) VectorCombinerOf<VectorOp, Op>
#else
#define VECTOR_COMBINER(VectorOp, Op) CombinerOf<Op>
#endif

template <int... N>
TRowCombiner BlendCombiner(int Effect, bool Constant, bool Keyed, std::integer_sequence<int, N...>)
{
    const TRowCombiner Combiners[] = {VECTOR_COMBINER(TBlendVector<N + 1>, TBlend<N + 1>)(Constant, Keyed)...};
    return Combiners[Effect - ef01];
}

// The row loop for an effect, chosen once per operation; none for an effect
// that draws nothing.
TRowCombiner SelectCombiner(TEffect Effect, bool Constant, bool Keyed)
{
    switch (Effect) {
    case ef00:
    case efDif: return nullptr;
    case ef16: return VECTOR_COMBINER(TCopyVector, TCopy)(Constant, Keyed);
    case efAdd: return VECTOR_COMBINER(TAddVector, TAdd)(Constant, Keyed);
    case efSub: return VECTOR_COMBINER(TSubVector, TByChannel<TSubChannel>)(Constant, Keyed);
    case efAdd127: return CombinerOf<TByChannel<TAdd127Channel>>(Constant, Keyed);
    case efSub127: return CombinerOf<TByChannel<TSub127Channel>>(Constant, Keyed);
    case efXor: return CombinerOf<TXor>(Constant, Keyed);
    case efNeg: return CombinerOf<TByChannel<TNegChannel>>(Constant, Keyed);
    default:
        if (Effect > efDif)
            return nullptr;
        return BlendCombiner(Effect, Constant, Keyed, std::make_integer_sequence<int, 15>());
    }
}

// How many rows of Width pixels one call of a row loop takes: all of them
// where they lie end to end in memory (Contiguous), as far as the loop's
// count reaches. One long row spares the start and end of the pixel loop on
// every row, which on a full bitmap costs a third of a copy.
int RowsPerRun(int Width, int Rows, bool Contiguous)
{
    return Contiguous ? int(std::clamp<int64_t>(INT_MAX / Width, 1, Rows)) : 1;
}

uint64_t RowDifference(const uint32_t* Row, const uint32_t* Source, int Count, bool SkipSourceKey, uint32_t SourceKey)
{
    // Source pixels of the key colour add nothing. A pixel 10, 20, 30 against 13, 20, 25 adds 3 +
    // 0 + 5 = 8.
    uint64_t Sum = 0;
    for (int i = 0; i < Count; ++i) {
        const uint32_t D = Row[i], C = Source[i];
        if (SkipSourceKey && (C & ColorBytes) == SourceKey)
            continue;
        for (int Shift = 0; Shift < 24; Shift += 8)
            Sum += uint64_t(std::abs(int((D >> Shift) & 0xFF) - int((C >> Shift) & 0xFF)));
    }
    return Sum;
}

// The mean of two pixels byte by byte, truncated.
uint32_t AveragePixels(uint32_t A, uint32_t B) { return (A & B) + (((A ^ B) & 0xFEFEFEFE) >> 1); }

// Count pixels of the window background: the mean of the across and down
// fades copied in, the texture over it at a quarter, in one pass. The row is
// only written, never read: the background replaces every pixel whole, with
// the fourth byte a fresh bitmap has.
PIXEL_LOOP void FormRow(uint32_t* Row, int Count, const uint32_t* Across, uint32_t Down, const uint32_t* Tile)
{
    for (int i = 0; i < Count; ++i) {
        // AveragePixels adds the common bits and half the differing ones; its mask drops each
        // byte's lowest differing bit, so that the shift carries nothing into the byte below.
        const uint32_t Fade = AveragePixels(Across[i], Down);
        // (T + 3 F) div 4 equals the mean of the mean of T and F with F, both
        // truncated: the quarter of ef04 without a multiplication.
        const uint32_t Quarter = AveragePixels(AveragePixels(Tile[i], Fade), Fade);
        Row[i] = (Quarter & ColorBytes) | FourthByte;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same pixels 8 at a time where the processor averages bytes in 256-bit
// vectors: the truncated mean of a and b is the complement of the rounded-up
// mean of their complements, one instruction, so the three means take three.
// Returns how many pixels it did; the rest is left to FormRow.
__attribute__((target("avx2"))) int FormRowBytewise(uint32_t* Row, int Count, const uint32_t* Across, uint32_t Down,
                                                    const uint32_t* Tile)
{
    const __m256i Ones = _mm256_set1_epi32(-1);
    const __m256i NotDown = _mm256_set1_epi32(int(~Down));
    const __m256i Colour = _mm256_set1_epi32(int(ColorBytes));
    const __m256i Fourth = _mm256_set1_epi32(int(FourthByte));
    const auto* AcrossVectors = reinterpret_cast<const __m256i*>(Across);
    const auto* TileVectors = reinterpret_cast<const __m256i*>(Tile);
    int i = 0;
    // A Count of 20 makes two rounds and returns 16. Loads and stores are unaligned, since a
    // tile's run can start at any pixel of the row.
    for (; i + 8 <= Count; i += 8) {
        const __m256i NotAcross = _mm256_xor_si256(_mm256_loadu_si256(AcrossVectors + i / 8), Ones);
        const __m256i NotTile = _mm256_xor_si256(_mm256_loadu_si256(TileVectors + i / 8), Ones);
        // The instruction rounds up, (a + b + 1) >> 1. For 10 and 13 the complements 245 and 242
        // average to 244, whose complement is 11, the truncated mean.
        const __m256i NotFade = _mm256_avg_epu8(NotAcross, NotDown);
        const __m256i NotQuarter = _mm256_avg_epu8(_mm256_avg_epu8(NotTile, NotFade), NotFade);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Row + i),
                            _mm256_or_si256(_mm256_andnot_si256(NotQuarter, Colour), Fourth));
    }
    return i;
}
#endif

// A row of the window background, in byte averages where the processor has
// them.
void FormBackgroundRow(uint32_t* Row, int Count, const uint32_t* Across, uint32_t Down, const uint32_t* Tile)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool Bytewise = __builtin_cpu_supports("avx2");
    if (Bytewise) {
        // FormRow finishes the same row, so both functions have to give equal pixels and be
        // changed together.
        const int Done = FormRowBytewise(Row, Count, Across, Down, Tile);
        Row += Done;
        Across += Done;
        Tile += Done;
        Count -= Done;
    }
#endif
    FormRow(Row, Count, Across, Down, Tile);
}

// A shadow that stands out from its text on either side of the middle.
TColor ShadowColor(TColor C) { return RGBToHLS(ColorToRGB(C)).L < 128 ? LighterColor(C) : DarkerColor(C); }

// C++ gives a remainder the sign of the dividend; this brings -3 modulo 10 to 7. Divisor must be
// positive.
int64_t PositiveModulo(int64_t Value, int64_t Divisor) { return ((Value % Divisor) + Divisor) % Divisor; }

// The division (a + r) div b with r pseudo-random in 0 … b − 1, so that a
// gradient spreads its steps instead of banding.
int64_t Dither(int64_t Numerator, int64_t Divisor)
{
    // 7 div 4 gives 1 for r = 0 and 2 for r = 1 … 3, so 1.75 on average. An exact multiple is not
    // altered, which keeps the ends of a gradient true.
    return (Numerator + RandomInt(int32_t(std::min<int64_t>(Divisor, INT32_MAX)))) / Divisor;
}

// Null means not tried yet; an empty bitmap means that no picture was found or readable, so the
// search and the warning do not recur for each window. FreeFormTexture makes the next use load
// again.
std::unique_ptr<TDBitmap> FormTexture;

const TDBitmap& LoadFormTexture()
{
    if (FormTexture)
        return *FormTexture;
    FormTexture = std::make_unique<TDBitmap>();
    const QString FileName = FirstExistingFile(GraphicsFolder + QStringLiteral("Form"), PictureExtensions);
    if (FileName.isEmpty())
        return *FormTexture;
    const QImage Picture = ReadPicture(FileName);
    if (Picture.isNull())
        MainLogAdd(QStringLiteral("Window background picture \"%1\" cannot be read").arg(FileName), mlWarning);
    else
        FormTexture->Assign(Picture);
    return *FormTexture;
}
} // namespace

QString EffectName(TEffect Effect)
{
    return Effect < EffectCount ? QString::fromLatin1(EffectNames[Effect]) : QString();
}

QString GenFuncName(TGenFunc Generator)
{
    return Generator < GenFuncCount ? QString::fromLatin1(GenFuncNames[Generator]) : QString();
}

void FreeFormTexture() { FormTexture.reset(); }

QImage ReadPicture(const QString& FileName)
{
    // First the format the suffix names and nothing else; if that fails, QImage gets a try with
    // its own detection, so a picture with the wrong suffix can still load. The result is null
    // when both fail.
    QImageReader Named(FileName, QFileInfo(FileName).suffix().toLower().toLatin1());
    Named.setAutoDetectImageFormat(false);
    const QImage Picture = Named.read();
    return Picture.isNull() ? QImage(FileName) : Picture;
}

void TDBitmap::SetSize(int NewWidth, int NewHeight, TColor InitialColor, qreal NewRatio)
{
    NewWidth = std::clamp(NewWidth, 0, MaxWidth);
    NewHeight = std::clamp(NewHeight, 0, MaxHeight);
    if (!(NewRatio > 0))
        NewRatio = 1;
    if (NewWidth == FWidth && NewHeight == FHeight && NewRatio == FRatio)
        return;
    FWidth = NewWidth;
    FHeight = NewHeight;
    FRatio = NewRatio;
    FDeviceWidth = std::clamp(ToDevice(FWidth), 0, MaxWidth);
    FDeviceHeight = std::clamp(ToDevice(FHeight), 0, MaxHeight);
    FImage = Empty() ? QImage() : QImage(FDeviceWidth, FDeviceHeight, QImage::Format_RGB32);
    if (!Empty() && FImage.isNull()) {
        MainLogAdd(QStringLiteral("Bitmap of %1 × %2 pixels does not fit in memory").arg(FDeviceWidth).arg(FDeviceHeight),
                   mlError);
        FWidth = FHeight = FDeviceWidth = FDeviceHeight = 0;
    }
    if (!Empty()) {
        FImage.setDevicePixelRatio(FRatio);
        FImage.fill(InitialColor == clNone ? FourthByte : FourthByte | PixelOf(InitialColor));
    }
    GraphMinX = 0;
    GraphMinY = 0;
    GraphMaxX = FWidth - 1;
    GraphMaxY = FHeight - 1;
}

void TDBitmap::Assign(const QImage& Picture, qreal Ratio)
{
    QImage Converted = Picture.convertToFormat(QImage::Format_RGB32);
    Converted.setDevicePixelRatio(Ratio);
    SetSize(qRound(Converted.width() / Ratio), qRound(Converted.height() / Ratio), clNone, Ratio);
    if (Empty())
        return;
    FImage = ChangeRB ? Converted.rgbSwapped() : Converted;
    FDeviceWidth = FImage.width();
    FDeviceHeight = FImage.height();
}

TColor TDBitmap::Pixel(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
        return clNone;
    return DevicePixel(ToDevice(X), ToDevice(Y));
}

TColor TDBitmap::DevicePixel(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= FDeviceWidth || Y >= FDeviceHeight)
        return clNone;
    const uint32_t Value = reinterpret_cast<const uint32_t*>(FImage.constScanLine(Y))[X] & ColorBytes;
    return TColor(ChangeRB ? Value : ((Value & 0xFF) << 16) | (Value & 0xFF00) | ((Value >> 16) & 0xFF));
}

bool TDBitmap::ClipLogical(TArea& Area) const
{
    if (Area.X1 > Area.X2)
        std::swap(Area.X1, Area.X2);
    if (Area.Y1 > Area.Y2)
        std::swap(Area.Y1, Area.Y2);
    Area.X1 = std::max({Area.X1, GraphMinX, 0});
    Area.Y1 = std::max({Area.Y1, GraphMinY, 0});
    Area.X2 = std::min({Area.X2, GraphMaxX, FWidth - 1});
    Area.Y2 = std::min({Area.Y2, GraphMaxY, FHeight - 1});
    return Area.X1 <= Area.X2 && Area.Y1 <= Area.Y2;
}

TDBitmap::TArea TDBitmap::DeviceOf(const TArea& Area) const
{
    if (FRatio == 1)
        return Area;
    return {ToDevice(Area.X1), ToDevice(Area.Y1), std::min(ToDevice(Area.X2 + 1), FDeviceWidth) - 1,
            std::min(ToDevice(Area.Y2 + 1), FDeviceHeight) - 1};
}

bool TDBitmap::Clip(TArea& Area) const
{
    if (!ClipLogical(Area))
        return false;
    Area = DeviceOf(Area);
    return Area.X1 <= Area.X2 && Area.Y1 <= Area.Y2;
}

uint32_t TDBitmap::PixelOf(TColor Color) const
{
    const uint32_t Plain = uint32_t(ColorToRGB(Color));
    return ChangeRB ? Plain : ((Plain & 0xFF) << 16) | (Plain & 0xFF00) | ((Plain >> 16) & 0xFF);
}

uint32_t TDBitmap::PackPixel(int64_t Blue, int64_t Green, int64_t Red) const
{
    // Generators may overshoot: -59 becomes 0 and 355 becomes 255.
    const auto Channel = [](int64_t Value) { return uint32_t(std::clamp<int64_t>(Value, 0, 255)); };
    const uint32_t Middle = Channel(Green) << 8;
    return ChangeRB ? Channel(Red) | Middle | Channel(Blue) << 16 : Channel(Blue) | Middle | Channel(Red) << 16;
}

uint32_t TDBitmap::TransparentKey() const
{
    // On a destination the key marks protected pixels, on a source those left out.
    return Transparent && TransparentColor != clNone ? PixelOf(TransparentColor) : NoKey;
}

// Visit receives the area already cut and calls its second argument for runs within a row. Those
// runs are not checked again, so they have to lie inside that area.
template <class TVisit>
void TDBitmap::DrawColor(TArea Area, TColor C, TEffect Effect, TVisit Visit)
{
    if (C == clNone || !Clip(Area))
        return;
    const uint32_t Key = TransparentKey();
    const TRowCombiner Combine = SelectCombiner(Effect, true, Key != NoKey);
    if (!Combine)
        return;
    const uint32_t Color = PixelOf(C);
    // bits() makes a private copy if the image data is shared, so the pointer is fetched once,
    // before any row is written.
    uint8_t* Bits = FImage.bits();
    Visit(Area, [&](int X, int Y, int Count) { Combine(Row(Bits, Y) + X, Count, nullptr, Color, Key, NoKey); });
}

void TDBitmap::Bar(int X1, int Y1, int X2, int Y2, TColor C, TEffect Effect)
{
    DrawColor({X1, Y1, X2, Y2}, C, Effect, [this](const TArea& Area, auto Plot) {
        const int Run = RowsPerRun(Area.Width(), Area.Height(), FullRows(Area.Width()));
        for (int Y = Area.Y1; Y <= Area.Y2; Y += Run)
            Plot(Area.X1, Y, Area.Width() * std::min(Run, Area.Y2 - Y + 1));
    });
}

void TDBitmap::Bar(TColor C, TEffect Effect) { Bar(0, 0, FWidth - 1, FHeight - 1, C, Effect); }

void TDBitmap::Line(int X1, int Y1, int X2, int Y2, TColor C, TEffect Effect)
{
    if (X1 == X2 || Y1 == Y2) {
        Bar(X1, Y1, X2, Y2, C, Effect);
        return;
    }
    TArea Bounds{X1, Y1, X2, Y2};
    if (!ClipLogical(Bounds))
        return;
    DrawColor(Bounds, C, Effect, [&](const TArea&, auto Plot) {
        // Bresenham's steps; pixels outside the cut window are passed over.
        const int DX = std::abs(X2 - X1), DY = -std::abs(Y2 - Y1);
        const int StepX = X1 < X2 ? 1 : -1, StepY = Y1 < Y2 ? 1 : -1;
        int Error = DX + DY;
        for (int X = X1, Y = Y1;;) {
            if (X >= Bounds.X1 && X <= Bounds.X2 && Y >= Bounds.Y1 && Y <= Bounds.Y2) {
                const TArea Point = DeviceOf({X, Y, X, Y});
                for (int Row = Point.Y1; Row <= Point.Y2; ++Row)
                    Plot(Point.X1, Row, Point.Width());
            }
            if (X == X2 && Y == Y2)
                break;
            const int Twice = 2 * Error;
            if (Twice >= DY) {
                Error += DY;
                X += StepX;
            }
            if (Twice <= DX) {
                Error += DX;
                Y += StepY;
            }
        }
    });
}

void TDBitmap::HairLine(int X1, int Y1, int X2, int Y2, TColor C, TEffect Effect, bool AtFarEdge)
{
    const bool Vertical = X1 == X2;
    if (!Vertical && Y1 != Y2)
        return;
    DrawColor({X1, Y1, X2, Y2}, C, Effect, [&](TArea Area, auto Plot) {
        int& Near = Vertical ? Area.X1 : Area.Y1;
        int& Far = Vertical ? Area.X2 : Area.Y2;
        if (AtFarEdge)
            Near = Far;
        else
            Far = Near;
        for (int Y = Area.Y1; Y <= Area.Y2; ++Y)
            Plot(Area.X1, Y, Area.Width());
    });
}

void TDBitmap::Border(int X1, int Y1, int X2, int Y2, TColor C1, TColor C2, int Lines, TEffect Effect)
{
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    const TColor Corner = MixColors(C1, C2);
    for (int i = 0; i < Lines && X1 <= X2 && Y1 <= Y2; ++i, ++X1, ++Y1, --X2, --Y2) {
        // A frame one pixel thin is drawn once, in the light colour.
        if (X1 == X2 || Y1 == Y2) {
            Bar(X1, Y1, X2, Y2, C1, Effect);
            break;
        }
        // C1 takes the top and left, C2 the bottom and right, and their mixture the two corners
        // where they meet.
        Bar(X1, Y1, X2 - 1, Y1, C1, Effect);
        Bar(X1, Y1 + 1, X1, Y2 - 1, C1, Effect);
        Bar(X2, Y1, X2, Y1, Corner, Effect);
        Bar(X1, Y2, X1, Y2, Corner, Effect);
        Bar(X1 + 1, Y2, X2, Y2, C2, Effect);
        Bar(X2, Y1 + 1, X2, Y2 - 1, C2, Effect);
    }
}

void TDBitmap::BarBorder(int X1, int Y1, int X2, int Y2, TColor C, TEffect Effect)
{
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    // Only with an inner area: for a side of two pixels X1 + 1 and X2 - 1 would be reversed, and
    // Clip would swap them back onto the frame.
    if (X2 - X1 >= 2 && Y2 - Y1 >= 2)
        Bar(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, C, Effect);
    // The shift works on the effect's number, so a bar at ef16 gets a frame at ef08.
    Border(X1, Y1, X2, Y2, clWhite, clBlack, 1, TEffect(Effect >> 1));
}

void TDBitmap::Bmp(int XD, int YD, const TDBitmap& Source, int XS1, int YS1, int XS2, int YS2, TEffect Effect)
{
    TArea From{XS1, YS1, XS2, YS2};
    if (Empty() || !Source.ClipLogical(From))
        return;
    // Where the source was cut, the destination moves with it.
    XD += From.X1 - std::min(XS1, XS2);
    YD += From.Y1 - std::min(YS1, YS2);
    TArea To{XD, YD, XD + From.Width() - 1, YD + From.Height() - 1};
    if (!ClipLogical(To))
        return;
    From.X1 += To.X1 - XD;
    From.Y1 += To.Y1 - YD;
    From.X2 = From.X1 + To.Width() - 1;
    From.Y2 = From.Y1 + To.Height() - 1;
    const TArea ToDevice = DeviceOf(To);
    if (Source.FRatio == FRatio) {
        const TArea FromDevice = Source.DeviceOf(From);
        const TArea Common{ToDevice.X1, ToDevice.Y1,
                           ToDevice.X1 + std::min(ToDevice.Width(), FromDevice.Width()) - 1,
                           ToDevice.Y1 + std::min(ToDevice.Height(), FromDevice.Height()) - 1};
        Blit(Common, Source.FImage, FromDevice.X1, FromDevice.Y1, Source.TransparentKey(), Effect);
        return;
    }
    // A see-through colour must stay exact: scaled without blending then.
    const TArea FromDevice = Source.DeviceOf(From);
    const QImage Scaled = Source.FImage.copy(FromDevice.X1, FromDevice.Y1, FromDevice.Width(), FromDevice.Height())
                              .scaled(ToDevice.Width(), ToDevice.Height(), Qt::IgnoreAspectRatio,
                                      Source.TransparentKey() == NoKey ? Qt::SmoothTransformation
                                                                       : Qt::FastTransformation);
    Blit(ToDevice, Scaled, 0, 0, Source.TransparentKey(), Effect);
}

void TDBitmap::Blit(const TArea& To, const QImage& Source, int SX, int SY, uint32_t SourceKey, TEffect Effect)
{
    if (To.X1 > To.X2 || To.Y1 > To.Y2)
        return;
    // Held before the destination's pixels are written, so that a bitmap drawn
    // into itself reads its former pixels.
    const QImage SourceImage = Source;
    const uint8_t* SourceBits = SourceImage.constBits();
    const auto SourceRow = [&](int Y) {
        return reinterpret_cast<const uint32_t*>(SourceBits + int64_t(SY + Y - To.Y1) * SourceImage.bytesPerLine()) + SX;
    };
    uint8_t* Bits = FImage.bits();
    if (Effect == efDif) {
        for (int Y = To.Y1; Y <= To.Y2; ++Y)
            BitmapDifference += RowDifference(Row(Bits, Y) + To.X1, SourceRow(Y), To.Width(), SourceKey != NoKey, SourceKey);
        return;
    }
    const uint32_t Key = TransparentKey();
    const TRowCombiner Combine = SelectCombiner(Effect, false, Key != NoKey || SourceKey != NoKey);
    if (!Combine)
        return;
    const int Run = RowsPerRun(To.Width(), To.Height(),
                               FullRows(To.Width()) && int64_t(To.Width()) * 4 == SourceImage.bytesPerLine());
    for (int Y = To.Y1; Y <= To.Y2; Y += Run)
        Combine(Row(Bits, Y) + To.X1, To.Width() * std::min(Run, To.Y2 - Y + 1), SourceRow(Y), 0, Key, SourceKey);
}

void TDBitmap::Texture(const TDBitmap& Source, TEffect Effect)
{
    TArea Cut{0, 0, FWidth - 1, FHeight - 1};
    if (Source.Empty() || !Clip(Cut))
        return;
    const int TileWidth = Source.FDeviceWidth, TileHeight = Source.FDeviceHeight;
    for (int Y = 0; Y <= Cut.Y2; Y += TileHeight)
        for (int X = 0; X <= Cut.X2; X += TileWidth) {
            const TArea To{std::max(X, Cut.X1), std::max(Y, Cut.Y1), std::min(X + TileWidth - 1, Cut.X2),
                           std::min(Y + TileHeight - 1, Cut.Y2)};
            Blit(To, Source.FImage, To.X1 - X, To.Y1 - Y, Source.TransparentKey(), Effect);
        }
}

void TDBitmap::GenerateRGB(TGenFunc Generator, const TGenColors& Colors, TEffect Effect, const TGenProgress& Progress)
{
    GenerateRGBEx(0, 0, FWidth - 1, FHeight - 1, 0, Generator, Colors, Effect, Progress);
}

template <class TPixelAt>
void TDBitmap::GenerateRows(const TArea& Area, int Phase, TEffect Effect, const TGenProgress& Progress, TPixelAt PixelAt)
{
    const uint32_t Key = TransparentKey();
    const TRowCombiner Combine = SelectCombiner(Effect, false, Key != NoKey);
    const int W = Area.Width(), H = Area.Height();
    // The column of the pattern that falls on the left edge: with W = 10 and Phase = 3 the order
    // is 3 … 9, 0 … 2, and Phase = -1 starts at 9.
    const int StartX = int(PositiveModulo(Phase, W));
    const int StartY = int(PositiveModulo(Phase, H));
    std::vector<uint32_t> Buffer(size_t(W), 0);
    uint8_t* Bits = FImage.bits();
    for (int y = Area.Y1; y <= Area.Y2; ++y) {
        const int Y = int((int64_t(StartY) + y - Area.Y1) % H);
        // Progress hears of the pattern's row in 1024ths and stops the work by returning true;
        // rows already drawn stay.
        if (Progress && Progress(int(int64_t(Y) * 1024 / H)))
            return;
        // Two straight runs instead of a wrap test in the pixel loop.
        FillRow(FillRow(Buffer.data(), StartX, W, Y, PixelAt), 0, StartX, Y, PixelAt);
        Combine(Row(Bits, y) + Area.X1, W, Buffer.data(), 0, Key, NoKey);
    }
}

void TDBitmap::GenerateRGBEx(int X1, int Y1, int X2, int Y2, int Phase, TGenFunc Generator, const TGenColors& Colors,
                             TEffect Effect, const TGenProgress& Progress)
{
    TArea Area{X1, Y1, X2, Y2};
    if (Empty() || !Clip(Area) || !SelectCombiner(Effect, false, false) || Generator >= GenFuncCount)
        return;
    // c[k][0 … 2]: blue, green and red of colour k.
    int64_t c[4][3];
    for (int k = 0; k < 4; ++k) {
        const TColor Plain = ColorToRGB(Colors[size_t(k)]);
        c[k][0] = BlueOf(Plain);
        c[k][1] = GreenOf(Plain);
        c[k][2] = RedOf(Plain);
    }
    const int64_t W = Area.Width(), H = Area.Height();
    const int64_t W1 = W >= 2 ? W - 1 : 1;
    const int64_t H1 = H >= 2 ? H - 1 : 1;
    const auto& S = SpectrumTable;
    const auto& T = TriangleTable;
    // The pattern is made at device pixels; its phase moves it in logical ones.
    const auto Run = [&, Phase = ToDevice(Phase)](auto PixelAt) { GenerateRows(Area, Phase, Effect, Progress, PixelAt); };
    switch (Generator) {
    case gfSpecHorz:
        return Run([&](int64_t X, int64_t) {
            const int64_t s = X * 1536 / W;
            return PackPixel(S[s], S[s + 1024], S[s + 512]);
        });
    case gfSpecVert:
        return Run([&](int64_t, int64_t Y) {
            const int64_t s = Y * 1536 / H;
            return PackPixel(S[s], S[s + 1024], S[s + 512]);
        });
    case gfTriaHorz:
        return Run([&](int64_t X, int64_t Y) {
            return PackPixel(355 - X * 256 / W - Y * 256 / H,
                             320 - (H1 - Y) * 256 / H - std::abs(2 * X - W1) * 128 / W,
                             355 - (W1 - X) * 256 / W - Y * 256 / H);
        });
    case gfTriaVert:
        return Run([&](int64_t X, int64_t Y) {
            return PackPixel(355 - Y * 256 / H - X * 256 / W,
                             320 - (W1 - X) * 256 / W - std::abs(Y - H1 / 2) * 256 / H,
                             355 - (H1 - Y) * 256 / H - X * 256 / W);
        });
    case gfLineHorz:
        return Run([&](int64_t X, int64_t Y) {
            return PackPixel(T[8 * Y % 512], T[8 * X % 512], (H1 - Y) * 256 / H);
        });
    case gfLineVert:
        return Run([&](int64_t X, int64_t Y) {
            return PackPixel(T[8 * X % 512], T[8 * Y % 512], (W1 - X) * 256 / W);
        });
    case gfCLineHorz:
    case gfCLineVert: {
        const bool Horizontal = Generator == gfCLineHorz;
        return Run([&, Horizontal](int64_t X, int64_t Y) {
            const int64_t Across = T[8 * (Horizontal ? Y : X) % 512];
            const int64_t Along = T[8 * (Horizontal ? X : Y) % 512];
            const int64_t r = Horizontal ? (H1 - Y) * 256 / H : (W1 - X) * 256 / W;
            int64_t v[3];
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = c[0][ch] * Across / 256 + c[1][ch] * Along / 256 + c[2][ch] * r / 256;
            return PackPixel(v[0], v[1], v[2]);
        });
    }
    case gfRandomLines: {
        int64_t Running[3] = {127, 127, 127};
        return Run([&](int64_t, int64_t) {
            for (int ch = 0; ch < 3; ++ch)
                Running[ch] += c[0][ch] - RandomInt(int32_t(2 * c[0][ch] + 1));
            return PackPixel(Running[0], Running[1], Running[2]);
        });
    }
    case gfRandom:
        return Run([&](int64_t, int64_t) {
            int64_t v[3];
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = RandomInt(int32_t(c[0][ch] + 1));
            return PackPixel(v[0], v[1], v[2]);
        });
    case gfFadeHorz:
        return Run([&](int64_t X, int64_t) {
            int64_t v[3];
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = Dither((W1 - X) * c[0][ch] + X * c[1][ch], W1);
            return PackPixel(v[0], v[1], v[2]);
        });
    case gfFadeVert:
        return Run([&](int64_t, int64_t Y) {
            int64_t v[3];
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = Dither((H1 - Y) * c[2][ch] + Y * c[3][ch], H1);
            return PackPixel(v[0], v[1], v[2]);
        });
    case gfFade2x: {
        // The two ramps are dithered once; each pixel is their mean.
        const std::vector<uint32_t> A = FadeRamp(Colors[0], Colors[1], int(W));
        const std::vector<uint32_t> B = FadeRamp(Colors[2], Colors[3], int(H));
        return Run([&](int64_t X, int64_t Y) { return AveragePixels(A[size_t(X)], B[size_t(Y)]); });
    }
    case gfFadeIOH:
        return Run([&](int64_t X, int64_t Y) {
            int64_t v[3];
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = (2 * W - 2 - 2 * X) * c[1][ch] / (2 * W) + (2 * H - 2 - 2 * Y) * c[0][ch] / (2 * H);
            return PackPixel(v[0], v[1], v[2]);
        });
    case gfFadeIOV:
        return Run([&](int64_t X, int64_t Y) {
            int64_t v[3];
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = (2 * X + 2) * c[3][ch] / (2 * W) + (2 * Y + 2) * c[2][ch] / (2 * H);
            return PackPixel(v[0], v[1], v[2]);
        });
    case gfFade2xx:
        return Run([&](int64_t X, int64_t Y) {
            int64_t v[3];
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = ((2 * W - 2 - 2 * X) * c[1][ch] + (2 * X + 2) * c[3][ch]) / (2 * W)
                      + ((2 * H - 2 - 2 * Y) * c[0][ch] + (2 * Y + 2) * c[2][ch]) / (2 * H);
            return PackPixel(v[0], v[1], v[2]);
        });
    case gfNone: {
        const uint32_t Color = PackPixel(c[0][0], c[0][1], c[0][2]);
        return Run([Color](int64_t, int64_t) { return Color; });
    }
    }
}

std::vector<uint32_t> TDBitmap::FadeRamp(TColor First, TColor Last, int Count) const
{
    const TColor A = ColorToRGB(First), B = ColorToRGB(Last);
    // One less than Count, so that the last of two or more entries is exactly Last.
    const int64_t Steps = Count >= 2 ? Count - 1 : 1;
    std::vector<uint32_t> Values(size_t(std::max(Count, 0)));
    const auto Channel = [&](int (*Of)(TColor), int64_t i) { return Dither((Steps - i) * Of(A) + i * Of(B), Steps); };
    for (int64_t i = 0; i < Count; ++i) {
        // Blue, green, red: the order the dithering draws its numbers in.
        const int64_t Blue = Channel(BlueOf, i), Green = Channel(GreenOf, i), Red = Channel(RedOf, i);
        // Separate variables fix the order, since C++ leaves open the order in which the arguments
        // of a call are evaluated.
        Values[size_t(i)] = PackPixel(Blue, Green, Red);
    }
    return Values;
}

void TDBitmap::FormBitmap(TColor Color)
{
    if (Empty())
        return;
    const TColor Plain = ColorToRGB(Color);
    const TColor Light = LighterColor(Plain), Dark = DarkerColor(Plain);
    const TDBitmap& Tile = LoadFormTexture();
    const bool WholeCut = GraphMinX <= 0 && GraphMinY <= 0 && GraphMaxX >= FWidth - 1 && GraphMaxY >= FHeight - 1;
    // A transparent colour or a cut window takes the general path of the
    // two drawings; the windows' own backgrounds take the single pass.
    if (Tile.Empty() || TransparentKey() != NoKey || !WholeCut) {
        GenerateRGB(gfFade2x, {Light, Dark, Light, Dark}, ef16);
        Texture(Tile, ef04);
        return;
    }
    // Fades and texture at device pixels: the texture's pixels are not doubled.
    const int W = FDeviceWidth, H = FDeviceHeight;
    const std::vector<uint32_t> Across = FadeRamp(Light, Dark, W);
    const std::vector<uint32_t> Down = FadeRamp(Light, Dark, H);
    uint8_t* Bits = FImage.bits();
    for (int Y = 0; Y < H; ++Y) {
        uint32_t* Out = Row(Bits, Y);
        const auto* TileRow = reinterpret_cast<const uint32_t*>(Tile.FImage.constScanLine(Y % Tile.FDeviceHeight));
        for (int X = 0; X < W; X += Tile.FDeviceWidth)
            FormBackgroundRow(Out + X, std::min(Tile.FDeviceWidth, W - X), Across.data() + X, Down[size_t(Y)], TileRow);
    }
}

void TDBitmap::TextOut(const QRect& Area, int Flags, const QString& Text, const QFont& Font, TColor C)
{
    TArea Cut{0, 0, FWidth - 1, FHeight - 1};
    if (C == clNone || Text.isEmpty() || !ClipLogical(Cut))
        return;
    QPainter Painter(&FImage);
    Painter.setClipRect(Cut.X1, Cut.Y1, Cut.Width(), Cut.Height());
    Painter.setRenderHint(QPainter::TextAntialiasing);
    Painter.setFont(Font);
    // The pixel as the bitmap holds it, so that ChangeRB holds for text too.
    Painter.setPen(QColor::fromRgb(FourthByte | PixelOf(C)));
    Painter.drawText(Area, Flags, Text);
}

void TDBitmap::EmbossedText(const QRect& Area, int Flags, const QString& Text, const QFont& Font, TColor Face)
{
    const TColor Mix = MixColors(clWhite, clBlack);
    // The greys come first so that white and black cover them where they overlap, and the face
    // goes last over all four.
    TextOut(Area.translated(1, -1), Flags, Text, Font, Mix);
    TextOut(Area.translated(-1, 1), Flags, Text, Font, Mix);
    TextOut(Area.translated(-1, -1), Flags, Text, Font, clWhite);
    TextOut(Area.translated(1, 1), Flags, Text, Font, clBlack);
    TextOut(Area, Flags, Text, Font, Face);
}

void TDBitmap::ShadowedText(const QRect& Area, int Flags, const QString& Text, const QFont& Font, TColor C)
{
    // Point sizes as the desktop's 96 pixels per inch give them.
    const int PointSize = Font.pixelSize() > 0 ? Font.pixelSize() * 3 / 4 : Font.pointSize();
    // 32 pixels are 24 points and move the shadow by 2; 12 points move it by 1, the smallest
    // offset.
    const int Offset = std::max(PointSize, 0) / 16 + 1;
    // Drawn first, so the text covers it. Text of lightness below 128 gets a lighter shadow: that
    // of black is 64, 64, 64.
    TextOut(Area.translated(Offset, Offset), Flags, Text, Font, ShadowColor(C));
    TextOut(Area, Flags, Text, Font, C);
}
