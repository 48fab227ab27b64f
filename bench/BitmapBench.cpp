// Times the bitmap's pixel loops on a 1920 × 1080 bitmap at the screen's
// ratio beside QPainter doing the same work on an image of as many device
// pixels: each effect of Bar
// (a colour over every pixel) and of Bmp (a bitmap over every pixel) beside
// the composition mode or raster operation that gives the same pixels, the
// window background's gradient and texture beside a gradient and a tiled
// pixmap. Effects that QPainter has no mode for are timed beside a memcpy of
// the same bytes, the memory's limit. Best of the runs with their spread,
// and the ratios.

#include "BenchSupport.h"
#include "controls/uDBitmap.h"
#include "files/uFiles.h"
#include "values/uRandom.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {
constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Runs = 100;
constexpr TColor Face = 0xC8D0D4;
constexpr TColor Paint = 0x402010;

// A tileable noise picture like the window texture.
QImage MakeTexture()
{
    QImage Texture(128, 128, QImage::Format_RGB32);
    for (int Y = 0; Y < Texture.height(); ++Y)
        for (int X = 0; X < Texture.width(); ++X) {
            const int Grey = 112 + RandomInt(32);
            Texture.setPixel(X, Y, qRgb(Grey, Grey, Grey));
        }
    return Texture;
}

// QPainter's way to the pixels of an effect: a composition mode with the
// colour's opacity, or a raster operation. None where QPainter has none.
struct TQtWay {
    const char* Name;
    QPainter::CompositionMode Mode;
    int Alpha = 255;
};

std::optional<TQtWay> QtWayOf(TEffect Effect)
{
    if (Effect >= ef01 && Effect <= ef15)
        return TQtWay{"SourceOver", QPainter::CompositionMode_SourceOver, int(Effect) * 255 / 16};
    switch (Effect) {
    case ef16: return TQtWay{"Source", QPainter::CompositionMode_Source};
    case efAdd: return TQtWay{"Plus", QPainter::CompositionMode_Plus};
    case efXor: return TQtWay{"RasterOp_SourceXorDestination", QPainter::RasterOp_SourceXorDestination};
    default: return std::nullopt;
    }
}

class TBench {
public:
    explicit TBench(qreal Ratio)
    {
        FBitmap.SetSize(Width, Height, Face, Ratio);
        FSource.SetSize(Width, Height, Paint, Ratio);
        FSource.GenerateRGB(gfSpecHorz, {Paint, Paint, Paint, Paint}, ef16);
        FImage = QImage(FBitmap.DeviceWidth(), FBitmap.DeviceHeight(), QImage::Format_RGB32);
        FImage.setDevicePixelRatio(Ratio);
        FImage.fill(ToQColor(Face));
        FSourceImage = FSource.Image().copy();
        const size_t Bytes = size_t(FBitmap.ByteX()) * size_t(FBitmap.DeviceHeight());
        FFrom.assign(Bytes, 1);
        FTo.assign(Bytes, 2);
    }

    void Effects()
    {
        for (int e = ef01; e < efDif; ++e) {
            const TEffect Effect = TEffect(e);
            const QByteArray Bar = "Bar " + EffectName(Effect).toLatin1();
            const QByteArray Bmp = "Bmp " + EffectName(Effect).toLatin1();
            const auto Way = QtWayOf(Effect);
            if (!Way) {
                Compare(Runs, {Bar.constData(), [&] { FBitmap.Bar(Paint, Effect); }}, Memcpy());
                Compare(Runs, {Bmp.constData(), [&] { DrawSource(Effect); }}, Memcpy());
                continue;
            }
            const QByteArray Fill = QByteArray("fillRect ") + Way->Name;
            const QByteArray Draw = QByteArray("drawImage ") + Way->Name;
            Compare(Runs, {Bar.constData(), [&] { FBitmap.Bar(Paint, Effect); }},
                    {Fill.constData(), [&] { QtFill(*Way); }});
            Compare(Runs, {Bmp.constData(), [&] { DrawSource(Effect); }},
                    {Draw.constData(), [&] { QtDraw(*Way); }});
        }
    }

    void Background()
    {
        const TColor Light = LighterColor(Face), Dark = DarkerColor(Face);
        QLinearGradient Gradient(0, 0, Width, Height);
        Gradient.setColorAt(0, ToQColor(Light));
        Gradient.setColorAt(1, ToQColor(Dark));
        Compare(Runs, {"GenerateRGB gfFade2x", [&] { FBitmap.GenerateRGB(gfFade2x, {Light, Dark, Light, Dark}, ef16); }},
                {"fillRect QLinearGradient", [&] {
                     QPainter Painter(&FImage);
                     Painter.fillRect(FImage.rect(), Gradient);
                 }});
        const QPixmap Tile = QPixmap::fromImage(MakeTexture());
        Compare(Runs, {"FormBitmap with texture", [&] { FBitmap.FormBitmap(Face); }},
                {"gradient + drawTiledPixmap at 25 %", [&] {
                     QPainter Painter(&FImage);
                     Painter.fillRect(FImage.rect(), Gradient);
                     Painter.setOpacity(0.25);
                     Painter.drawTiledPixmap(FImage.rect(), Tile);
                 }});
    }

private:
    TTimed Memcpy()
    {
        return {"memcpy (no QPainter mode)", [&] { std::memcpy(FTo.data(), FFrom.data(), FTo.size()); }};
    }
    void DrawSource(TEffect Effect) { FBitmap.Bmp(0, 0, FSource, 0, 0, Width - 1, Height - 1, Effect); }
    void QtFill(const TQtWay& Way)
    {
        QPainter Painter(&FImage);
        Painter.setCompositionMode(Way.Mode);
        QColor Colour = ToQColor(Paint);
        Colour.setAlpha(Way.Alpha);
        Painter.fillRect(FImage.rect(), Colour);
    }
    void QtDraw(const TQtWay& Way)
    {
        QPainter Painter(&FImage);
        Painter.setCompositionMode(Way.Mode);
        Painter.setOpacity(Way.Alpha / 255.0);
        Painter.drawImage(0, 0, FSourceImage);
    }

    TDBitmap FBitmap;
    TDBitmap FSource;
    QImage FImage;
    QImage FSourceImage;
    std::vector<uint8_t> FFrom, FTo;
};
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Application(argc, argv);
    Randomize(1);
    QTemporaryDir Folder;
    GraphicsFolder = Folder.path() + u'/';
    if (!MakeTexture().save(GraphicsFolder + QStringLiteral("Form.png")))
        return 1;
    const qreal Ratio = Application.devicePixelRatio();
    std::printf("%d x %d logical pixels at ratio %g, best of %d runs (+ the spread of the worst run over the best)\n",
                Width, Height, Ratio, Runs);
    TBench Bench(Ratio);
    Bench.Effects();
    Bench.Background();
    RunAgainAtRatio2(argv);
    return 0;
}
