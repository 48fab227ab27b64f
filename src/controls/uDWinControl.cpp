#include "controls/uDWinControl.h"

#include <QPainter>

TDWinControl::TDWinControl(QWidget* Parent) : QWidget(Parent)
{
    // Every pixel comes from the bitmap: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TDWinControl::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    Invalidate();
}

void TDWinControl::Invalidate()
{
    FNeedFill = true;
    update();
}

void TDWinControl::FillIfNeeded()
{
    if (FNeedFill)
        FillBitmap();
}

void TDWinControl::FillBitmap()
{
    FNeedFill = false;
    // At the screen's ratio: the control's drawing is as sharp as Qt's text.
    FBitmap.SetSize(width(), height(), FColor, devicePixelRatio());
}

void TDWinControl::paintEvent(QPaintEvent*)
{
    // A window moved to a screen of another ratio draws anew at that one.
    if (FBitmap.Ratio() != devicePixelRatio())
        FNeedFill = true;
    FillIfNeeded();
    QPainter Painter(this);
    if (FBitmap.Empty())
        Painter.fillRect(rect(), ToQColor(ColorToRGB(clAppWorkSpace)));
    else
        Painter.drawImage(0, 0, FBitmap.Image());
}

void TDWinControl::resizeEvent(QResizeEvent* Event)
{
    FNeedFill = true;
    QWidget::resizeEvent(Event);
}

void TDWinControl::focusInEvent(QFocusEvent* Event)
{
    FFocused = true;
    Invalidate();
    QWidget::focusInEvent(Event);
}

void TDWinControl::focusOutEvent(QFocusEvent* Event)
{
    FFocused = false;
    Invalidate();
    QWidget::focusOutEvent(Event);
}

QImage BitmapImage(TDBitmap& Bitmap)
{
    if (Bitmap.Empty())
        return {};
    QImage Image(Bitmap.Data(), Bitmap.DeviceWidth(), Bitmap.DeviceHeight(), Bitmap.ByteX(), Bitmap.Image().format());
    Image.setDevicePixelRatio(Bitmap.Ratio());
    return Image;
}
