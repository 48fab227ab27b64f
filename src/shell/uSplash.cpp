#include "shell/uSplash.h"

#include "controls/uDBitmap.h"
#include "controls/uDTimer.h"
#include "files/uFiles.h"
#include "messages/uTypes.h"
#include "platform/uClock.h"
#include "platform/uWindowSystem.h"
#include "shell/uProjectInfo.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <cmath>
#include <optional>

namespace {

QPointer<TfSplash> fSplash;
// Whether the screen's cursor is the hourglass because of the splash window.
bool ScreenCursorBusy = false;

constexpr uint32_t WaitMs = 2000;
constexpr uint32_t FadeMs = 1500;
constexpr uint32_t TimerIntervalMs = 40;
constexpr int StartAlpha = 240;
constexpr int MinWidth = 200;
constexpr int MinHeight = 192;
constexpr QSize GeneratedSize(512, 384);
// Squared: a move this far from the first one starts the fade.
constexpr int64_t MoveDistance2 = 16 * 16;
constexpr int TitleMargin = 16;
constexpr int TitleHeight = 38;
constexpr int SmallTextHeight = 16;
constexpr int ReleaseLeft = 9;
constexpr int SmallTextBottom = 9;
constexpr int AuthorRight = 10;
constexpr int BorderLines = 7;
// The logo keeps the middle of the picture: the title stays in its top
// third, the date and the author in its bottom fifth.
constexpr int TitleBandParts = 3;
constexpr int BottomBandParts = 5;
// Smaller letters could not be read: such a text is left out.
constexpr int MinTextHeight = 6;

constexpr std::initializer_list<const char*> LogoExtensions = {"tiff", "tif", "tga", "ppm", "png", "gif", "jfif", "jpeg", "jpg", "bmp"};

void SetScreenCursorBusy(bool Busy)
{
    if (Busy == ScreenCursorBusy)
        return;
    ScreenCursorBusy = Busy;
    if (Busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// The picture without a logo: a triangle pattern under a soft fade.
void GeneratePicture(TDBitmap& Picture, const QSize& Size, qreal Ratio)
{
    Picture.SetSize(Size.width(), Size.height(), clNone, Ratio);
    Picture.GenerateRGB(gfTriaHorz, {clRed, clGreen, clBlue, clSilver}, ef16);
    Picture.GenerateRGB(gfFade2x, {clWhite, clBlack, clWhite, clBlack}, ef10);
}

// The logo at Size logical pixels, scaled once to the device pixels they cover.
void DrawLogo(TDBitmap& Picture, const QImage& Logo, const QSize& Size, qreal Ratio)
{
    Picture.SetSize(Size.width(), Size.height(), clNone, Ratio);
    const QSize Device(Picture.DeviceWidth(), Picture.DeviceHeight());
    QImage Scaled = Logo.size() == Device ? Logo : Logo.scaled(Device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Scaled = Scaled.convertToFormat(QImage::Format_RGB32);
    Scaled.setDevicePixelRatio(Ratio);
    QPainter Painter(&Picture.Canvas());
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.drawImage(QPointF(0, 0), Scaled);
}

// Both sides halved (rounding down) while either exceeds Limit.
QSize HalvedToLimit(QSize Size, const QSize& Limit)
{
    while ((Size.width() > Limit.width() || Size.height() > Limit.height()) && !Size.isNull())
        Size = QSize(Size.width() / 2, Size.height() / 2);
    return Size;
}

// The bold font of Family, Height pixels high, made smaller until Fits
// accepts its metrics; none when that takes it below MinTextHeight.
template <class TFits>
std::optional<QFont> ReducedFont(const QString& Family, QFont::StyleHint Hint, int Height, TFits Fits)
{
    for (; Height >= MinTextHeight; --Height) {
        QFont Font = PixelFont(Family, Hint, Height, true);
        if (Fits(QFontMetrics(Font)))
            return Font;
    }
    return std::nullopt;
}

TSplashTexts ProgramTexts()
{
    const QString ReleaseText = GetProjectInfo(piRelease);
    const double Release = ReleaseText.isEmpty() ? 0 : TextToDateTime(ReleaseText, ifIO);
    return {GetProjectInfo(piProductName) + u' ' + GetProjectInfo(piProductVersion),
            Release == 0 ? QString() : DateToText(Release, ofDisplay), GetProjectInfo(piAuthor)};
}

} // namespace

QSize FitSplashSize(QSize Picture, const QSize& Limit)
{
    QSize Size = HalvedToLimit(Picture, Limit);
    // An empty side would double for ever.
    if (Size == Picture && !Picture.isEmpty() && (Size.width() < MinWidth || Size.height() < MinHeight)) {
        while (Size.width() < MinWidth || Size.height() < MinHeight)
            Size = QSize(2 * Size.width(), 2 * Size.height());
        Size = HalvedToLimit(Size, Limit);
    }
    return Size.isEmpty() ? QSize() : Size;
}

QSize GeneratedSplashSize(const QSize& Limit) { return HalvedToLimit(GeneratedSize, Limit); }

int SplashFadeAlpha(uint32_t Elapsed)
{
    const int64_t T = std::min(Elapsed, FadeMs);
    // round((360000 - 240 t) / 1500), never below zero here
    return int((int64_t(StartAlpha) * FadeMs - StartAlpha * T + FadeMs / 2) / FadeMs);
}

QString SplashLogoFile()
{
    return FirstExistingFile(GraphicsFolder + QStringLiteral("Logo"), LogoExtensions);
}

void DrawSplashTexts(TDBitmap& Picture, const TSplashTexts& Texts)
{
    const int W = Picture.Width(), H = Picture.Height();
    if (Picture.Empty())
        return;
    // Silver is the layer's see-through colour, and the face of the raised
    // title: the picture shows through the letters between their edges.
    TDBitmap Layer;
    Layer.SetSize(W, H, clSilver, Picture.Ratio());
    // One line: a wrapped title would lie over the logo. The embossed edges
    // reach one pixel beyond the letters.
    const int TitleWidth = W - 2 * TitleMargin - 2;
    const int TitleBottom = H / TitleBandParts - 1;
    const std::optional<QFont> TitleFont =
        ReducedFont(QStringLiteral("serif"), QFont::Serif, TitleHeight, [&](const QFontMetrics& Metrics) {
            return Metrics.horizontalAdvance(Texts.Title) <= TitleWidth && TitleMargin + Metrics.height() <= TitleBottom;
        });
    if (TitleFont)
        Layer.EmbossedText(QRect(TitleMargin, TitleMargin, W - 2 * TitleMargin, H - 2 * TitleMargin),
                           Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, Texts.Title, *TitleFont, clSilver);
    // The date and the author share one line, a margin apart.
    const QString Author = Texts.Author.isEmpty() ? QString() : TranslateText(QStringLiteral("by %1")).arg(Texts.Author);
    const int LineWidth = W - 2 * ReleaseLeft - AuthorRight;
    const int MaxLineHeight = H / BottomBandParts - SmallTextBottom;
    const std::optional<QFont> SmallFont =
        ReducedFont(QStringLiteral("sans-serif"), QFont::SansSerif, SmallTextHeight, [&](const QFontMetrics& Metrics) {
            return Metrics.horizontalAdvance(Texts.Release) + Metrics.horizontalAdvance(Author) <= LineWidth &&
                   Metrics.height() <= MaxLineHeight;
        });
    if (SmallFont) {
        const int LineHeight = QFontMetrics(*SmallFont).height();
        const int Top = H - LineHeight - SmallTextBottom;
        Layer.ShadowedText(QRect(ReleaseLeft, Top, W - ReleaseLeft, LineHeight), Qt::AlignLeft | Qt::AlignTop,
                           Texts.Release, *SmallFont, clWhite);
        if (!Author.isEmpty())
            Layer.ShadowedText(QRect(0, Top, W - AuthorRight, LineHeight), Qt::AlignRight | Qt::AlignTop, Author,
                               *SmallFont, clWhite);
    }
    Layer.Transparent = true;
    Layer.TransparentColor = clSilver;
    Picture.Bmp(0, 0, Layer, 0, 0, W - 1, H - 1, ef12);
    Picture.Border(0, 0, W - 1, H - 1, clWhite, clBlack, BorderLines, ef08);
}

// ---- TfSplash

TfSplash::TfSplash(QWidget* Owner) : TDForm(Owner)
{
    setObjectName(QStringLiteral("fSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Its going is no reason to end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMouseTracking(true);
    setCursor(Qt::WaitCursor);
    SetBackground(baUser);
    // On the program's clock, so that the waits follow it.
    Timer1 = new TDTimer(this);
    Timer1->SetEnabled(false);
    Timer1->SetInterval(TimerIntervalMs);
    Timer1->SetOnTimer([this](TDTimer*) { Timer1Timer(); });
}

void TfSplash::ShowPicture(const QString& LogoFile, const QRect& WorkArea, const TSplashTexts& Texts)
{
    // Not QSize's division, which rounds.
    const QSize Limit(WorkArea.width() / 2, WorkArea.height() / 2);
    TDBitmap& Picture = BackBitmap();
    // Composed at the screen's device pixels, so that the texts are as sharp
    // as Qt's and keep their places in the picture at any ratio.
    const qreal Ratio = devicePixelRatio();
    const QImage Logo = LogoFile.isEmpty() ? QImage() : ReadPicture(LogoFile);
    const QSize Size = Logo.isNull() ? QSize() : FitSplashSize(Logo.size(), Limit);
    if (!Size.isEmpty())
        DrawLogo(Picture, Logo, Size, Ratio);
    else if (LogoFile.isEmpty())
        GeneratePicture(Picture, GeneratedSplashSize(Limit), Ratio);
    else {
        // A logo that can't be read leaves the texts on the window's colour.
        const QSize Plain = GeneratedSplashSize(Limit);
        Picture.SetSize(Plain.width(), Plain.height(), clNone, Ratio);
        Picture.Bar(Color(), ef16);
    }
    DrawSplashTexts(Picture, Texts);
    const QSize ClientSize(Picture.Width(), Picture.Height());
    setCursor(Qt::WaitCursor);
    setFixedSize(ClientSize);
    if (ProgramPlacesWindows())
        move(WorkArea.left() + (WorkArea.width() - ClientSize.width()) / 2,
             WorkArea.top() + (WorkArea.height() - ClientSize.height()) / 2);
    SetAlphaBlendValue(StartAlpha);
    show();
    // On the screen before start-up goes on.
    repaint();
    QCoreApplication::processEvents();
    FState = stWait;
    StartTime = GetTickCount32();
    Timer1->SetEnabled(true);
}

void TfSplash::EndWaiting(bool Now)
{
    setCursor(Qt::ArrowCursor);
    SetScreenCursorBusy(false);
    if (Now) {
        FState = stClosing;
        StartTime = GetTickCount32();
        close();
        return;
    }
    if (Elapsed() >= WaitMs)
        StartFading();
    // The main window comes up next. Without a window manager, or with one
    // that ignores the stay-on-top hint, it would cover this one.
    QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
}

void TfSplash::StartFading()
{
    if (FState == stClosing)
        return;
    FState = stClosing;
    StartTime = GetTickCount32();
}

uint32_t TfSplash::Elapsed() const { return GetTickCount32() - StartTime; }

void TfSplash::SetAlphaBlendValue(int Value)
{
    FAlphaBlendValue = Value;
    if (WindowOpacitySupported())
        setWindowOpacity(Value / 255.0);
}

void TfSplash::Timer1Timer()
{
    const uint32_t T = Elapsed();
    if (FState == stWait) {
        if (T >= WaitMs)
            StartFading();
    } else if (T > FadeMs)
        close();
    else
        SetAlphaBlendValue(SplashFadeAlpha(T));
}

void TfSplash::closeEvent(QCloseEvent* Event)
{
    // Alt+F4 and the like only hasten the fade.
    if (FState != stClosing) {
        Event->ignore();
        StartFading();
        return;
    }
    SetScreenCursorBusy(false);
    BackBitmap().SetSize(0, 0);
    Timer1->SetEnabled(false);
    if (fSplash == this)
        fSplash = nullptr;
    deleteLater();
    TDForm::closeEvent(Event);
}

void TfSplash::mousePressEvent(QMouseEvent*) { StartFading(); }

void TfSplash::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint At = Event->globalPosition().toPoint();
    if (MoveCount++ == 0) {
        FirstX = At.x();
        FirstY = At.y();
        return;
    }
    const int64_t DX = At.x() - FirstX, DY = At.y() - FirstY;
    if (DX * DX + DY * DY >= MoveDistance2)
        StartFading();
}

// ---- the unit's procedures

void ShowSplash(bool BusyCursor)
{
    if (!fSplash)
        fSplash = new TfSplash(FormCommon().MainForm);
    if (BusyCursor)
        SetScreenCursorBusy(true);
    const QScreen* Screen = QGuiApplication::primaryScreen();
    fSplash->ShowPicture(SplashLogoFile(), Screen ? Screen->availableGeometry() : QRect(), ProgramTexts());
}

void EndSplash(bool Now)
{
    if (FormVisible(fSplash))
        fSplash->EndWaiting(Now);
}

TfSplash* SplashForm() { return fSplash; }

void FreeSplash()
{
    // Closed ones wait for the event loop to free them; it may not run again.
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Splash = qobject_cast<TfSplash*>(Window))
            delete Splash;
    fSplash = nullptr;
    SetScreenCursorBusy(false);
}
