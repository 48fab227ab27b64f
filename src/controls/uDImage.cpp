/*
 * Shows a picture or self-drawn content zoomed and scrolled, with its own scroll bars, mouse,
 * wheel and key handling and an optional zoom menu. UpdateLayout turns the user area and
 * TargetZoom into the content size, the bars, the scroll limits and the thumb positions; hit
 * tests, scrolling and painting read these, so it has to run after a change of zoom, offset, area
 * or widget size. FillBitmap builds a frame in a fixed order: clamped offsets, PrepareCopy,
 * DrawPicture, the content hooks, then the bars on top. Scrolling input goes through ScrollTo, and
 * Serialize keeps the view in an ini file.
 */
#include "controls/uDImage.h"

#include "config/uDIniFile.h"
#include "lang/uDictionary.h"
#include "messages/uMsg.h"
#include "platform/uClock.h"
#include "values/uOutputFormat.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Shared by all images of the process. While a presenter is unset, its menu item changes nothing.
TZoomToPresenter ZoomToPresenter;
TGrateColorPresenter GrateColorPresenter;

// Performance counter ticks per millisecond; the repeat times and the frame rate interval are
// converted with it.
constexpr int64_t MsTicks = PerformanceFrequency / 1000;

// Qt asks the factories with the class name and then with those of the base classes, so a class
// derived from TDImage is still found here. Null leaves the object to the other factories.
QAccessibleInterface* DImageAccessible(const QString& ClassName, QObject* Object)
{
    if (ClassName == QLatin1StringView("TDImage") && Object && Object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::Graphic);
    return nullptr;
}

// Beyond the menu's limits only a fit or a stored setting drives the zoom; so
// far and no further, so that no length in pixels leaves an int.
constexpr double ZoomCeiling = MaxZoom * 256;
constexpr double ZoomFloor = MinZoom / 256;
// The longest zoomed length: offsets and sizes are added to it.
constexpr double MaxZoomedLength = 1 << 30;

// Zero, negative values and not-a-number become 1, the rest is clamped. PrepareCopy and SToL
// divide by the zoom, so a zero must not get through.
double UsableZoom(double Z)
{
    // Also not a number, which no comparison lets through.
    return Z > 0 ? std::clamp(Z, ZoomFloor, ZoomCeiling) : 1;
}

// The clamp comes before the rounding, so the result fits an int and still leaves room to add an
// offset or a view size.
int ZoomedLength(double Length)
{
    return int(std::lround(std::clamp(Length, -MaxZoomedLength, MaxZoomedLength)));
}

// Maps a destination pixel to its source pixel, rounding down within the rectangle. With 4 source
// pixels stretched to 8, pixel 5 gives 5 * 4 / 8 = 2. The product is taken in 64 bits since zoomed
// lengths reach 2^30; DSize must not be zero.
int SourceOf(int D, int DStart, int DSize, int SStart, int SSize)
{
    return SStart + int(int64_t(D - DStart) * SSize / DSize);
}

// The destination pixels a nearest-pixel stretch of the source rectangle
// onto the destination rectangle draws: those inside the destination bitmap
// whose source pixel lies inside the source bitmap.
QRect StretchedArea(const TDBitmap& Dest, int DX, int DY, int DW, int DH, const TDBitmap& Source, int SX, int SY,
                    int SW, int SH)
{
    if (Dest.Empty() || Source.Empty() || DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0)
        return {};
    // Trims one axis to the half-open range D1 to D2. A source starting at -2 with 10 pixels,
    // drawn 1:1 at 0 from a bitmap 5 wide, gives 2 to 7: pixels 0 and 1 would read before the
    // bitmap, 7 and later behind it.
    const auto Span = [](int DStart, int DSize, int DLimit, int SStart, int SSize, int SLimit) {
        int D1 = std::max(0, DStart), D2 = std::min(DLimit, DStart + DSize);
        while (D1 < D2 && SourceOf(D1, DStart, DSize, SStart, SSize) < 0)
            ++D1;
        while (D2 > D1 && SourceOf(D2 - 1, DStart, DSize, SStart, SSize) >= SLimit)
            --D2;
        return std::pair(D1, D2);
    };
    const auto [X1, X2] = Span(DX, DW, Dest.Width(), SX, SW, Source.Width());
    const auto [Y1, Y2] = Span(DY, DH, Dest.Height(), SY, SH, Source.Height());
    if (X1 >= X2 || Y1 >= Y2)
        return {};
    // QRect's corners are inclusive, the spans' ends exclusive, hence the -1.
    return QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1));
}

// Nearest-pixel stretch of the source rectangle onto the destination
// rectangle, clipped to both bitmaps, at the device pixels of both; returns
// the logical pixels drawn.
QRect StretchBitmap(TDBitmap& Dest, int DX, int DY, int DW, int DH, const TDBitmap& Source, int SX, int SY, int SW,
                    int SH)
{
    // Clipping is done in logical pixels, so that the returned area can be used directly for the
    // bands that DrawPicture fills around it.
    const QRect Area = StretchedArea(Dest, DX, DY, DW, DH, Source, SX, SY, SW, SH);
    if (Area.isEmpty())
        return Area;
    // Rectangles in device pixels: Start, Size, and the drawn span.
    const auto Span = [](const TDBitmap& Bitmap, int Start, int Size) {
        // The size is the difference of two converted edges, not a converted size: neighbouring
        // rectangles then share their edge at fractional ratios, with no gap or overlap.
        const int First = Bitmap.ToDevice(Start);
        return std::pair(First, Bitmap.ToDevice(Start + Size) - First);
    };
    const auto [DXd, DWd] = Span(Dest, DX, DW);
    const auto [DYd, DHd] = Span(Dest, DY, DH);
    const auto [SXd, SWd] = Span(Source, SX, SW);
    const auto [SYd, SHd] = Span(Source, SY, SH);
    const int X1 = Dest.ToDevice(Area.left()), X2 = std::min(Dest.ToDevice(Area.right() + 1), Dest.DeviceWidth());
    const int Y1 = Dest.ToDevice(Area.top()), Y2 = std::min(Dest.ToDevice(Area.bottom() + 1), Dest.DeviceHeight());
    if (X1 >= X2 || Y1 >= Y2 || DWd <= 0 || DHd <= 0 || SWd <= 0 || SHd <= 0)
        return Area;
    // A device pixel at a logical edge may round beyond the source's pixels.
    const auto SourceAt = [](int D, int DStart, int DSize, int SStart, int SSize, int SLimit) {
        return std::clamp(SourceOf(D, DStart, DSize, SStart, SSize), 0, SLimit - 1);
    };
    // The source column of each drawn column is the same in all rows, so the division is done once
    // per column and not once per pixel.
    std::vector<int> Columns(size_t(X2 - X1));
    for (int X = X1; X < X2; ++X)
        Columns[size_t(X - X1)] = SourceAt(X, DXd, DWd, SXd, SWd, Source.DeviceWidth());
    // Equal sizes give steps of one source pixel, and the second test rules out columns that
    // SourceAt clamped together. Then a row can be copied as one block.
    const bool OneToOne = DWd == SWd && Columns.back() - Columns.front() == X2 - X1 - 1;
    const size_t RowBytes = size_t(X2 - X1) * 4;
    // SourceAt returns no negative row, so -1 makes the first pass read from the source.
    int PreviousY = -1;
    const uint32_t* PreviousRow = nullptr;
    for (int Y = Y1; Y < Y2; ++Y) {
        const int SYRow = SourceAt(Y, DYd, DHd, SYd, SHd, Source.DeviceHeight());
        uint32_t* Row = reinterpret_cast<uint32_t*>(Dest.Data() + int64_t(Y) * Dest.ByteX()) + X1;
        // When enlarging, several destination rows come from one source row: at zoom 4 one row is
        // built and the next three are copied from it.
        if (SYRow == PreviousY) {
            std::memcpy(Row, PreviousRow, RowBytes);
            continue;
        }
        const auto* SourceRow = reinterpret_cast<const uint32_t*>(Source.Data() + int64_t(SYRow) * Source.ByteX());
        if (OneToOne)
            std::memcpy(Row, SourceRow + Columns[0], RowBytes);
        else
            for (size_t i = 0; i < Columns.size(); ++i)
                Row[i] = SourceRow[Columns[i]];
        PreviousY = SYRow;
        PreviousRow = Row;
    }
    return Area;
}

// Both tests rest on the order of the enumerators: the horizontal parts must stay together from
// mwScrollH to mwScrollHU2, and whatever is declared after mwScrollH counts as a bar part.
bool IsHorizontalPart(TMouseAction Part) { return Part >= mwScrollH && Part <= mwScrollHU2; }
bool IsScrollBarPart(TMouseAction Part) { return Part >= mwScrollH; }

} // namespace

void SetZoomToPresenter(TZoomToPresenter Presenter) { ZoomToPresenter = std::move(Presenter); }
void SetGrateColorPresenter(TGrateColorPresenter Presenter) { GrateColorPresenter = std::move(Presenter); }

TDImage::TDImage(QWidget* Parent) : TDWinControl(Parent)
{
    static std::once_flag AccessibleFactory;
    // The factory is installed for the whole process, so one call serves all instances.
    std::call_once(AccessibleFactory, [] { QAccessible::installFactory(DImageAccessible); });
    ScrollBarHHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    ScrollBarVWidth = ScrollBarHHeight;
    SetColor(clAppWorkSpace);
    // Keys reach the widget only with the focus, which it takes by click, Tab and wheel.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and hot tracking, the cursor and
    // UserMouse would stand still.
    setMouseTracking(true);
    // The timer belongs to the widget as its child. It stays off until an arrow or a track is
    // pressed.
    FRepeatTimer = new TDTimer(this);
    FRepeatTimer->SetEnabled(false);
    // Checked every millisecond so each step falls on its own due time.
    FRepeatTimer->SetInterval(1);
    FRepeatTimer->SetOnTimer([this](TDTimer*) { RepeatTimer(); });
}

// The user's bitmap belongs to the caller and is only forgotten; the scaled copy is the widget's
// own.
TDImage::~TDImage()
{
    FUserBitmap = nullptr;
    delete BmpSourceS;
}

void TDImage::paintEvent(QPaintEvent* Event)
{
    TDWinControl::paintEvent(Event);
    if (OnPaint)
        OnPaint(this);
}

void TDImage::resizeEvent(QResizeEvent* Event)
{
    TDWinControl::resizeEvent(Event);
    UpdateLayout();
}

// --- Layout and offsets ----------------------------------------------------

void TDImage::UpdateLayout()
{
    // QRect's right and bottom are the last pixels inside, so an area from 0 to 99 is 100 wide.
    UserWidth2 = FUserArea.right() - FUserArea.left() + 1;
    UserHeight2 = FUserArea.bottom() - FUserArea.top() + 1;
    const QSize Content = ZoomedContentSize();
    UserWidth = Content.width();
    UserHeight = Content.height();
    const int W = width(), H = height();
    const int VW = ScrollBarVWidth, HH = ScrollBarHHeight;
    // 1 means the content is too wide in any case, 2 that it is too wide only if a vertical bar
    // takes its share, 0 that it fits. With a view of 100, a bar of 16 and content of 90, the
    // result is 2 and the height decides.
    HType = W < UserWidth ? 1 : W - VW < UserWidth ? 2 : 0;
    // Too high in any case: the vertical bar is needed, and its width turns an undecided
    // horizontal bar into a needed one.
    if (H < UserHeight) {
        VType = 1;
        if (HType == 2)
            HType = 1;
    } else if (H - HH < UserHeight) {
        // The height fits only without a horizontal bar. If that bar is not needed, or needed only
        // because of a vertical one, both can be left out; if it is needed for the width, the
        // vertical bar follows.
        if (HType == 0)
            VType = 0;
        else if (HType == 2)
            HType = VType = 0;
        else
            VType = 1;
    } else {
        VType = 0;
        if (HType == 2)
            HType = 0;
    }
    // From here on HType and VType are 0 or 1 and can be multiplied with the bar sizes.
    FNowMaxWidth = W - VType * VW;
    FNowMaxHeight = H - HType * HH;
    // Negative when the content is smaller than the view, so tests for something to scroll compare
    // with > 0 and OffsetRange limits at 0.
    MaxOfsX = UserWidth - FNowMaxWidth;
    MaxOfsY = UserHeight - FNowMaxHeight;

    // The bars and their thumbs, so that hit tests see the current offsets.
    ScrollBarHWidth = UserWidth > 0 && HType == 1 && 2 * HH < FNowMaxWidth ? FNowMaxWidth : 0;
    // A bar of width 0 is not shown. When it is shown, UserWidth exceeds FNowMaxWidth, so the
    // division below is not by zero.
    if (ScrollBarHWidth) {
        // T is the track between the arrows, L the thumb, at least half a bar thick. For a view of
        // 200, arrows of 16 and content of 400: T = 168, L = 84. At the largest offset, 200, the
        // thumb runs from 100 to 183, right up to the arrow at 184.
        const int T = FNowMaxWidth - 2 * VW;
        const int L = std::max(int(int64_t(FNowMaxWidth) * T / UserWidth), HH / 2);
        SliderHX1 = VW + int(std::lround(double(T - L) * FOfsX / (UserWidth - FNowMaxWidth)));
        SliderHX2 = SliderHX1 + L - 1;
    }
    ScrollBarVHeight = UserHeight > 0 && VType == 1 && 2 * VW < FNowMaxHeight ? FNowMaxHeight : 0;
    if (ScrollBarVHeight) {
        const int T = FNowMaxHeight - 2 * HH;
        const int L = std::max(int(int64_t(FNowMaxHeight) * T / UserHeight), VW / 2);
        SliderVY1 = HH + int(int64_t(T - L) * FOfsY / (UserHeight - FNowMaxHeight));
        SliderVY2 = SliderVY1 + L - 1;
    }
}

QSize TDImage::ZoomedContentSize() const
{
    return {ZoomedLength(UserWidth2 * TargetZoom), ZoomedLength(UserHeight2 * TargetZoom)};
}

// The inner max keeps the upper limit at 0 for content smaller than the view; clamp requires its
// limits in order. UserWidth and FNowMaxWidth must be current, so UpdateLayout comes first after a
// zoom.
void TDImage::OffsetRange(int& NOfsX, int& NOfsY) const
{
    NOfsX = std::clamp(NOfsX, 0, std::max(0, UserWidth - FNowMaxWidth));
    NOfsY = std::clamp(NOfsY, 0, std::max(0, UserHeight - FNowMaxHeight));
}

// The common way for scrolling: callers may pass positions beyond the ends. An unchanged offset
// costs no repaint. The layout is renewed at once because RepeatStep tests the thumb's new place
// right after the step.
void TDImage::ScrollTo(int NOfsX, int NOfsY)
{
    OffsetRange(NOfsX, NOfsY);
    if (NOfsX == FOfsX && NOfsY == FOfsY)
        return;
    FOfsX = NOfsX;
    FOfsY = NOfsY;
    UpdateLayout();
    Invalidate();
}

// Scrolls by the least distance that brings Rect, given in zoomed content pixels, into view.
void TDImage::OffsetOnRect(const QRect& Rect)
{
    // The distance along one axis, 0 when the span is in view or covers it.
    const auto Move = [](int Start, int End, int Offset, int Visible) {
        const bool Inside = Start >= Offset && End < Offset + Visible;
        const bool Covers = Start <= Offset && End >= Offset + Visible - 1;
        if (Inside || Covers)
            return 0;
        // Of the two ways to align the span, the shorter wins. With offset 50, 100 visible pixels
        // and a span from 160 to 180, aligning the start takes 110 and the end 31, so the view
        // moves by 31 and shows 81 to 180.
        const int ToStart = Start - Offset;
        const int ToEnd = End - Offset - Visible + 1;
        return std::abs(ToStart) < std::abs(ToEnd) ? ToStart : ToEnd;
    };
    ScrollTo(FOfsX + Move(Rect.left(), Rect.right(), FOfsX, FNowMaxWidth),
             FOfsY + Move(Rect.top(), Rect.bottom(), FOfsY, FNowMaxHeight));
}

// Negative N goes up or left, positive down or right. A page is the visible area without the bars.
void TDImage::ScrollPageY(int N) { ScrollTo(FOfsX, FOfsY + N * FNowMaxHeight); }
void TDImage::ScrollPageX(int N) { ScrollTo(FOfsX + N * FNowMaxWidth, FOfsY); }
void TDImage::ScrollLineY(int N) { ScrollTo(FOfsX, FOfsY + N * LineStep); }
void TDImage::ScrollLineX(int N) { ScrollTo(FOfsX + N * LineStep, FOfsY); }
void TDImage::CursorDownUp(int N) { ScrollLineY(N); }
void TDImage::ScrollHome() { ScrollTo(FOfsX, 0); }
// MaxOfsY is negative for content that fits; ScrollTo turns that into 0.
void TDImage::ScrollEnd() { ScrollTo(FOfsX, MaxOfsY); }

// --- Zoom -------------------------------------------------------------------

void TDImage::SetZoom(double Value)
{
    // Unlike ChangeZoom, this keeps the offsets as they are and does not call OnZoomChange.
    // Serialize relies on that: the stored offsets are read after the zoom.
    Value = UsableZoom(Value);
    if (Value == TargetZoom)
        return;
    TargetZoom = ActualZoom = Value;
    UpdateLayout();
    Invalidate();
    UpdateZoomMenu();
}

// Changes the zoom around the centre of the view and reports it to OnZoomChange. It requests no
// repaint, since ApplyDisplayMode also calls it during a fill; input handlers add Invalidate
// themselves.
void TDImage::ChangeZoom(double Z)
{
    Z = UsableZoom(Z);
    // The old zoom is a divisor below.
    if (TargetZoom == 0)
        TargetZoom = 1;
    if (Z == TargetZoom)
        return;
    // The content point at the view's centre stays there. For a view of 200 at offset 100, going
    // from zoom 1 to 2 gives 2 * (100 + 100) / 1 - 100 = 300.
    FOfsX = ZoomedLength(Z * (FOfsX + FNowMaxWidth / 2.0) / TargetZoom - FNowMaxWidth / 2.0);
    FOfsY = ZoomedLength(Z * (FOfsY + FNowMaxHeight / 2.0) / TargetZoom - FNowMaxHeight / 2.0);
    TargetZoom = ActualZoom = Z;
    // The first pass gives the content size that OffsetRange limits against; the second places the
    // thumbs by the limited offsets.
    UpdateLayout();
    OffsetRange(FOfsX, FOfsY);
    UpdateLayout();
    UpdateZoomMenu();
    if (OnZoomChange)
        OnZoomChange(this);
}

// The smaller of the two ratios lets both sides fit. An empty user area is left alone, as its size
// is the divisor.
void TDImage::FitImage()
{
    if (UserWidth2 <= 0 || UserHeight2 <= 0)
        return;
    ChangeZoom(std::min(double(height()) / UserHeight2, double(width()) / UserWidth2));
    Invalidate();
}

// Runs in each fill too, so a fit follows the widget's size. ChangeZoom returns early for an
// unchanged zoom, which makes the repeated calls cheap.
void TDImage::ApplyDisplayMode()
{
    switch (FDisplayMode) {
    case TDisplayModes::dmFitImage:
        if (UserWidth2 > 0 && UserHeight2 > 0)
            ChangeZoom(std::min(double(height()) / UserHeight2, double(width()) / UserWidth2));
        break;
    // Fits to the area beside the vertical bar, while dmFitImage takes the whole widget.
    case TDisplayModes::dmFitWidth:
        if (UserWidth2 > 0)
            ChangeZoom(double(FNowMaxWidth) / UserWidth2);
        break;
    case TDisplayModes::dmFitHeight:
        if (UserHeight2 > 0)
            ChangeZoom(double(FNowMaxHeight) / UserHeight2);
        break;
    case TDisplayModes::dmCustom: break;
    }
}

void TDImage::SetDisplayMode(TDisplayMode Value)
{
    if (FDisplayMode == Value)
        return;
    FDisplayMode = Value;
    ApplyDisplayMode();
    UpdateZoomMenu();
    Invalidate();
}

// From user coordinates to widget pixels: with the area at 0, zoom 2 and offset 30, X = 50 lands
// at 50 * 2 - 30 = 70.
int TDImage::GetPosX(double X) const
{
    return int(std::lround((X - FUserArea.left()) * ActualZoom - FOfsX)) + CenterOffset.x();
}

int TDImage::GetPosY(double Y) const
{
    return int(std::lround((Y - FUserArea.top()) * ActualZoom - FOfsY)) + CenterOffset.y();
}

QPointF TDImage::GetFloPoint(double X, double Y) const
{
    return {(X - FUserArea.left()) * ActualZoom - FOfsX + CenterOffset.x(),
            (Y - FUserArea.top()) * ActualZoom - FOfsY + CenterOffset.y()};
}

// The way back from widget pixels, (70 + 30) / 2 = 50 in the same example. It leaves out
// CenterOffset, which PrepareCopy sets to zero.
QPointF TDImage::SToL(QPoint P) const
{
    return {(P.x() + FOfsX) / ActualZoom + FUserArea.left(), (P.y() + FOfsY) / ActualZoom + FUserArea.top()};
}

// --- Properties -----------------------------------------------------------

void TDImage::SetUserArea(const QRect& R)
{
    // Renews the layout but requests no repaint.
    if (R == FUserArea)
        return;
    FUserArea = R;
    UpdateLayout();
}

// Keeps the pointer without taking ownership, so the bitmap must outlive its use here. Setting the
// same pointer again does nothing: after drawing into the bitmap, call UserBitmapChanged.
void TDImage::SetUserBitmap(TDBitmap* B)
{
    if (B == FUserBitmap)
        return;
    FUserBitmap = B;
    UserBitmapChanged();
}

void TDImage::UserBitmapChanged()
{
    // The scaled copy is otherwise renewed only for a new size or ratio, so new pixels need it
    // dropped. BmpS may point to that copy and has to go with it; the next PrepareCopy sets it
    // again.
    delete BmpSourceS;
    BmpSourceS = nullptr;
    BmpS = nullptr;
    Invalidate();
}

void TDImage::SetHotTrack(bool Value)
{
    if (FHotTrack == Value)
        return;
    FHotTrack = Value;
    Invalidate();
}

void TDImage::SetAreaCursor(const QCursor& Value)
{
    // Two bitmap cursors have the same shape but may have different pictures, so they are not
    // taken as equal.
    if (FAreaCursor.shape() == Value.shape() && Value.shape() != Qt::BitmapCursor)
        return;
    FAreaCursor = Value;
    UpdateCursor();
}

// --- Filling ----------------------------------------------------------------

void TDImage::PrepareCopy()
{
    // F and E are the view's top-left corner in zoomed picture pixels. At zoom 4 and offset 10, F
    // / Z = 2.5: source pixel 2 is the first one, and DX = -2 pushes its hidden half out of view.
    const double Z = TargetZoom;
    const double F = std::floor(FUserArea.left() * Z) + FOfsX;
    const double E = std::floor(FUserArea.top() * Z) + FOfsY;
    DX = DY = 0;
    if (Z > 1) {
        // The part of the first source pixel scrolled out of view.
        DX = -int(std::lround(Z * (F / Z - std::floor(F / Z))));
        DY = -int(std::lround(Z * (E / Z - std::floor(E / Z))));
    }
    // Rounded up, so that a partly visible last pixel is included. In the example with a width of
    // 100: SW = ceil(102 / 4) = 26 and DW = 104, which from -2 reaches past the right edge.
    SW = int(std::ceil((width() - DX) / Z));
    SH = int(std::ceil((height() - DY) / Z));
    DW = int(std::lround(Z * SW));
    DH = int(std::lround(Z * SH));
    // Above 1 the start is in source pixels; at 1 and below it is in zoomed pixels, which are
    // those of the scaled copy.
    SX = Z > 1 ? int(F / Z) : int(F);
    SY = Z > 1 ? int(E / Z) : int(E);
    const int ScaledWidth = ZoomedLength(FUserBitmap->Width() * Z);
    const int ScaledHeight = ZoomedLength(FUserBitmap->Height() * Z);
    // When nothing shrinks, the user's bitmap is stretched directly, and a copy from an earlier,
    // smaller zoom is freed.
    if (ScaledWidth >= FUserBitmap->Width() && ScaledHeight >= FUserBitmap->Height()) {
        delete BmpSourceS;
        BmpSourceS = nullptr;
    } else {
        // Scaled at the view's device pixels, so that none are lost below 1.
        const qreal Ratio = devicePixelRatio();
        // The copy holds the whole picture, so scrolling reuses it and only a new size or device
        // ratio builds it again.
        if (!BmpSourceS || BmpSourceS->Width() != ScaledWidth || BmpSourceS->Height() != ScaledHeight
            || BmpSourceS->Ratio() != Ratio) {
            if (!BmpSourceS)
                BmpSourceS = new TDBitmap;
            BmpSourceS->SetSize(ScaledWidth, ScaledHeight, clNone, Ratio);
            BmpSourceS->Bar(clAppWorkSpace, ef16);
            StretchBitmap(*BmpSourceS, 0, 0, ScaledWidth, ScaledHeight, *FUserBitmap, 0, 0, FUserBitmap->Width(),
                          FUserBitmap->Height());
        }
        // The copy already has the zoomed size, so it is drawn 1:1 from here.
        SW = DW;
        SH = DH;
    }
    UserWidth = ZoomedLength(UserWidth2 * Z);
    UserHeight = ZoomedLength(UserHeight2 * Z);
    BmpS = BmpSourceS ? BmpSourceS : FUserBitmap;
    CenterOffset = {0, 0};
}

void TDImage::DrawPicture()
{
    // BmpS must be set by PrepareCopy. Drawn is the part that received picture pixels, in logical
    // pixels.
    const QRect Drawn = StretchBitmap(FBitmap, DX, DY, DW, DH, *BmpS, SX, SY, SW, SH);
    // The workspace colour only where no picture pixel fell, so no pixel is
    // written twice; Bar would swap the corners of an empty band.
    const auto Band = [this](int X1, int Y1, int X2, int Y2) {
        if (X1 <= X2 && Y1 <= Y2)
            FBitmap.Bar(X1, Y1, X2, Y2, clAppWorkSpace, ef16);
    };
    const int X1 = DX, Y1 = DY, X2 = DW - 1, Y2 = DH - 1;
    if (Drawn.isEmpty()) {
        Band(X1, Y1, X2, Y2);
    } else {
        // The bands above and below take the full width, those at the sides only the height of the
        // picture, so the corners are filled once.
        Band(X1, Y1, X2, Drawn.top() - 1);
        Band(X1, Drawn.bottom() + 1, X2, Y2);
        Band(X1, Drawn.top(), Drawn.left() - 1, Drawn.bottom());
        Band(Drawn.right() + 1, Drawn.top(), X2, Drawn.bottom());
    }
    // Below zoom 3 no lines are drawn.
    if (Grate && ActualZoom >= 3)
        DrawGrate();
}

void TDImage::DrawGrate()
{
    // One pass per axis: the step between lines, the offset and the extent.
    const auto Lines = [](double Step, int Offset, int Extent, const auto& Draw) {
        // The rounded step is the divisor of the remainder below, hence the test for zero.
        const int Whole = int(std::lround(Step));
        if (Whole <= 0)
            return;
        // C++ keeps the sign of the remainder: step 4 and offset 10 give -6 % 4 = -2, the same
        // start as the DX of the first source pixel, then 2, 6 and so on. The exact step is added,
        // so rounding errors do not pile up along the view.
        for (double X = (Whole - Offset) % Whole; X < Extent; X += Step)
            Draw(int(std::lround(X)));
    };
    Lines(double(DW) / SW, FOfsX, UserWidth,
          [&](int X) { FBitmap.HairLine(X, 0, X, UserHeight - 1, GrateColor, ef12); });
    Lines(double(DH) / SH, FOfsY, UserHeight,
          [&](int Y) { FBitmap.HairLine(0, Y, UserWidth - 1, Y, GrateColor, ef12); });
}

void TDImage::FillBitmap()
{
    // The zoom, the area or loaded settings may have left the offsets out of range; PrepareCopy
    // computes its source start from them.
    OffsetRange(FOfsX, FOfsY);
    TDWinControl::FillBitmap();
    if (FEnableZoom) {
        // Nothing of the previous frame's rectangles remains when there is no bitmap.
        SX = SY = SW = SH = DX = DY = DW = DH = 0;
        if (FUserBitmap)
            PrepareCopy();
    }
    ApplyDisplayMode();
    if (FUserBitmap && BmpS)
        DrawPicture();
    FillContent();
    // An exception of the handler is logged and ends here, so the bars and the rest of the frame
    // are still drawn.
    if (OnFill) {
        try {
            OnFill(this);
        } catch (const Exception& E) {
            LogException(E, this);
        }
    }
    // The handler and FillContent may have changed the area or the offsets, so the layout is
    // renewed before the bars, which are drawn last to lie over the content.
    UpdateLayout();
    PaintScrollBars();
    if (FDrawFPS)
        DrawFrameRate();
}

void TDImage::PaintScrollBars()
{
    // Hot is set only with hot tracking on and the mouse over the widget; the thumb positions come
    // from the last UpdateLayout.
    DrawScrollBars(FBitmap, {.Horizontal = ScrollBarHWidth != 0,
                             .Vertical = ScrollBarVHeight != 0,
                             .AreaWidth = FNowMaxWidth,
                             .AreaHeight = FNowMaxHeight,
                             .VerticalWidth = ScrollBarVWidth,
                             .HorizontalHeight = ScrollBarHHeight,
                             .ThumbLeft = SliderHX1,
                             .ThumbRight = SliderHX2,
                             .ThumbTop = SliderVY1,
                             .ThumbBottom = SliderVY2,
                             .Hot = FHotTrack && MouseOn ? MouseWhere : mwNone,
                             .Pressed = MouseAction,
                             .ButtonDown = MouseL});
}

void TDImage::DrawFrameRate()
{
    ++FIntervalFillCount;
    const int64_t Now = PerformanceCounter() / MsTicks;
    // Zero marks that no interval has begun: the first fill only starts the clock.
    if (FIntervalStartTime == 0) {
        FIntervalStartTime = Now;
    } else if (Now - FIntervalStartTime >= 1000) {
        // In thousandths of a frame per second: 50 fills in 1000 ms give 50000. Dividing by the
        // time really elapsed evens out intervals longer than a second.
        FFPS = uint32_t(std::lround(FIntervalFillCount * 1000000.0 / double(Now - FIntervalStartTime)));
        FIntervalFillCount = 0;
        FIntervalStartTime = Now;
    }
    // Nothing is shown until the first interval is complete.
    if (FFPS == 0)
        return;
    QImage Image = BitmapImage(FBitmap);
    QPainter Painter(&Image);
    QFont Font = font();
    // A quarter of the smaller side, kept between 8 and 11 pixels.
    Font.setPixelSize(std::clamp(std::min(width(), height()) / 4, 8, 11));
    Painter.setFont(Font);
    Painter.setPen(ToQColor(ColorToRGB(clWindowText)));
    Painter.drawText(QRect(2, 2, width() - 4, height() - 4), Qt::AlignLeft | Qt::AlignTop,
                     NumberToText(int64_t(FFPS), 3));
}

// --- Mouse ----------------------------------------------------------------

TMouseAction TDImage::HitTest(int X, int Y) const
{
    const int W = FBitmap.Width(), H = FBitmap.Height();
    // A point outside counts as the content area, so a drag that leaves the widget hits no bar.
    if (X < 0 || Y < 0 || X >= W || Y >= H)
        return mwScroll;
    const int VW = ScrollBarVWidth, HH = ScrollBarHHeight;
    TMouseAction Result = mwScroll;
    // The tests run from the top arrow down, each taking what the ones before left. With both bars
    // shown, the corner where they meet lies beyond the end of both and stays mwScroll.
    if (ScrollBarVHeight && X >= W - VW) {
        if (Y < HH)
            Result = mwScrollVD;
        else if (Y < SliderVY1)
            Result = mwScrollVD2;
        else if (Y <= SliderVY2)
            Result = mwScrollV;
        else if (Y < ScrollBarVHeight - HH)
            Result = mwScrollVU2;
        else if (Y < ScrollBarVHeight)
            Result = mwScrollVU;
    }
    if (ScrollBarHWidth && Y >= H - HH) {
        if (X < VW)
            Result = mwScrollHD;
        else if (X < SliderHX1)
            Result = mwScrollHD2;
        else if (X <= SliderHX2)
            Result = mwScrollH;
        else if (X < ScrollBarHWidth - VW)
            Result = mwScrollHU2;
        else if (X < ScrollBarHWidth)
            Result = mwScrollHU;
    }
    return Result;
}

void TDImage::UpdateCursor()
{
    // Over the bars the arrow wins. The hand appears only when dragging is enabled and there is
    // something to scroll.
    if (IsScrollBarPart(MouseWhere))
        setCursor(Qt::ArrowCursor);
    else if ((FHandScroll || ShiftScrolls()) && (MaxOfsX > 0 || MaxOfsY > 0))
        setCursor(MouseL ? Qt::ClosedHandCursor : Qt::PointingHandCursor);
    else
        setCursor(FAreaCursor);
}

void TDImage::mousePressEvent(QMouseEvent* Event)
{
    const int X = Event->position().toPoint().x(), Y = Event->position().toPoint().y();
    FShiftState = Event->modifiers();
    setFocus(Qt::MouseFocusReason);
    MouseX = LMouseX = X;
    MouseY = LMouseY = Y;
    // A press starts the tolerance of mouseMoveEvent anew, so a slight tremble during a click does
    // not become a drag.
    SmallMovement = false;
    // The left button has its own path, which calls OnMouseDown and the base class itself, or
    // neither for an arrow or a track.
    if (Event->button() == Qt::LeftButton) {
        MouseLeftDown(X, Y, Event);
        return;
    }
    if (Event->button() == Qt::RightButton)
        MouseR = true;
    else if (Event->button() == Qt::MiddleButton)
        MouseM = true;
    if (OnMouseDown)
        OnMouseDown(this, Event->button(), FShiftState, X, Y);
    TDWinControl::mousePressEvent(Event);
}

void TDImage::MouseLeftDown(int X, int Y, QMouseEvent* Event)
{
    MouseL = true;
    const TMouseAction Part = HitTest(X, Y);
    const int VW = ScrollBarVWidth, HH = ScrollBarHHeight;
    const bool Shift = FShiftState.testFlag(Qt::ShiftModifier);
    // Shift on the track or thumb jumps to the place clicked. With a view of 200, arrows of 16 and
    // a largest offset of 200, X = 100 gives 84 * 200 / 168 = 100, the middle.
    if (Shift && (Part == mwScrollH || Part == mwScrollHD2 || Part == mwScrollHU2)) {
        ScrollTo(int(std::lround(double(X - VW) * MaxOfsX / (FNowMaxWidth - 2 * VW))), FOfsY);
    } else if (Shift && (Part == mwScrollV || Part == mwScrollVD2 || Part == mwScrollVU2)) {
        ScrollTo(FOfsX, int(std::lround(double(Y - HH) * MaxOfsY / (FNowMaxHeight - 2 * HH))));
    } else if (Part == mwScroll) {
        if ((MaxOfsX <= 0 && MaxOfsY <= 0) || !(FHandScroll || ShiftScrolls())) {
            MouseAction = mwNone;
        } else {
            MouseAction = mwScroll;
            // Mouse position plus offset is the content point held by the mouse; a move then needs
            // only MouseX - X. Pressed at 50 with offset 30 this is 80, and at 40 the offset
            // becomes 40.
            MouseX = X + FOfsX;
            MouseY = Y + FOfsY;
        }
    } else if (Part == mwScrollH || Part == mwScrollV) {
        MouseAction = Part;
        if (Part == mwScrollH) {
            // A thumb drag is computed from the position and offset at the press, not from the
            // last move, so rounding does not add up.
            MouseX = X;
            BOfsX = FOfsX;
        } else {
            MouseY = Y;
            BOfsY = FOfsY;
        }
        Invalidate();
    } else {
        // An arrow or a track: one step now, then the repeat.
        MouseAction = Part;
        // The repeat tests this point, not where the mouse goes later.
        FRepeatPos = {X, Y};
        // False after the first step means the thumb has already reached the mouse, so no repeat
        // is started.
        if (RepeatStep()) {
            FRepeatDue = PerformanceCounter() + FirstRepeatMs * MsTicks;
            FRepeatTimer->SetEnabled(true);
            Invalidate();
        } else {
            StopRepeat();
        }
        return;
    }
    UpdateLayout();
    UpdateCursor();
    if (OnMouseDown)
        OnMouseDown(this, Qt::LeftButton, FShiftState, X, Y);
    TDWinControl::mousePressEvent(Event);
}

// Makes one step for the pressed part and tells whether the pressed point still lies on it. An
// arrow stays in place and goes on until the release; a track ends once the thumb arrives under
// the point, so paging does not run past the mouse.
bool TDImage::RepeatStep()
{
    switch (MouseAction) {
    case mwScrollHD: ScrollLineX(-1); break;
    case mwScrollHU: ScrollLineX(1); break;
    case mwScrollHD2: ScrollPageX(-1); break;
    case mwScrollHU2: ScrollPageX(1); break;
    case mwScrollVD: ScrollLineY(-1); break;
    case mwScrollVU: ScrollLineY(1); break;
    case mwScrollVD2: ScrollPageY(-1); break;
    case mwScrollVU2: ScrollPageY(1); break;
    default: return false;
    }
    UpdateLayout();
    return HitTest(FRepeatPos.x(), FRepeatPos.y()) == MouseAction;
}

void TDImage::RepeatTimer()
{
    // Steps that fell behind are made at once.
    while (PerformanceCounter() >= FRepeatDue) {
        if (!RepeatStep()) {
            StopRepeat();
            return;
        }
        FRepeatDue += RepeatMs * MsTicks;
    }
}

// Clearing MouseAction lets mouseMoveEvent follow the parts again; the repaint removes the pressed
// look.
void TDImage::StopRepeat()
{
    FRepeatTimer->SetEnabled(false);
    MouseAction = mwNone;
    Invalidate();
}

void TDImage::mouseMoveEvent(QMouseEvent* Event)
{
    const int X = Event->position().toPoint().x(), Y = Event->position().toPoint().y();
    if (X == LMouseX && Y == LMouseY)
        return;
    // The last position is not updated below the limit, so slow movement adds up until it counts.
    // After that moves are followed pixel by pixel until the next press.
    if (!SmallMovement) {
        if (std::abs(X - LMouseX) < SmallMovementLimit && std::abs(Y - LMouseY) < SmallMovementLimit)
            return;
        SmallMovement = true;
    }
    // The part under the mouse is followed only while nothing is pressed; during a drag the
    // pressed part stays the current one.
    if (MouseAction == mwNone) {
        const TMouseAction Where = HitTest(X, Y);
        if (Where != MouseWhere && FHotTrack)
            Invalidate();
        MouseWhere = Where;
        if (!MouseL)
            UpdateCursor();
    }
    // While a thumb is dragged the mouse is on the bar, so the last content position is kept.
    if (FEnableZoom && MouseAction != mwScrollH && MouseAction != mwScrollV) {
        UserMouseFlo = SToL({X, Y});
        UserMouse = {int(UserMouseFlo.x()), int(UserMouseFlo.y())};
    }
    switch (MouseAction) {
    case mwScrollH:
        // Mouse pixels on the track stand for UserWidth / track pixels of content. With content of
        // 400 on a track of 168, 42 pixels scroll by 100, and the thumb moves the same 42, staying
        // under the mouse.
        ScrollTo(BOfsX + int(std::lround(double(X - MouseX) * UserWidth / (FNowMaxWidth - 2 * ScrollBarVWidth))),
                 FOfsY);
        break;
    case mwScrollV:
        ScrollTo(FOfsX,
                 BOfsY + int(std::lround(double(Y - MouseY) * UserHeight / (FNowMaxHeight - 2 * ScrollBarHHeight))));
        break;
    case mwScroll: ScrollTo(MouseX - X, MouseY - Y); break;
    default: break;
    }
    if (OnMouseMove)
        OnMouseMove(this, Qt::NoButton, Event->modifiers(), X, Y);
    LMouseX = X;
    LMouseY = Y;
}

void TDImage::mouseReleaseEvent(QMouseEvent* Event)
{
    const int X = Event->position().toPoint().x(), Y = Event->position().toPoint().y();
    if (Event->button() == Qt::RightButton)
        MouseR = false;
    else if (Event->button() == Qt::MiddleButton)
        MouseM = false;
    else if (Event->button() == Qt::LeftButton) {
        MouseL = false;
        // Dragging the content shows no pressed part, so it ends without a repaint; thumbs, arrows
        // and tracks need one.
        if (MouseAction == mwScroll)
            MouseAction = mwNone;
        else if (MouseAction != mwNone) {
            FRepeatTimer->SetEnabled(false);
            MouseAction = mwNone;
            Invalidate();
        }
    }
    // MouseWhere was not followed during a drag, so it is found again before the cursor is chosen.
    MouseWhere = HitTest(X, Y);
    FShiftState = Event->modifiers();
    UpdateCursor();
    if (OnMouseUp)
        OnMouseUp(this, Event->button(), FShiftState, X, Y);
    TDWinControl::mouseReleaseEvent(Event);
}

void TDImage::enterEvent(QEnterEvent* Event)
{
    MouseOn = true;
    if (OnMouseEnter)
        OnMouseEnter(this);
    TDWinControl::enterEvent(Event);
}

void TDImage::leaveEvent(QEvent* Event)
{
    MouseOn = false;
    // Without hot tracking no part looks different, so no repaint is needed.
    if (MouseWhere != mwNone && FHotTrack)
        Invalidate();
    MouseWhere = mwNone;
    if (OnMouseLeave)
        OnMouseLeave(this);
    TDWinControl::leaveEvent(Event);
}

void TDImage::wheelEvent(QWheelEvent* Event)
{
    // Accepted in all cases, so a surrounding scroll area does not scroll as well.
    Event->accept();
    // A purely horizontal wheel movement is used in place of the vertical one.
    const int Delta = Event->angleDelta().y() != 0 ? Event->angleDelta().y() : Event->angleDelta().x();
    const Qt::KeyboardModifiers Mods = Event->modifiers();
    if (Mods.testFlag(Qt::ControlModifier)) {
        if (FEnableZoom && !LockZoom) {
            // A fit mode would set its own zoom again at the next fill.
            FDisplayMode = TDisplayModes::dmCustom;
            // The wheel stops at the menu's limits; beyond them it only comes back.
            ChangeZoom(Delta > 0 ? std::min(TargetZoom * WheelZoomStep, std::max(TargetZoom, MaxZoom))
                                 : std::max(TargetZoom / WheelZoomStep, std::min(TargetZoom, MinZoom)));
            Invalidate();
        }
        return;
    }
    if (Mods.testFlag(Qt::AltModifier))
        return;
    const QPoint Pos = Event->position().toPoint();
    // Over the horizontal bar the wheel scrolls sideways.
    const bool Horizontal = IsHorizontalPart(HitTest(Pos.x(), Pos.y()));
    if (Mods.testFlag(Qt::ShiftModifier)) {
        // A wheel notch is 120, and turning away from the user is positive: 120 gives -1, one page
        // back.
        const int Pages = -Delta / 120;
        Horizontal ? ScrollPageX(Pages) : ScrollPageY(Pages);
        return;
    }
    // Multiplied before the division, so fine wheels count too: with 3 lines per notch, a delta of
    // 40 makes 3 * 40 / 120 = 1 step.
    const int Steps = QApplication::wheelScrollLines() * std::abs(Delta) / 120;
    const int Direction = Delta > 0 ? -1 : 1;
    for (int i = 0; i < Steps; ++i)
        Horizontal ? ScrollLineX(Direction) : ScrollLineY(Direction);
}

// --- Keys -------------------------------------------------------------------

void TDImage::keyPressEvent(QKeyEvent* Event)
{
    FShiftState = Event->modifiers();
    UpdateCursor();
    // Arrow and page keys of the number pad carry this flag and would otherwise fail the test for
    // no modifier.
    const Qt::KeyboardModifiers Mods = Event->modifiers() & ~Qt::KeypadModifier;
    if (Mods == Qt::ControlModifier && Event->key() == Qt::Key_C) {
        ToClipboard();
    } else if (Mods == Qt::NoModifier) {
        switch (Event->key()) {
        case Qt::Key_PageUp: ScrollPageY(-1); break;
        case Qt::Key_PageDown: ScrollPageY(1); break;
        case Qt::Key_End: ScrollEnd(); break;
        case Qt::Key_Home: ScrollHome(); break;
        case Qt::Key_Left: ScrollLineX(-1); break;
        case Qt::Key_Right: ScrollLineX(1); break;
        case Qt::Key_Up: ScrollLineY(-1); break;
        case Qt::Key_Down: ScrollLineY(1); break;
        default: break;
        }
    }
    // The handler gets the keys already used for scrolling or copying as well.
    if (OnKeyDown)
        OnKeyDown(this, Event->key(), Event->modifiers());
}

void TDImage::keyReleaseEvent(QKeyEvent* Event)
{
    FShiftState = Event->modifiers();
    UpdateCursor();
    if (OnKeyUp)
        OnKeyUp(this, Event->key(), Event->modifiers());
}

// --- Zoom menu, clipboard, settings -------------------------------------------

void TDImage::CreateZoom(QAction* Zoom1)
{
    // The menu is made once; later calls change nothing. Creating it also switches zooming on,
    // without which FillBitmap does not call PrepareCopy.
    if (FZoomMenu)
        return;
    FZoomMenu = std::make_unique<TZoomMenu>(this, Zoom1, [this](TZoomItem Item) { ZoomItemClicked(Item); });
    FEnableZoom = true;
    UpdateZoomMenu();
}

void TDImage::UpdateZoomMenu()
{
    // Zoom changes call this whether or not the image has a menu.
    if (!FZoomMenu)
        return;
    FZoomMenu->Update({.Zoom = TargetZoom,
                       .CanZoomIn = TargetZoom < MaxZoom,
                       .CanZoomOut = TargetZoom > MinZoom,
                       .FitImage = FDisplayMode == TDisplayModes::dmFitImage,
                       .FitWidth = FDisplayMode == TDisplayModes::dmFitWidth,
                       .FitHeight = FDisplayMode == TDisplayModes::dmFitHeight,
                       .Center = Center,
                       .Grate = Grate});
}

void TDImage::ZoomItemClicked(TZoomItem Item)
{
    switch (Item) {
    case ziZoomIn:
    case ziZoomOut:
        // Leaves the fit mode first, as the next fill would otherwise bring the fitted zoom back.
        FDisplayMode = TDisplayModes::dmCustom;
        ChangeZoom(Item == ziZoomIn ? TargetZoom * 2 : TargetZoom / 2);
        break;
    case ziHalf:
    case ziOne:
    case ziDouble:
        FDisplayMode = TDisplayModes::dmCustom;
        ChangeZoom(FixedZoom(Item));
        break;
    case ziFitImage: SetDisplayMode(TDisplayModes::dmFitImage); break;
    case ziFitWidth:
    case ziFitHeight:
        FDisplayMode = Item == ziFitWidth ? TDisplayModes::dmFitWidth : TDisplayModes::dmFitHeight;
        // Without a bitmap the mode is only noted; the next fill applies it.
        if (FUserBitmap)
            ApplyDisplayMode();
        break;
    case ziZoomTo:
        if (ZoomToPresenter) {
            // The number is in thousandths, so zoom 1.5 appears as 1500. The function passed along
            // shows a value in the image while the presenter is still at work.
            TZoomToRequest Request{TranslateText(QStringLiteral("Zoom To (×1000)")),
                                   int64_t(std::llround(TargetZoom * 1000)), 1, 1000, 256000, [this](int64_t Value) {
                                       ChangeZoom(double(Value) / 1000);
                                       Invalidate();
                                   }};
            // Accepted: the final value is set directly, and the mode becomes custom so that a fit
            // does not replace it.
            if (ZoomToPresenter(Request)) {
                FDisplayMode = TDisplayModes::dmCustom;
                TargetZoom = ActualZoom = double(Request.Value) / 1000;
                UpdateLayout();
            }
        }
        break;
    case ziCenter: Center = !Center; break;
    case ziGrate: Grate = !Grate; break;
    case ziGrateColor:
        if (GrateColorPresenter) {
            TGrateColorRequest Request{TranslateText(QStringLiteral("Grate Color")), GrateColor, clWhite,
                                       [this](TColor Value) {
                                           GrateColor = Value;
                                           Invalidate();
                                       }};
            if (GrateColorPresenter(Request))
                GrateColor = Request.Color;
        }
        break;
    case ziCopy: ToClipboard(); break;
    }
    // The items' checks and limits depend on what was just changed, so menu and picture are
    // renewed after each choice.
    UpdateZoomMenu();
    Invalidate();
}

void TDImage::contextMenuEvent(QContextMenuEvent* Event)
{
    if (!FZoomMenu) {
        TDWinControl::contextMenuEvent(Event);
        return;
    }
    FZoomMenu->Popup()->popup(Event->globalPos());
}

void TDImage::ToClipboard()
{
    // Brings the bitmap up to date first. What is copied is the view as drawn, with the bars, not
    // the whole picture; the copy is independent of later fills.
    FillIfNeeded();
    QGuiApplication::clipboard()->setImage(FBitmap.Image().copy());
}

QString TDImage::SettingsSection() const
{
    // Window name and own name, as in "fView.Image1", keep images of different windows apart.
    // Renaming either one leaves the stored settings behind.
    const QWidget* Owner = parentWidget() ? window() : nullptr;
    return Owner ? Owner->objectName() + u'.' + objectName() : objectName();
}

void TDImage::Serialize(TDIniFile& IniFile, bool Save)
{
    const QString Section = SettingsSection();
    // 1 is the value used when the file holds no zoom.
    double Z = Save ? TargetZoom : 1;
    IniFile.RWNum(Section, QStringLiteral("Zoom"), Z, Save);
    if (!Save)
        SetZoom(Z);
    // Read as stored, without limits; the next FillBitmap brings them into range once the content
    // size is known.
    IniFile.RWNum(Section, QStringLiteral("OffsetX"), FOfsX, Save);
    IniFile.RWNum(Section, QStringLiteral("OffsetY"), FOfsY, Save);
    // Read into a copy: SetDisplayMode compares with FDisplayMode and would do nothing if the new
    // mode were already there.
    TDisplayMode Mode = FDisplayMode;
    IniFile.RWEnum(Section, Mode, Save);
    IniFile.RWBool(Section, QStringLiteral("Center"), Center, Save);
    IniFile.RWBool(Section, QStringLiteral("Grate"), Grate, Save);
    IniFile.RWNum(Section, QStringLiteral("GrateColor"), GrateColor, Save);
    if (!Save) {
        // Comes after the zoom and the offsets, because a fit mode replaces both.
        SetDisplayMode(Mode);
        UpdateLayout();
        UpdateZoomMenu();
        Invalidate();
    }
}
