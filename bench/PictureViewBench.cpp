// Times the picture view with an 8000 × 8000 picture in a 1280 × 800 view: one
// fill at zooms 0.1, 1 and 4 beside QPainter::drawImage of the same visible
// result (fast transformation), and a repaint with nothing changed beside a
// plain copy of the view's bitmap. Prints the ratios.

#include "BenchSupport.h"
#include "controls/uDImage.h"

#include <QApplication>
#include <QPainter>

#include <cstdio>
#include <cstring>

namespace {
constexpr int ViewWidth = 1280;
constexpr int ViewHeight = 800;
constexpr int Runs = 25;

// A picture with detail everywhere, so no copy can cheat on uniform rows.
void MakePicture(TDBitmap& Picture, int Size)
{
    Picture.SetSize(Size, Size);
    for (int Y = 0; Y < Size; ++Y) {
        auto* Row = reinterpret_cast<uint32_t*>(Picture.Data() + int64_t(Y) * Picture.ByteX());
        for (int X = 0; X < Size; ++X)
            Row[X] = 0xFF000000u | uint32_t((X * 7) & 0xFF) << 16 | uint32_t((Y * 5) & 0xFF) << 8
                     | uint32_t((X ^ Y) & 0xFF);
    }
}

struct TView {
    explicit TView(TDBitmap& Picture)
    {
        View.resize(ViewWidth, ViewHeight);
        View.SetUserArea(QRect(0, 0, Picture.Width(), Picture.Height()));
        View.SetUserBitmap(&Picture);
        View.CreateZoom();
    }
    double Fill(double Zoom)
    {
        View.SetZoom(Zoom);
        View.ScrollTo(View.MaxOfsX / 2 + 1, View.MaxOfsY / 2 + 1);
        return Best(Runs, [this] {
            View.Invalidate();
            View.FillIfNeeded();
        });
    }
    TDImage View;
};

// QPainter drawing the part of the picture the view shows at the zoom.
double PainterFill(const TDBitmap& Picture, const TDImage& View, double Zoom)
{
    const qreal Ratio = View.devicePixelRatio();
    QImage Target(qRound(ViewWidth * Ratio), qRound(ViewHeight * Ratio), QImage::Format_RGB32);
    Target.setDevicePixelRatio(Ratio);
    const QPoint Offset = View.GetImageOffset();
    const QRectF Source(Offset.x() / Zoom, Offset.y() / Zoom, ViewWidth / Zoom, ViewHeight / Zoom);
    return Best(Runs, [&] {
        QPainter Painter(&Target);
        Painter.drawImage(QRectF(0, 0, ViewWidth, ViewHeight), Picture.Image(), Source);
    });
}

void Report(const char* Name, double Ours, const char* OtherName, double Other)
{
    std::printf("%-34s %8.3f ms   %-34s %8.3f ms   ratio %5.2f\n", Name, Ours, OtherName, Other, Ours / Other);
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);

    TDBitmap Large;
    MakePicture(Large, 8000);
    TView Big(Large);

    const auto FirstScale = TBenchClock::now();
    Big.View.SetZoom(0.1);
    Big.View.FillIfNeeded();
    std::printf("first fill at zoom 0.1 (scaling the picture once): %.3f ms\n",
                MillisecondsSince(FirstScale));

    for (const double Zoom : {0.1, 1.0, 4.0}) {
        char Name[64];
        std::snprintf(Name, sizeof Name, "fill at zoom %g", Zoom);
        const double Ours = Big.Fill(Zoom);
        Report(Name, Ours, "QPainter::drawImage", PainterFill(Large, Big.View, Zoom));
    }

    // A repaint with nothing changed: the paint event copies the bitmap, onto
    // a target of the screen's device pixels.
    Big.View.SetZoom(1);
    const qreal Ratio = Application.devicePixelRatio();
    QImage Target(Big.View.Bitmap().DeviceWidth(), Big.View.Bitmap().DeviceHeight(), QImage::Format_RGB32);
    Target.setDevicePixelRatio(Ratio);
    Big.View.render(&Target, {}, {}, QWidget::RenderFlags());
    const double Repaint = Best(Runs, [&] { Big.View.render(&Target, {}, {}, QWidget::RenderFlags()); });
    if (Target != Big.View.Bitmap().Image())
        std::printf("the repaint did not copy the bitmap\n");
    const double PainterCopy = Best(Runs, [&] {
        QPainter Painter(&Target);
        Painter.drawImage(0, 0, Big.View.Bitmap().Image());
    });
    const double Memcpy = Best(Runs, [&] {
        std::memcpy(Target.bits(), Big.View.Bitmap().Data(), size_t(Target.sizeInBytes()));
    });
    Report("repaint, nothing changed", Repaint, "QPainter copy of the bitmap", PainterCopy);
    Report("repaint, nothing changed", Repaint, "memcpy of the bitmap", Memcpy);

    // The cost at zoom 1 follows the view, not the picture.
    TDBitmap Small;
    MakePicture(Small, 2000);
    TView Other(Small);
    Report("fill at zoom 1, 8000 x 8000", Big.Fill(1), "fill at zoom 1, 2000 x 2000", Other.Fill(1));
    std::printf("device pixel ratio %g\n", Ratio);
    RunAgainAtRatio2(argv);
    return 0;
}
