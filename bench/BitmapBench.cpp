// Times the bitmap's operations on a 1920 × 1080 bitmap beside a memcpy of the
// same bytes (the memory's limit) and QPainter doing the nearest equivalent,
// and prints the ratios.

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
#include <vector>

namespace {
constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Runs = 15;
constexpr TColor Face = 0xC8D0D4;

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

void Report(const char* Name, double Ours, double MemcpyTime, const char* QtName, double Qt)
{
    std::printf("%-28s %8.3f ms   %5.2f x memcpy   %-38s %8.3f ms   ours/QPainter %5.2f\n", Name, Ours,
                Ours / MemcpyTime, QtName, Qt, Ours / Qt);
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Application(argc, argv);
    Randomize(1);
    QTemporaryDir Folder;
    GraphicsFolder = Folder.path() + u'/';
    const QImage TexturePicture = MakeTexture();
    if (!TexturePicture.save(GraphicsFolder + QStringLiteral("Form.png")))
        return 1;

    // A screen-sized bitmap at the screen's ratio, and Qt's image of as many
    // device pixels.
    const qreal Ratio = Application.devicePixelRatio();
    TDBitmap Bitmap;
    Bitmap.SetSize(Width, Height, Face, Ratio);
    QImage Image(Bitmap.DeviceWidth(), Bitmap.DeviceHeight(), QImage::Format_RGB32);
    Image.setDevicePixelRatio(Ratio);
    Image.fill(QColor(0xD4, 0xD0, 0xC8));
    const size_t Bytes = size_t(Bitmap.ByteX()) * size_t(Bitmap.DeviceHeight());
    std::printf("%d x %d logical pixels at ratio %g\n", Width, Height, Ratio);
    std::vector<uint8_t> From(Bytes, 1), To(Bytes, 2);

    const double MemcpyTime = Best(Runs, [&] { std::memcpy(To.data(), From.data(), Bytes); });
    std::printf("memcpy of %zu bytes: %.3f ms\n\n", Bytes, MemcpyTime);

    const QColor HalfBlue(0, 0, 255, 128);
    const auto QtFill = [&](QPainter::CompositionMode Mode) {
        QPainter Painter(&Image);
        Painter.setCompositionMode(Mode);
        Painter.fillRect(Image.rect(), HalfBlue);
    };
    const double QtHalf = Best(Runs, [&] { QtFill(QPainter::CompositionMode_SourceOver); });
    Report("Bar ef08", Best(Runs, [&] { Bitmap.Bar(0xFF0000, ef08); }), MemcpyTime, "fillRect, 50 % alpha", QtHalf);
    Report("Bar efAdd", Best(Runs, [&] { Bitmap.Bar(0x000010, efAdd); }), MemcpyTime, "fillRect, 50 % alpha", QtHalf);
    std::printf("%-28s %-50s %8.3f ms\n", "", "fillRect, saturating CompositionMode_Plus",
                Best(Runs, [&] { QtFill(QPainter::CompositionMode_Plus); }));

    const TColor Light = LighterColor(Face), Dark = DarkerColor(Face);
    QLinearGradient Gradient(0, 0, Width, Height);
    Gradient.setColorAt(0, ToQColor(Light));
    Gradient.setColorAt(1, ToQColor(Dark));
    const auto QtGradient = [&](QPainter& Painter) { Painter.fillRect(Image.rect(), Gradient); };
    Report("GenerateRGB gfFade2x", Best(Runs, [&] { Bitmap.GenerateRGB(gfFade2x, {Light, Dark, Light, Dark}, ef16); }),
           MemcpyTime, "fillRect, QLinearGradient", Best(Runs, [&] {
               QPainter Painter(&Image);
               QtGradient(Painter);
           }));

    const QPixmap Tile = QPixmap::fromImage(TexturePicture);
    Report("FormBitmap with texture", Best(Runs, [&] { Bitmap.FormBitmap(Face); }), MemcpyTime,
           "gradient + drawTiledPixmap at 25 %", Best(Runs, [&] {
               QPainter Painter(&Image);
               QtGradient(Painter);
               Painter.setOpacity(0.25);
               Painter.drawTiledPixmap(Image.rect(), Tile);
           }));
    RunAgainAtRatio2(argv);
    return 0;
}
