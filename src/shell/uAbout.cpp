/*
 * Shows the program's about window: an animated logo above a table that switches between version
 * information and run statistics. A timer runs while the window is visible; each tick may add a
 * spark and asks the picture to repaint, and the picture's fill callback then draws the next frame
 * over the last one. The table pulls its cells through a callback that depends on the chosen view,
 * so a switch only has to set that view and rebuild rows and columns. Button widths are fitted to
 * their captions before the layout is worked out from the bottom edge upwards. ShowAbout loads the
 * logo and keeps at most one window in the shared pointer, freeing it after a modal run.
 */
#include "shell/uAbout.h"

#include "config/uDIniFile.h"
#include "controls/uDButton.h"
#include "controls/uDImage.h"
#include "controls/uDIniControls.h"
#include "controls/uDTimer.h"
#include "controls/uDView.h"
#include "controls/uTranslateControls.h"
#include "files/uFile.h"
#include "files/uFiles.h"
#include "lang/uDictionary.h"
#include "platform/uClock.h"
#include "shell/uStart.h"
#include "sysinfo/uSysInfo.h"
#include "sysinfo/ufSysInfo.h"
#include "values/uOutputFormat.h"
#include "values/uRandom.h"

#include <QCursor>
#include <QFont>
#include <QImageReader>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <array>

namespace {

// Becomes null by itself when the form is destroyed, whoever destroys it, so ShowAbout can test it
// before reuse.
QPointer<TfAbout> fAbout;

constexpr int Margin = 8;
constexpr QSize MinimumSize(344, 451);
// What a cell of the table takes beside its text, and the table beside its
// columns.
constexpr int CellPadding = 8;
// Width kept free beside the two columns, so that a vertical scroll bar does not cover the values.
constexpr int ScrollBarAllowance = 24;
constexpr QSize ButtonSize(81, 25);
constexpr QSize ViewButtonSize(73, 17);
constexpr int FramesPerSecond = 25;
// The product name shows for the first 8 seconds.
constexpr uint32_t TitleEvents = 8 * FramesPerSecond;
constexpr int SparkSize = 4;

// Marks the pixels of a logo that its transparency leaves out.
constexpr TColor LogoKeyColor = RGBColor(255, 0, 255);

const TGenColors BackgroundColors = {clBtnFace, clHighlight, clWhite, clBtnShadow};

// The order is fixed: StatisticsCell picks the value by the same row number.
const char* const StatisticsNames[StatisticsRowCount] = {
    "Run Count", "Now Run Time", "Total Run Time", "I/O Read Count", "I/O Read Bytes", "I/O Write Count",
    "I/O Write Bytes"};

// Sizes keep the word "bytes" of small values translatable.
QString Size(uint64_t Bytes) { return TranslateText(SizeToText(int64_t(Bytes), ofDisplay)); }

TProjectInfoFields ProgramProjectInfo()
{
    TProjectInfoFields Fields;
    for (int i = 0; i < ProjectInfoNameCount; ++i)
        Fields[size_t(i)] = GetProjectInfo(TProjectInfoName(i));
    return Fields;
}

// The largest picture of the file: an icon holds several sizes.
QImage ReadLargestPicture(const QString& FileName)
{
    // A file that cannot be read gives a null picture, which LoadFile takes as the sign to
    // generate a logo.
    QImageReader Reader(FileName);
    QImage Largest = Reader.read();
    while (Reader.jumpToNextImage()) {
        const QImage Next = Reader.read();
        // Areas are compared in 64 bits. A picture that failed to load has area 0 and never wins;
        // of equal ones the first stays.
        if (int64_t(Next.width()) * Next.height() > int64_t(Largest.width()) * Largest.height())
            Largest = Next;
    }
    return Largest;
}

// Gives the pixels at least half transparent the key colour and takes the
// transparency of the others; false when no pixel was keyed.
bool KeyTransparentPixels(QImage& Picture)
{
    // This format has one 32-bit value for each pixel, which the loop below relies on when it
    // treats a scan line as QRgb.
    Picture = Picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb Key = qRgb(RedOf(LogoKeyColor), GreenOf(LogoKeyColor), BlueOf(LogoKeyColor));
    bool Keyed = false;
    for (int Y = 0; Y < Picture.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Picture.scanLine(Y));
        for (int X = 0; X < Picture.width(); ++X) {
            // Alpha 127 becomes the key colour, alpha 128 a fully opaque pixel: the result has no
            // partial transparency left.
            const bool Clear = qAlpha(Line[X]) < 128;
            Keyed = Keyed || Clear;
            Line[X] = Clear ? Key : (Line[X] | 0xFF000000u);
        }
    }
    return Keyed;
}

} // namespace

QString AboutLogoFile()
{
    // A picture named "Logo" wins over one named after the program. An empty internal name is
    // skipped rather than searched for.
    for (const QString& Name : {QStringLiteral("Logo"), GetProjectInfo(piInternalName)}) {
        const QString FileName = Name.isEmpty() ? QString() : FirstExistingFile(GraphicsFolder + Name, PictureExtensions);
        if (!FileName.isEmpty())
            return FileName;
    }
    return {};
}

QSize AboutLogoSize(QSize Logo, QSize View)
{
    // One side falling short is enough for doubling. In a view of 320 x 180, a logo of 64 x 64
    // becomes 128 x 128, one of 200 x 100 stays, and one of 400 x 200 is halved to 200 x 100.
    if (2 * Logo.width() < View.width() || 2 * Logo.height() < View.height())
        return Logo * 2;
    if (Logo.width() > View.width() || Logo.height() > View.height())
        return {Logo.width() / 2, Logo.height() / 2};
    return Logo;
}

void GenerateAboutLogo(TDBitmap& Bitmap, uint32_t RunCount, qreal Ratio)
{
    // The patterns take turns from run to run: run 7 gives 7 % 5 = 2, the third one.
    static constexpr TGenFunc Generators[] = {gfSpecHorz, gfTriaHorz, gfLineHorz, gfFade2x, gfFade2xx};
    Bitmap.SetSize(64, 64, clNone, Ratio);
    Bitmap.Transparent = false;
    Bitmap.GenerateRGB(Generators[RunCount % std::size(Generators)], {clBtnFace, clBlack, clBtnFace, clWhite},
                       ef16);
}

// Holds the numbers of the fields that have text, in their declared order. The table's row number
// is an index into this list, not a field number.
std::vector<int32_t> UsedProjectInfoValues(const TProjectInfoFields& Fields)
{
    std::vector<int32_t> Used;
    for (int32_t i = 0; i < ProjectInfoNameCount; ++i)
        if (!Fields[size_t(i)].isEmpty())
            Used.push_back(i);
    return Used;
}

QString VersionInfoCell(const TProjectInfoFields& Fields, int32_t Field, int Column)
{
    // The key is split into words before the translation, so the dictionary is asked for the
    // spaced form.
    if (Column == 0)
        return TranslateText(SpaceOutWords(ProjectInfoKey(TProjectInfoName(Field))));
    return Fields[size_t(Field)];
}

QString StatisticsCell(int Row, int Column)
{
    if (Column == 0)
        return TranslateText(QString::fromLatin1(StatisticsNames[Row]));
    // Column 1 from here on; the case numbers are the positions in StatisticsNames.
    switch (Row) {
    case 0: return NumberToText(int64_t(RunCount), 0, ofDisplay);
    // Rounded to whole seconds; the counter may have wrapped since the start.
    case 1: return DurationToText(ThisRunTime() + 500, dlDays, 0, false, ofDisplay);
    // As read at start: a save during the run adds this run to RunTime.
    case 2: return DurationToText(PreviousRunTime, dlDays, 3, false, ofDisplay);
    case 3: return NumberToText(int64_t(ReadCount), 0, ofDisplay);
    case 4: return Size(ReadBytes);
    case 5: return NumberToText(int64_t(WriteCount), 0, ofDisplay);
    case 6: return Size(WriteBytes);
    default: return {};
    }
}

// One cycle takes 4 seconds: the logo fades in during the first, stays at 16 for almost two, fades
// out during about one more and is then briefly gone. The strength follows the clock and not the
// number of calls, so dropped frames do not slow it down.
void TLogoAnimation::Step(int64_t Clock)
{
    // 32 units a second; the cycle is 128 units long.
    const int64_t H = Clock * 32 / PerformanceFrequency;
    // L is half of M, since both come from the same H. M = 20 gives strength 10 on the way in; M =
    // 108 gives L = 54 and 62 - 54 = 8 on the way out.
    const int M = int(H % 128);
    const int L = int((H / 2) % 64);
    if (M <= 32) {
        Effect = uint8_t(L);
        Reset = false;
    } else if (M <= 92) {
        Effect = 16;
    } else if (M <= 124) {
        Effect = uint8_t(62 - L);
    } else {
        Effect = 0;
        // Several frames can fall into this gap of 3/32 second. The flag lets only the first of
        // them change the type, and the next fade-in clears it.
        if (!Reset) {
            NextType();
            Reset = true;
        }
    }
}

void TLogoAnimation::NextType() { Typ = uint8_t((Typ + 1) % AboutEffectCount); }

// Adding the count first keeps the remainder from going negative: type 0 steps back to the last
// one.
void TLogoAnimation::PreviousType() { Typ = uint8_t((Typ + AboutEffectCount - 1) % AboutEffectCount); }

// Ages each spark by one frame, then drops the spent ones and those below the picture. A spark
// starting with a life of 160 is gone at the 16th call unless it leaves the picture sooner.
void MoveSparks(std::vector<TSpark>& Sparks, int Height)
{
    for (TSpark& Spark : Sparks) {
        Spark.Life -= 10;
        Spark.Y += 2;
        Spark.X += RandomInt(5) - 2;
    }
    std::erase_if(Sparks, [Height](const TSpark& Spark) { return Spark.Life <= 0 || Spark.Y >= Height; });
}

TfAbout::TfAbout(QWidget* Owner) : TDForm(Owner)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    SetCaption(QStringLiteral("About"));
    resize(344, 480);
    setMinimumSize(MinimumSize);

    Timer1 = new TDTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Stays off until showEvent, so nothing is animated before the window is visible.
    Timer1->SetEnabled(false);
    // The interval is given as the frame rate; TitleEvents counts the same events.
    Timer1->SetInterval(FramesPerSecond);
    Timer1->SetEventStep(esFrequency);
    Timer1->SetActiveOnly(true);
    Timer1->SetOnTimer([this](TDTimer*) { DTimer1Timer(); });
    Timer1->Loaded();

    // The bounds given to the buttons are starting values: FitButtons widens them and FormResize
    // sets their final height in the window.
    ButtonOk = AddButton("ButtonOk", QStringLiteral("&OK"), {{248, 424}, ButtonSize});
    connect(ButtonOk, &QPushButton::clicked, this, [this] { EndModal(true); });
    SetDialogButtons(ButtonOk, ButtonOk);

    ImageAbout = new TDImage(this);
    ImageAbout->setObjectName(QStringLiteral("ImageAbout"));
    ImageAbout->setGeometry(8, 8, 320, 180);
    ImageAbout->setFocusPolicy(Qt::StrongFocus);
    ImageAbout->setAccessibleName(QStringLiteral("Logo"));
    // The picture is drawn only from this callback; the timer merely invalidates it.
    ImageAbout->OnFill = [this](TDImage*) { ImageAboutFill(); };
    ImageAbout->OnMouseDown = [this](TDImage*, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        ImageAboutMouseDown(Button);
    };

    ButtonSysInfo = AddButton("ButtonSysInfo", QStringLiteral("&System Info..."), {{8, 424}, ButtonSize});
    connect(ButtonSysInfo, &QPushButton::clicked, this, [this] {
        // Gathered anew at each click, before the window that shows it opens.
        GatherSysInfo(SysInfo);
        ShowSysInfo(SysInfo, this);
    });
    ButtonMemoryStatus = AddButton("ButtonMemoryStatus", QStringLiteral("&Memory Status..."), {96, 424, 89, 25});
    ButtonMemoryStatus->hide();

    DViewAbout = new TDView(this);
    DViewAbout->setObjectName(QStringLiteral("DViewAbout"));
    DViewAbout->setGeometry(8, 216, 320, 201);
    DViewAbout->SetColumnCount(2);
    DViewAbout->OnGetData = [this](TDView*, QString& Data, int Column, int Row, const QRect&) {
        Data = DViewAboutGetData(Row, Column);
    };

    ButtonStatistics = AddButton("ButtonStatistics", QStringLiteral("&Statistics"), {{88, 200}, ViewButtonSize});
    connect(ButtonStatistics, &QPushButton::clicked, this, [this] { ButtonXClick(1); });
    ButtonVersionInfo = AddButton("ButtonVersionInfo", QStringLiteral("&Version Info"), {{8, 200}, ViewButtonSize});
    connect(ButtonVersionInfo, &QPushButton::clicked, this, [this] { ButtonXClick(0); });

    if (Dictionary)
        TranslateForm(*Dictionary, this);
    // From here on the order matters: the captions are translated above, FitButtons measures them
    // together with the cells of FUsedValues, and FormResize needs the resulting widths and the
    // row count.
    SetBackground(baGradient);
    FInfo = ProgramProjectInfo();
    FUsedValues = UsedProjectInfoValues(FInfo);
    FitButtons();
    TDForm::Center(this);
    FormResize();
    if (MainIni) {
        // Registered after the table and its data exist, because RWAbout works on DViewAbout and
        // refreshes it.
        MainIni->RegisterRW(TRWOptions(this, &TfAbout::RWAbout));
        // Remembers that this form did register, so the destructor does not unregister it when
        // MainIni only appeared later.
        FRegistered = true;
    }
}

TfAbout::~TfAbout()
{
    // Stores the place and the table's layout.
    if (FRegistered && MainIni)
        MainIni->UnregisterRW(TRWOptions(this, &TfAbout::RWAbout));
}

TDButton* TfAbout::AddButton(const char* Name, const QString& Caption, QRect Bounds)
{
    auto* Button = new TDButton(this);
    Button->setObjectName(QLatin1String(Name));
    Button->setText(Caption);
    Button->setFont(PixelFont(QStringLiteral("sans-serif"), QFont::SansSerif, 11));
    Button->setGeometry(Bounds);
    return Button;
}

void TfAbout::LoadFile(const QString& AboutFile)
{
    // An empty name and an unreadable file take the same path: both leave the picture null.
    const QImage Picture = AboutFile.isEmpty() ? QImage() : ReadLargestPicture(AboutFile);
    // At the picture view's device pixels: the logo is drawn 1:1 each frame.
    const qreal Ratio = ImageAbout->devicePixelRatio();
    if (Picture.isNull()) {
        GenerateAboutLogo(FBmpAbout, RunCount, Ratio);
    } else {
        // The size is chosen in logical pixels and then converted. A logo of 100 x 50 in a view of
        // 320 x 180 is doubled to 200 x 100; at a ratio of 1.5 that makes 300 x 150 device pixels.
        const QSize Size = AboutLogoSize(Picture.size(), ImageAbout->size());
        const QSize Device(qRound(Size.width() * Ratio), qRound(Size.height() * Ratio));
        QImage Scaled = Device == Picture.size()
                            ? Picture
                            : Picture.scaled(Device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Keying comes after the scaling: smooth scaling of a keyed picture would mix the key
        // colour into the edges, where it no longer matches. Pictures without an alpha channel are
        // not keyed at all.
        FBmpAbout.Transparent = Scaled.hasAlphaChannel() && KeyTransparentPixels(Scaled);
        FBmpAbout.TransparentColor = LogoKeyColor;
        FBmpAbout.Assign(Scaled, Ratio);
    }
    ImageAbout->Invalidate();
}

void TfAbout::RWAbout(bool Save)
{
    RWFormPos(*MainIni, this, Save);
    // Reading can change the table's layout, so the table is rebuilt afterwards; saving leaves it
    // as it is.
    DViewAbout->Serialize(*MainIni, Save);
    if (!Save)
        RefreshTable();
}

void TfAbout::showEvent(QShowEvent* Event)
{
    TDForm::showEvent(Event);
    // Starts the one-second count anew, so the first refresh comes a second after showing. The
    // direct call below prepares the first frame without waiting for the timer.
    FLastSysInfoRefresh = PerformanceCounter();
    Timer1->SetEnabled(true);
    DTimer1Timer();
}

void TfAbout::hideEvent(QHideEvent* Event)
{
    // A hidden window costs no frames; showEvent starts the timer again.
    Timer1->SetEnabled(false);
    TDForm::hideEvent(Event);
}

void TfAbout::resizeEvent(QResizeEvent* Event)
{
    TDForm::resizeEvent(Event);
    FormResize();
}

void TfAbout::LanguageChanged()
{
    // New captions have new widths, so the buttons are fitted before they are placed.
    FitButtons();
    FormResize();
}

void TfAbout::FitButtons()
{
    // Buttons grow with their captions but never fall below the designed width; the height is
    // fixed.
    for (TDButton* Button : {ButtonOk, ButtonSysInfo})
        Button->resize(std::max(ButtonSize.width(), Button->sizeHint().width()), ButtonSize.height());
    for (TDButton* Button : {ButtonVersionInfo, ButtonStatistics})
        Button->resize(std::max(ViewButtonSize.width(), Button->sizeHint().width()), ViewButtonSize.height());
    // The two switches 7 pixels apart, as designed.
    ButtonStatistics->move(ButtonVersionInfo->geometry().right() + 8, ButtonStatistics->y());
    // The bottom row needs both its buttons with margins: at the designed widths 88 + 1 + 8 + 81 +
    // 8 = 186, so the minimum of 344 decides until translated captions get much longer.
    const int Needed = std::max({MinimumSize.width(),
                                 ButtonSysInfo->geometry().right() + 1 + Margin + ButtonOk->width() + Margin,
                                 ButtonStatistics->geometry().right() + 1 + Margin});
    setMinimumWidth(Needed);
    // Wide enough at first for the table's texts, as far as the screen lets
    // it; narrower only when the user makes it so.
    const QFontMetrics Metrics(DViewAbout->font());
    int Names = 0, Values = 0;
    for (int Row = 0; Row < int(FUsedValues.size()); ++Row) {
        Names = std::max(Names, Metrics.horizontalAdvance(DViewAboutGetData(Row, 0)));
        Values = std::max(Values, Metrics.horizontalAdvance(DViewAboutGetData(Row, 1)));
    }
    const int TableWidth = Names + Values + 2 * CellPadding + ScrollBarAllowance;
    // The screen's width is the upper bound. The window is only ever widened here, so a larger
    // size is kept.
    const int Wanted = std::min(std::max(Needed, 2 * Margin + TableWidth), screen()->availableGeometry().width());
    if (width() < Wanted)
        resize(Wanted, height());
}

void TfAbout::FormResize()
{
    // Places everything from the bottom up: the button row, the table above it, the two switches
    // on top of the table, and the picture in what remains.
    const int W = width(), H = height();
    const int ButtonsTop = H - Margin - ButtonSize.height();
    ButtonOk->move(W - Margin - ButtonOk->width(), ButtonsTop);
    ButtonSysInfo->move(ButtonSysInfo->x(), ButtonsTop);
    ButtonMemoryStatus->move(ButtonMemoryStatus->x(), ButtonsTop);
    // High enough for the longer of the two tables, so that switching never
    // moves the picture.
    const int Rows = std::max<int>(int(FUsedValues.size()), StatisticsRowCount);
    // The ideal height belongs to the rows shown now, so the difference to the longer table is
    // added. With 7 rows shown and 10 in the other table, that is 3 more row heights.
    const int ViewHeight = DViewAbout->IdealHeight() + (Rows - DViewAbout->RowCount()) * DViewAbout->RowHeight();
    const int ViewTop = ButtonsTop - Margin - ViewHeight;
    DViewAbout->setGeometry(Margin, ViewTop, W - 2 * Margin, ViewHeight);
    const int ViewButtonsTop = ViewTop - ViewButtonSize.height();
    ButtonVersionInfo->move(ButtonVersionInfo->x(), ViewButtonsTop);
    ButtonStatistics->move(ButtonStatistics->x(), ViewButtonsTop);
    // In a very low window the remainder could be zero or negative; the picture keeps at least one
    // pixel of height.
    ImageAbout->setGeometry(Margin, Margin, W - 2 * Margin, std::max(ViewButtonsTop - 16 - Margin, 1));
    // The column widths derive from the table's width, which has just been set.
    RefreshTable();
}

void TfAbout::RefreshTable()
{
    // Marks the view on show. Qt releases a button before it reports the click, so the chosen one
    // has to be pressed down again here.
    ButtonVersionInfo->setDown(FViewInfo == 0);
    ButtonStatistics->setDown(FViewInfo == 1);
    DViewAbout->setAccessibleName(
        TranslateText(FViewInfo == 0 ? QStringLiteral("Version Info") : QStringLiteral("Statistics")));
    // The old position and selection refer to rows of the view that may just have been left.
    DViewAbout->ScrollTo(0, 0);
    DViewAbout->DeselectAll();
    // Set before the names are measured, since the loop below runs over RowCount.
    DViewAbout->SetRowCount(FViewInfo == 0 ? int(FUsedValues.size()) : StatisticsRowCount);
    const int Width = DViewAbout->width();
    // The names whole, as far as half the table lets them.
    const QString NameHeader = TranslateText(QStringLiteral("Item Name"));
    const QFontMetrics Metrics(DViewAbout->font());
    int NamesWidth = std::max(Width / 3, Metrics.horizontalAdvance(NameHeader) + CellPadding);
    for (int Row = 0; Row < DViewAbout->RowCount(); ++Row)
        NamesWidth = std::max(NamesWidth, Metrics.horizontalAdvance(DViewAboutGetData(Row, 0)) + CellPadding);
    // In a table 320 wide the names get at least 106 and at most 160. With 160, the values get 320
    // - 160 - 24 = 136.
    NamesWidth = std::min(NamesWidth, Width / 2);
    DViewAbout->SetColumn(0, NameHeader, NamesWidth);
    DViewAbout->SetColumn(1, TranslateText(QStringLiteral("Value")), Width - NamesWidth - ScrollBarAllowance);
    DViewAbout->DataChanged();
}

QString TfAbout::DViewAboutGetData(int Row, int Column) const
{
    // In the version view a row past the list gives an empty cell.
    if (FViewInfo == 0)
        return Row < int(FUsedValues.size()) ? VersionInfoCell(FInfo, FUsedValues[size_t(Row)], Column) : QString();
    return StatisticsCell(Row, Column);
}

void TfAbout::ButtonXClick(int Tag)
{
    // Tag is 0 for the version information and 1 for the statistics; the cell callback and
    // RefreshTable both go by it.
    FViewInfo = Tag;
    RefreshTable();
}

void TfAbout::ImageAboutMouseDown(Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton) {
        // Dragging the picture moves the window. Only with the left button:
        // window managers end a move on the release of the left button.
        if (QWindow* Handle = windowHandle())
            Handle->startSystemMove();
        // Either button only switches the background pattern; the logo's fade goes on undisturbed.
        FAnimation.NextType();
    } else if (Button == Qt::RightButton) {
        FAnimation.PreviousType();
    }
}

void TfAbout::DTimer1Timer()
{
    // Runs once for each frame. The slower work inside the first condition is held to about once a
    // second by the counter.
    const int64_t Now = PerformanceCounter();
    if (Now - FLastSysInfoRefresh >= PerformanceFrequency) {
        FLastSysInfoRefresh = Now;
        // Gathering is skipped unless the system information window is there to show the result.
        if (FormVisible(SysInfoForm())) {
            GatherSysInfo(SysInfo);
            RefreshSysInfo(SysInfo);
        }
        // This run's time goes on.
        if (FViewInfo == 1)
            DViewAbout->Invalidate();
    }
    // The pointer is polled, so a spark appears at each tick while it rests over the picture, even
    // without a movement or click.
    const QPoint Mouse = ImageAbout->mapFromGlobal(QCursor::pos());
    if (ImageAbout->rect().contains(Mouse))
        FSparks.push_back({Mouse.x(), Mouse.y(), 160 + RandomInt(111), SpectrumColor(256 + RandomInt(256))});
    ImageAbout->Invalidate();
}

void TfAbout::ImageAboutFill()
{
    // The bitmap keeps the last frame and is never cleared here, so old logos and sparks fade away
    // under the new pattern instead of vanishing at once.
    TDBitmap& Picture = ImageAbout->Bitmap();
    if (Picture.Empty())
        return;
    const int W = Picture.Width(), H = Picture.Height();
    // The pattern and the logo's fade both follow this one clock, so they keep their pace when
    // frames are late.
    const int64_t Clock = Timer1->Clock;
    // 3/16 of the moving pattern over the previous frame.
    Picture.GenerateRGBEx(0, 0, W - 1, H - 1, int(Clock * 16 / PerformanceFrequency), TGenFunc(FAnimation.Typ),
                          BackgroundColors, ef03);
    // Called after the background is drawn: a new type shows from the next frame, while the new
    // strength already applies to the logo below.
    FAnimation.Step(Clock);
    // At strength 0 the logo is left out. It is centred: 128 pixels in a picture of 320 start at
    // (320 - 128) / 2 = 96.
    if (FAnimation.Effect > 0 && !FBmpAbout.Empty())
        Picture.Bmp((W - FBmpAbout.Width()) / 2, (H - FBmpAbout.Height()) / 2, FBmpAbout, 0, 0,
                    FBmpAbout.Width() - 1, FBmpAbout.Height() - 1, TEffect(FAnimation.Effect));
    DrawSparks(Picture);
    if (Timer1->TimerCount < TitleEvents)
        Picture.EmbossedText(QRect(16, 16, W - 32, H - 32), Qt::AlignCenter | Qt::TextWordWrap,
                             FInfo[piProductName], FTitleFont, clSilver);
    // Drawn last, so that neither sparks nor the logo cover the frames.
    DrawFrames(Picture);
}

void TfAbout::DrawSparks(TDBitmap& Picture)
{
    // The sparks move with each fill and not with the clock. Moving first also removes the spent
    // ones, so those drawn have some life left.
    MoveSparks(FSparks, Picture.Height());
    // A spark pales as it ages: its strength is a sixteenth of its life, so a life of 80 gives 5,
    // and it is capped at ef16.
    for (const TSpark& Spark : FSparks)
        Picture.Bar(Spark.X, Spark.Y, Spark.X + SparkSize - 1, Spark.Y + SparkSize - 1, Spark.Color,
                    TEffect(std::min(Spark.Life / 16, int(ef16))));
}

void TfAbout::DrawFrames(TDBitmap& Picture) const
{
    // Border takes inclusive corners, hence the 1 subtracted. The three nested frames have
    // strengths 12, 8 and 4.
    const int X2 = Picture.Width() - 1, Y2 = Picture.Height() - 1;
    // The outer frames are the stronger ones.
    for (int i = 0; i < 3; ++i)
        Picture.Border(i, i, X2 - i, Y2 - i, clWhite, clBlack, 1, TEffect(12 - 4 * i));
    // Shows keyboard focus on top of the normal frames, which it covers at the edge.
    if (ImageAbout->IsFocused())
        Picture.Border(0, 0, X2, Y2, clHighlight, clHighlight, 3, ef16);
}

// A modal call waits until the window is closed and frees it; a modeless one returns at once and
// leaves the window for reuse. Only the modeless window stays on top, so the flag is switched when
// a reused form has the wrong one.
void ShowAbout(QWidget* Owner, bool Modal)
{
    const QString LogoFile = AboutLogoFile();
    if (!fAbout)
        fAbout = new TfAbout(Owner);
    // Done at each call, also for a form that already exists, so a logo file changed in between is
    // picked up.
    fAbout->LoadFile(LogoFile);
    // Changing the flags hides a shown window: only when they change.
    if (fAbout->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == Modal)
        fAbout->setWindowFlag(Qt::WindowStaysOnTopHint, !Modal);
    if (Modal) {
        fAbout->ShowModal();
        // May be null if the form was destroyed while it ran, since fAbout follows its lifetime.
        TfAbout* Shown = fAbout;
        CloseAndFree(Shown);
        return;
    }
    // For a form already open, show changes nothing, and the next two calls bring it to the front.
    fAbout->show();
    fAbout->raise();
    fAbout->activateWindow();
}

// Null while no about window exists.
TfAbout* AboutForm() { return fAbout; }
