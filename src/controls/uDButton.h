#pragma once
// The framework's push button, drawn by itself: a rounded face with a fade,
// a picture found by the button's name, a caption cut to fit with the whole
// caption as hint, a glow under the pointer, rings around the default and
// the cancel button, arrows for direction captions and an optional toggle.
// Pressing and releasing it sound from where it sits on the screen. Keys,
// mnemonics and accessibility are those of the platform's push button.

#include "controls/uColor.h"
#include "controls/uDBitmap.h"

#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <cstdint>

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// A caption made from a component name: a leading "DButton", "Button",
// "ComboBox", "Edit" or "Memo" (any case) goes, else trailing digits with a
// "_" before them; with Spaces, a space comes before every capital that
// follows a small letter. "ButtonSystemInfo" gives "System Info".
QString CaptionFromName(const QString& Name, bool Spaces = true);
// The caption a button shows: "/" at the start stands for the caption made
// from Name, and a caption with a letter or digit but no accelerator gets
// one in front.
QString ButtonCaption(const QString& Caption, const QString& Name);

// The ring colours of default and cancel buttons, one set for the program.
struct TButtonRings {
    TColor Default = RGBColor(0, 255, 0);
    TColor Cancel = RGBColor(255, 0, 0);
    TColor Both = RGBColor(255, 255, 0);
};
// The window border colours, unless they cannot be told apart from each
// other or from the face: then green, red and yellow.
TButtonRings ChooseButtonRings(TColor Face, TColor ActiveBorder, TColor InactiveBorder);
extern TButtonRings ButtonRings;

// Registers the sound events "BDown" and "BUp" (off until the user turns
// them on), chooses the ring colours from the desktop's and installs what a
// screen reader hears of the button.
void InitDButton();

class TDButton : public QPushButton {
    Q_OBJECT
public:
    explicit TDButton(QWidget* Parent = nullptr);

    // The toggle state, shown pressed. Set by the program it makes no sound.
    bool Down() const;
    void SetDown(bool Value);
    // A click flips Down; the caption is underlined while down and struck
    // out while up. The platform's checkable state.
    bool AutoChange() const { return isCheckable(); }
    void SetAutoChange(bool Value);
    // The face colour; clNone shows the button face.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);

    // The platform's default button or its window's.
    bool IsDefaultButton() const;
    // Both sides at most 22 pixels: rectangular, without the fade.
    bool Small() const;
    bool Hovered() const { return FHighNow; }
    // Drawn pressed: held down by the user, inverted while Down.
    bool Pressed() const { return isDown() != Down(); }
    // The picture as drawn (scaled to fit the height), null without one.
    const QImage& Glyph() const;
    // Where the picture and the caption go at the present size and state.
    QRect GlyphRect() const;
    QRect CaptionRect() const;
    // The caption as drawn, cut with "…" when it does not fit, and its font.
    QString ShownCaption() const;
    QFont CaptionFont() const;

    QSize sizeHint() const override;
    // The size that shows Caption whole (at least the framework's 75 x 25).
    QSize SizeFor(const QString& Caption) const;
    // Widens the button, when it must, to show its caption whole.
    void FitCaption();

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    void LoadGlyph() const;
    QRect ContentRect() const;
    // The corner radius of the rounded shape.
    qreal Radius() const { return (std::min(width(), height()) / 2) / 2.0; }
    void DrawFace(bool Pressed, TColor Face, bool Texture);
    void DrawContent();
    void DrawArrow(QPainter& Painter, const QRect& Area) const;
    void DrawRingAndFrames(QPainter& Painter, bool Pressed, TColor Face) const;
    // Shows the whole caption as the hint while it is cut; a hint of the
    // program's own comes back once the caption fits again.
    void UpdateCutHint(bool Cut);
    void PlaySound(const QString& Event) const;

    TDBitmap Bitmap;
    mutable QImage FGlyph;
    mutable bool FGlyphLoaded = false;
    bool FHighNow = false;
    bool FDown = false;
    TColor FColor = clBtnFace;
    TButtonLayout FLayout = blGlyphLeft;
    bool FHintIsCaption = false;
    QString FOwnHint;
};
