/*
 * Paints up to two scroll bars into a bitmap from a description of sizes, thumb positions and
 * pointer state. DrawScrollBars derives the track's light and dark edges once and calls one
 * routine for each bar that is shown. Each routine paints two arrow buttons, the thumb with its
 * grips, and the two stretches of track left between them. Nothing is remembered between calls,
 * and the thumb's bounds are used as given, so the caller must keep them between the arrows.
 */
#include "controls/uDScrollBars.h"

#include "controls/uColor.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {
TGenColors ThumbColors(const TScrollBarsLook& Look, TMouseAction Thumb)
{
    // The thumb lights up only while the left button is up, so dragging something else across it
    // does not make it flash.
    if (Look.Hot == Thumb && !Look.ButtonDown)
        return {TColor(0xFFFFFD), TColor(0xFBDAB9), TColor(0xFFFFFD), TColor(0xFBDAB9)};
    return {TColor(0xFFE6D6), TColor(0xF1C3AE), TColor(0xFFE6D6), TColor(0xF1C3AE)};
}

void DrawHorizontalBar(TDBitmap& B, const TScrollBarsLook& Look, TColor Light, TColor Dark)
{
    const int H = B.Height(), VW = Look.VerticalWidth, HH = Look.HorizontalHeight, Right = Look.AreaWidth - 1;
    // The bar takes the bitmap's last HH rows: with H = 200 and HH = 16 it covers rows 184 to 199.
    const int Top = H - HH, X1 = Look.ThumbLeft, X2 = Look.ThumbRight;
    DrawArrowButton(B, 0, Top, VW - 1, H - 1, adLeft, Look.Hot == mwScrollHD, Look.Pressed == mwScrollHD);
    DrawArrowButton(B, Look.AreaWidth - VW, Top, Right, H - 1, adRight, Look.Hot == mwScrollHU,
                    Look.Pressed == mwScrollHU);
    // A dragged thumb swaps its light and dark edges and so looks pressed in.
    const bool Dragged = Look.Pressed == mwScrollH;
    B.Border(X1, Top + 1, X2, H - 2, Dragged ? cl3DDkShadow : clBtnHighlight,
             Dragged ? clBtnHighlight : cl3DDkShadow, 1, ef14);
    B.GenerateRGBEx(X1 + 1, Top + 2, X2 - 1, H - 3, 0, gfFade2x, ThumbColors(Look, mwScrollH), ef14);
    for (int i = -1; i <= 1; ++i) {
        // Three grips scale with the bar's height and sit around the thumb's middle. With HH = 24
        // and a thumb from 100 to 140 the step is 4 and the shift 1, so they start at 115, 119 and
        // 123 and end 2 pixels further on.
        const int X = i * int(std::lround(HH / 6.0)) + (X1 + X2) / 2 - int(std::lround(HH / 24.0));
        B.BarBorder(X, Top + 4, X + int(std::lround(HH / 12.0)), H - 4, TColor(0xFEF4EE), ef16);
    }
    const auto Track = [&](int From, int To, TMouseAction Part) {
        // When the thumb touches an arrow button no track is left on that side, and To is one less
        // than From.
        if (From > To)
            return;
        B.Line(From, Top, To, Top, Dark, ef12);
        B.Line(From, H - 1, To, H - 1, Light, ef12);
        B.Bar(From, Top + 1, To, H - 2, Look.Pressed == Part ? clHighlight : clScrollBar, ef12);
    };
    // The pieces run from the pixel after one arrow to the pixel before the other. With VW = 16
    // and a thumb starting at 16, the left piece would be 16 to 15 and is skipped.
    Track(VW, X1 - 1, mwScrollHD2);
    Track(X2 + 1, Look.AreaWidth - VW - 1, mwScrollHU2);
}

void DrawVerticalBar(TDBitmap& B, const TScrollBarsLook& Look, TColor Light, TColor Dark)
{
    const int W = B.Width(), VW = Look.VerticalWidth, HH = Look.HorizontalHeight, Left = W - VW;
    const int Y1 = Look.ThumbTop, Y2 = Look.ThumbBottom;
    // The arrows are left out where the bitmap is narrower than the bar or the bar is less than
    // two pixels wide.
    if (Left >= 0 && Left < W - 1) {
        DrawArrowButton(B, Left, 0, W - 1, HH - 1, adUp, Look.Hot == mwScrollVD, Look.Pressed == mwScrollVD);
        DrawArrowButton(B, Left, Look.AreaHeight - HH, W - 1, Look.AreaHeight - 1, adDown, Look.Hot == mwScrollVU,
                        Look.Pressed == mwScrollVU);
    }
    const bool Dragged = Look.Pressed == mwScrollV;
    B.Border(Left + 1, Y1, W - 2, Y2, Dragged ? cl3DDkShadow : clBtnHighlight,
             Dragged ? clBtnHighlight : cl3DDkShadow, 1, ef14);
    B.GenerateRGBEx(Left + 2, Y1 + 1, W - 3, Y2 - 1, 0, gfFade2x, ThumbColors(Look, mwScrollV), ef14);
    // The same grips as on the horizontal thumb, turned by 90 degrees and scaled by the bar's
    // width.
    for (int i = -1; i <= 1; ++i) {
        const int Y = i * int(std::lround(VW / 6.0)) + (Y1 + Y2) / 2 - int(std::lround(VW / 24.0));
        B.BarBorder(Left + 4, Y, W - 4, Y + int(std::lround(VW / 12.0)), TColor(0xFEF4EE), ef16);
    }
    const auto Track = [&](int From, int To, TMouseAction Part) {
        if (From > To)
            return;
        B.Line(Left, From, Left, To, Dark, ef12);
        B.Line(W - 1, From, W - 1, To, Light, ef12);
        B.Bar(Left + 1, From, W - 2, To, Look.Pressed == Part ? clHighlight : clScrollBar, ef12);
    };
    // The height of the horizontal bar, HH, also serves as the length of the up and down buttons,
    // so the track starts at HH.
    Track(HH, Y1 - 1, mwScrollVD2);
    Track(Y2 + 1, Look.AreaHeight - HH - 1, mwScrollVU2);
}
} // namespace

void DrawScrollBars(TDBitmap& Bitmap, const TScrollBarsLook& Look)
{
    const TColor Light = LighterColor(ColorToRGB(clScrollBar));
    const TColor Dark = DarkerColor(ColorToRGB(clScrollBar));
    if (Look.Horizontal)
        DrawHorizontalBar(Bitmap, Look, Light, Dark);
    if (Look.Vertical)
        DrawVerticalBar(Bitmap, Look, Light, Dark);
}

// The triangle is smooth at the bitmap's device pixels.
void DrawArrowButton(TDBitmap& Bmp, int X1, int Y1, int X2, int Y2, TArrowDirection Direction, bool Hot,
                     bool Pressed)
{
    // Pressed wins over hot, so a button held under the pointer shows its pressed colour.
    const TColor Face = Pressed ? clHighlight : Hot ? LighterColor(ColorToRGB(clBtnFace)) : clBtnFace;
    Bmp.Bar(X1, Y1, X2, Y2, Face, ef16);
    Bmp.Border(X1, Y1, X2, Y2, Pressed ? cl3DDkShadow : clBtnHighlight, Pressed ? clBtnHighlight : cl3DDkShadow, 1,
               ef14);
    // The tip one pixel across, the base Size × 2 + 1, Size + 1 deep.
    const int Size = std::max(1, std::min(X2 - X1, Y2 - Y1) / 4);
    // The half moves the centre from a pixel's corner to its middle: for X1 = 0 and X2 = 15 it is
    // 7.5.
    const QPointF C((X1 + X2) / 2 + 0.5, (Y1 + Y2) / 2 + 0.5);
    // For a button of 16 by 16 pixels Size is 15 / 4 = 3, which gives Tip 2.5, Base 1.5 and Half
    // 3.5. The triangle is then 2.5 + 1.5 = 4 deep and 7 across its base, and the odd and even
    // sizes both stay centred.
    const qreal Tip = Size - Size / 2 + 0.5, Base = Size / 2 + 0.5, Half = Size + 0.5;
    QPolygonF Arrow;
    switch (Direction) {
    case adLeft: Arrow << QPointF(-Tip, 0) << QPointF(Base, -Half) << QPointF(Base, Half); break;
    case adRight: Arrow << QPointF(Tip, 0) << QPointF(-Base, -Half) << QPointF(-Base, Half); break;
    case adUp: Arrow << QPointF(0, -Tip) << QPointF(-Half, Base) << QPointF(Half, Base); break;
    case adDown: Arrow << QPointF(0, Tip) << QPointF(-Half, -Base) << QPointF(Half, -Base); break;
    }
    QPainter Painter(&Bmp.Canvas());
    Painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the polygon keeps exactly the size computed above; an outline would widen it.
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(ToQColor(ColorToRGB(clWindowText)));
    Painter.drawPolygon(Arrow.translated(C));
}
