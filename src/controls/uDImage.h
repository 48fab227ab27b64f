#pragma once
// The scrolling picture view: a content larger than the control, scrolled by
// scroll bars the view draws itself, by dragging, the wheel and the keys, and
// optionally zoomed through a zoom menu, with a grid over enlarged pictures.

#include "controls/uDScrollBars.h"
#include "controls/uDTimer.h"
#include "controls/uDWinControl.h"
#include "controls/uZoomMenu.h"

#include <QCursor>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class TDIniFile;

namespace TDisplayModes {
Q_NAMESPACE
enum TDisplayMode : uint8_t { dmCustom, dmFitImage, dmFitWidth, dmFitHeight };
Q_ENUM_NS(TDisplayMode)
} // namespace TDisplayModes
using TDisplayModes::TDisplayMode;

class TDImage;
using TImageEvent = std::function<void(TDImage* Sender)>;
using TImageMouseEvent = std::function<void(TDImage* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                            int X, int Y)>;
using TImageKeyEvent = std::function<void(TDImage* Sender, int Key, Qt::KeyboardModifiers Shift)>;

// The windows the zoom menu opens live above this layer; their units install
// these. Each gets the current value, calls Apply for every value shown and
// returns whether the user confirmed Value.
struct TZoomToRequest {
    QString Caption;
    int64_t Value, Min, Default, Max;
    std::function<void(int64_t)> Apply;
};
using TZoomToPresenter = std::function<bool(TZoomToRequest& Request)>;
struct TGrateColorRequest {
    QString Caption;
    TColor Color, Default;
    std::function<void(TColor)> Apply;
};
using TGrateColorPresenter = std::function<bool(TGrateColorRequest& Request)>;
void SetZoomToPresenter(TZoomToPresenter Presenter);
void SetGrateColorPresenter(TGrateColorPresenter Presenter);

inline constexpr double WheelZoomStep = 1.189207115002721066; // the fourth root of 2
inline constexpr double MaxZoom = 256;
inline constexpr double MinZoom = 1.0 / 256;
inline constexpr int LineStep = 24;
inline constexpr int FirstRepeatMs = 400;
inline constexpr int RepeatMs = 40;
inline constexpr int SmallMovementLimit = 8;

class TDImage : public TDWinControl {
    Q_OBJECT
public:
    explicit TDImage(QWidget* Parent = nullptr);
    ~TDImage() override;

    // Builds the zoom menu, mirrored into Zoom1's submenu when given, and
    // allows zooming.
    void CreateZoom(QAction* Zoom1 = nullptr);
    QMenu* ZoomPopup() const { return FZoomMenu ? FZoomMenu->Popup() : nullptr; }
    QAction* ZoomItem(TZoomItem Item) const { return FZoomMenu->Item(Item); }

    void ScrollTo(int NOfsX, int NOfsY);
    void ScrollTo(QPoint Offset) { ScrollTo(Offset.x(), Offset.y()); }
    void OffsetRange(int& NOfsX, int& NOfsY) const;
    // Scrolls the least distance that brings Rect (zoomed pixels) into view.
    void OffsetOnRect(const QRect& Rect);
    virtual void ScrollPageY(int N);
    virtual void ScrollPageX(int N);
    virtual void ScrollLineY(int N);
    virtual void ScrollLineX(int N);
    virtual void SetZoom(double Value);
    virtual void CursorDownUp(int N);
    virtual void ScrollHome();
    virtual void ScrollEnd();
    void FitImage();
    // The zoom change that keeps the point in the middle of the view in place.
    void ChangeZoom(double Z);

    int GetPosX(double X) const;
    int GetPosY(double Y) const;
    QPoint GetPoint(double X, double Y) const { return {GetPosX(X), GetPosY(Y)}; }
    QPointF GetFloPoint(double X, double Y) const;
    QPointF GetFloPoint(QPointF P) const { return GetFloPoint(P.x(), P.y()); }
    // Control pixel to content point.
    QPointF SToL(QPoint P) const;
    int OfsX() const { return FOfsX + CenterOffset.x(); }
    int OfsY() const { return FOfsY + CenterOffset.y(); }
    QPoint GetOffset() const { return {OfsX(), OfsY()}; }
    QPoint GetImageOffset() const { return {FOfsX, FOfsY}; }
    QRect GetDisplayedArea() const { return QRect(QPoint(SX, SY), QPoint(SX + SW - 1, SY + SH - 1)); }

    double Zoom() const { return TargetZoom; }
    QRect UserArea() const { return FUserArea; }
    void SetUserArea(const QRect& R);
    TDBitmap* UserBitmap() const { return FUserBitmap; }
    void SetUserBitmap(TDBitmap* B);
    // The picture changed: it is scaled anew at the next fill.
    void UserBitmapChanged();
    TDBitmap* SmallerBitmap() const { return BmpS; }
    TDisplayMode DisplayMode() const { return FDisplayMode; }
    void SetDisplayMode(TDisplayMode Value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value);
    QCursor AreaCursor() const { return FAreaCursor; }
    void SetAreaCursor(const QCursor& Value);
    bool HandScroll() const { return FHandScroll; }
    void SetHandScroll(bool Value) { FHandScroll = Value; }
    // Shift held lets a drag of the content scroll it; on by default.
    bool ShiftScroll() const { return FShiftScroll; }
    void SetShiftScroll(bool Value) { FShiftScroll = Value; }
    bool EnableZoom() const { return FEnableZoom; }
    void SetEnableZoom(bool Value) { FEnableZoom = Value; }
    bool DrawFPS() const { return FDrawFPS; }
    void SetDrawFPS(bool Value) { FDrawFPS = Value; }

    void ToClipboard();
    void Serialize(TDIniFile& IniFile, bool Save);

    TMouseAction HitTest(int X, int Y) const;
    void UpdateLayout();

    TImageEvent OnFill, OnPaint, OnMouseEnter, OnMouseLeave, OnZoomChange;
    TImageMouseEvent OnMouseDown, OnMouseMove, OnMouseUp;
    TImageKeyEvent OnKeyDown, OnKeyUp;

    // Fields the derived views and the owner's events read.
    int HType = 0, VType = 0;
    int FNowMaxWidth = 0, FNowMaxHeight = 0;
    int SliderHX1 = 0, SliderHX2 = 0, SliderVY1 = 0, SliderVY2 = 0;
    int UserWidth = 0, UserHeight = 0, UserWidth2 = 0, UserHeight2 = 0;
    int MaxOfsX = 0, MaxOfsY = 0;
    int ScrollBarHWidth = 0, ScrollBarHHeight = 0, ScrollBarVWidth = 0, ScrollBarVHeight = 0;
    int SX = 0, SY = 0, SW = 0, SH = 0, DX = 0, DY = 0, DW = 0, DH = 0;
    double TargetZoom = 1, ActualZoom = 1;
    bool Center = true, Grate = false, LockZoom = false;
    TColor GrateColor = clWhite;
    QPoint CenterOffset;
    QPoint UserMouse;
    QPointF UserMouseFlo;
    TMouseAction MouseAction = mwNone, MouseWhere = mwNone;
    bool MouseL = false, MouseM = false, MouseR = false, MouseOn = false;
    Qt::KeyboardModifiers FShiftState;

protected:
    void FillBitmap() override;
    // Draws what a derived view shows over the picture, before the owner's
    // OnFill and the scroll bars.
    virtual void FillContent() {}
    // The content's size in zoomed pixels, which the layout scrolls over.
    virtual QSize ZoomedContentSize() const;
    // The section of the view's settings: the window's name, ".", the view's.
    QString SettingsSection() const;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

    int FOfsX = 0, FOfsY = 0;

private:
    void ApplyDisplayMode();
    void PrepareCopy();
    void DrawPicture();
    void DrawGrate();
    void PaintScrollBars();
    void DrawFrameRate();
    bool ShiftScrolls() const { return FShiftScroll && FShiftState.testFlag(Qt::ShiftModifier); }
    void UpdateCursor();
    void UpdateZoomMenu();
    void ZoomItemClicked(TZoomItem Item);
    // One step of an arrow or a track held down; false when it must stop.
    bool RepeatStep();
    void RepeatTimer();
    void StopRepeat();
    void MouseLeftDown(int X, int Y, QMouseEvent* Event);

    QCursor FAreaCursor;
    TDisplayMode FDisplayMode = TDisplayModes::dmCustom;
    bool FHandScroll = false;
    bool FShiftScroll = true;
    uint32_t FIntervalFillCount = 0;
    int64_t FIntervalStartTime = 0;
    uint32_t FFPS = 0;
    int MouseX = 0, MouseY = 0;
    bool FHotTrack = true;
    bool FDrawFPS = false;
    int BOfsX = 0, BOfsY = 0;
    QRect FUserArea = QRect(0, 0, 0, 0);
    bool FEnableZoom = false;
    std::unique_ptr<TZoomMenu> FZoomMenu;
    TDBitmap* BmpS = nullptr;
    TDBitmap* BmpSourceS = nullptr;
    TDBitmap* FUserBitmap = nullptr;
    bool SmallMovement = false;
    int LMouseX = 0, LMouseY = 0;
    // The repeat of a held arrow or track: the press position and the time
    // the next step is due.
    TDTimer* FRepeatTimer = nullptr;
    QPoint FRepeatPos;
    int64_t FRepeatDue = 0;
};
