#pragma once
// The scroll bars the picture view draws itself on its bitmap: arrow buttons,
// tracks and a thumb with grips, each part lit while the pointer is over it
// and pressed while the left button holds it.

#include "controls/uDBitmap.h"

#include <cstdint>

// What is under the pointer or held by the left button.
enum TMouseAction : uint8_t {
    mwNone,
    mwScroll,     // the content
    mwScrollH,    // the horizontal thumb
    mwScrollHD,   // the left arrow
    mwScrollHU,   // the right arrow
    mwScrollHD2,  // the horizontal track left of the thumb
    mwScrollHU2,  // the horizontal track right of the thumb
    mwScrollV,    // the vertical thumb
    mwScrollVD,   // the up arrow
    mwScrollVU,   // the down arrow
    mwScrollVD2,  // the vertical track above the thumb
    mwScrollVU2,  // the vertical track below the thumb
};

enum TArrowDirection : uint8_t { adLeft, adRight, adUp, adDown };

// Where the bars lie and what the pointer does with them.
struct TScrollBarsLook {
    bool Horizontal = false, Vertical = false;
    // The view's area without the bars, which end where it ends.
    int AreaWidth = 0, AreaHeight = 0;
    // The vertical bar's width and the horizontal one's height.
    int VerticalWidth = 0, HorizontalHeight = 0;
    // The thumbs' first and last pixels along their bars.
    int ThumbLeft = 0, ThumbRight = 0, ThumbTop = 0, ThumbBottom = 0;
    TMouseAction Hot = mwNone;     // under the pointer, where hot tracking is on
    TMouseAction Pressed = mwNone; // held by the left button
    bool ButtonDown = false;       // the left button is down, wherever
};

void DrawScrollBars(TDBitmap& Bitmap, const TScrollBarsLook& Look);

// A push button with a triangle pointing to Direction.
void DrawArrowButton(TDBitmap& Bmp, int X1, int Y1, int X2, int Y2, TArrowDirection Direction, bool Hot,
                     bool Pressed);
