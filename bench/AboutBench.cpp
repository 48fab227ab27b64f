// Processor time of the about window animating for 10 seconds (offscreen):
// the share of one core the whole process takes, with the frames drawn.
// Goal: at most 5 %.

#include "BenchSupport.h"
#include "controls/uDImage.h"
#include "controls/uDTimer.h"
#include "shell/uAbout.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

void RunFor(int Ms)
{
    // Not quit(), which closes the windows first.
    QTimer::singleShot(Ms, qApp, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

// A round logo with transparent corners, as logos usually come.
QString WriteLogo(const QTemporaryDir& Folder)
{
    QImage Logo(96, 96, QImage::Format_ARGB32);
    Logo.fill(Qt::transparent);
    QPainter Painter(&Logo);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setBrush(QColor(40, 90, 200));
    Painter.drawEllipse(4, 4, 88, 88);
    Painter.end();
    const QString FileName = Folder.filePath(QStringLiteral("Logo.png"));
    Logo.save(FileName);
    return FileName;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    QTemporaryDir Folder;
    TfAbout Window;
    Window.LoadFile(WriteLogo(Folder));
    int Fills = 0;
    const TImageEvent Fill = Window.ImageAbout->OnFill;
    Window.ImageAbout->OnFill = [&](TDImage* Sender) {
        ++Fills;
        Fill(Sender);
    };
    Window.show();
    Window.activateWindow();
    // The window's timer runs only while the application is active.
    IdleTimer()->ApplicationStateChanged(Qt::ApplicationActive);
    RunFor(1000); // fonts, the first frames

    constexpr int Seconds = 10;
    const uint32_t FramesBefore = Window.Timer1->TimerCount;
    const int FillsBefore = Fills;
    const double Before = ProcessCpuMilliseconds();
    RunFor(Seconds * 1000);
    const double CpuMs = ProcessCpuMilliseconds() - Before;
    const double Share = CpuMs / (Seconds * 1000.0) * 100;
    std::printf("about window, %d s: %.0f ms CPU = %.2f %% of one core (goal at most 5 %%): %s\n", Seconds, CpuMs,
                Share, Share <= 5 ? "met" : "NOT met");
    std::printf("  %u timer events, %d pictures drawn, %.1f frames a second, device pixel ratio %g\n",
                Window.Timer1->TimerCount - FramesBefore, Fills - FillsBefore,
                double(Fills - FillsBefore) / Seconds, Window.devicePixelRatio());
    RunAgainAtRatio2(argv);
    return 0;
}
