#pragma once
// The base of the framework's windowed controls: each draws itself into an
// off-screen bitmap of its own, only when something changed, and a repaint
// is a copy of that bitmap.

#include "controls/uDBitmap.h"

#include <QWidget>

class TDWinControl : public QWidget {
    Q_OBJECT
public:
    explicit TDWinControl(QWidget* Parent = nullptr);

    TDBitmap& Bitmap() { return FBitmap; }
    const TDBitmap& Bitmap() const { return FBitmap; }
    bool IsFocused() const { return FFocused; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The bitmap must be drawn anew; the window is repainted.
    virtual void Invalidate();
    // Draws the control into the bitmap now when it is due, as a repaint would.
    void FillIfNeeded();

protected:
    // Sizes the bitmap to the control at its device pixel ratio, filled with
    // Color when the size or the ratio changes.
    virtual void FillBitmap();

    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

    TDBitmap FBitmap;
    bool FNeedFill = true;
    bool FFocused = false;

private:
    TColor FColor = clBtnFace;
};

// An image on the bitmap's own pixels, for a QPainter to draw text and other
// things the bitmap library does not offer, in logical pixels at the
// bitmap's ratio; valid while the size stays.
QImage BitmapImage(TDBitmap& Bitmap);
