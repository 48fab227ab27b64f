/*
 * Draws a push button into a bitmap of its own and copies that to the widget, leaving clicks, keys
 * and focus to Qt's button. Painting takes its geometry from one chain: ContentRect gives the
 * room, GlyphRect places the picture in the button, CaptionRect takes what is left, and
 * ShownCaption cuts the text to that. The pressed state, the font and the picture feed the same
 * chain, so measuring and drawing agree. Captions are completed at the polish event, pictures are
 * loaded on first use, and InitDButton supplies the sounds, the ring colours and the accessibility
 * factory shared by the buttons.
 */
#include "controls/uDButton.h"

#include "config/uDIniFile.h"
#include "controls/uDForm.h"
#include "files/uFiles.h"
#include "lang/uDictionary.h"
#include "messages/uTypes.h"
#include "sound/uSounds.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QKeySequence>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <mutex>

// Holds the struct's green, red and yellow until InitDButton chooses a set.
TButtonRings ButtonRings;

namespace {
constexpr int SmallSize = 22;
constexpr int GlyphMargin = 6;
constexpr int GlyphSpacing = 2;
// Room the frames and the ring take from each side of the caption.
constexpr int CaptionInset = 4;
// Factors in 1/65536 for ScaleColor.
constexpr uint32_t FaceLight = 81920; // 1.25
constexpr uint32_t FaceDark = 49152;  // 0.75
constexpr uint32_t GlowFactor = 21504; // about a third
const QString DownSound = QStringLiteral("BDown");
const QString UpSound = QStringLiteral("BUp");

// Looked up by name: the list may have been rebuilt since start.
int32_t SoundIndex(const QString& Name)
{
    for (size_t i = 0; i < SoundList.size(); ++i)
        if (SoundList[i].Name == Name)
            return int32_t(i);
    // No entry of that name; PlaySound passes the -1 on as it is.
    return -1;
}

// The match is exact, case included, so the caller must strip the accelerator first: "&Up" would
// not count as an arrow.
bool IsArrowCaption(const QString& Caption)
{
    return Caption == u"Up" || Caption == u"Left" || Caption == u"Down" || Caption == u"Right";
}

int TextFlags(const QWidget* Button)
{
    // Whether shortcuts are underlined is the style's decision. Either flag keeps the "&" itself
    // out of the drawn text.
    const bool Underline = Button->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, Button);
    return Qt::AlignCenter | Qt::TextSingleLine | (Underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}
// What a screen reader hears of a drawn button: Qt's push button, except
// that a toggle (AutoChange) stays a button with a pressed state, a button
// the program holds down is pressed too, and the window's default button
// says so.
class TButtonAccessible : public QAccessibleWidget {
public:
    explicit TButtonAccessible(TDButton* Button) : QAccessibleWidget(Button, QAccessible::Button) {}

    QString text(QAccessible::Text Kind) const override
    {
        // A text set on the widget for accessibility wins; the caption only fills in where there
        // is none.
        const QString Own = QAccessibleWidget::text(Kind);
        if (!Own.isEmpty())
            return Own;
        if (Kind == QAccessible::Name)
            return RemoveAccelerators(Button()->text());
        if (Kind == QAccessible::Accelerator)
            return QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::NativeText);
        return Own;
    }
    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        State.checkable = Button()->AutoChange();
        // Checked is reported for toggles only. A plain button that the program holds down shows
        // up in the pressed flag of the next line instead.
        State.checked = State.checkable && Button()->Down();
        // Differs from Pressed(), which inverts: a toggle that is down and held by the user is
        // drawn raised but is still reported as pressed.
        State.pressed = Button()->isDown() || Button()->Down();
        State.defaultButton = Button()->IsDefaultButton();
        return State;
    }
    QStringList actionNames() const override
    {
        QStringList Names = QAccessibleWidget::actionNames();
        // Put first, so that the button's main action comes before those of the base class, such
        // as setting the focus.
        Names.prepend(Button()->AutoChange() ? toggleAction() : pressAction());
        return Names;
    }
    void doAction(const QString& Name) override
    {
        // Both names are accepted in either mode. animateClick goes through the platform's press
        // and release, so the sounds and the toggle follow as with a mouse click; on a disabled
        // button it does nothing.
        if (Name == pressAction() || Name == toggleAction())
            Button()->animateClick();
        else
            QAccessibleWidget::doAction(Name);
    }

private:
    // The cast holds because the constructor takes nothing but a TDButton.
    TDButton* Button() const { return static_cast<TDButton*>(widget()); }
};

QAccessibleInterface* ButtonAccessible(const QString& ClassName, QObject* Object)
{
    // Qt asks with the class name of the object and then with those of its base classes, so a
    // class derived from TDButton gets this interface too unless a factory answers for it earlier.
    // Null passes the question on.
    if (ClassName == QLatin1StringView("TDButton") && Object && Object->isWidgetType())
        return new TButtonAccessible(static_cast<TDButton*>(Object));
    return nullptr;
}

} // namespace

QString CaptionFromName(const QString& Name, bool Spaces)
{
    // The same reduction names a control's settings key.
    const QString Base = ControlKey(Name);
    return Spaces ? SpaceOutWords(Base) : Base;
}

QString ButtonCaption(const QString& Caption, const QString& Name)
{
    // Example: "/..." on "ButtonSystemInfo" becomes "System Info..." and then, having letters but
    // no accelerator, "&System Info...".
    QString Result = Caption;
    if (Result.startsWith(u'/'))
        Result.replace(0, 1, CaptionFromName(Name));
    // A caption of signs alone ("<<", "...") is no word to press.
    const bool HasWord = std::ranges::any_of(Result, [](QChar C) { return C.isLetterOrNumber(); });
    // The accelerator test also makes a second pass harmless: a caption that got its "&" at the
    // first polish is not given another.
    if (HasWord && !HasAccelerator(Result))
        Result.prepend(u'&');
    return Result;
}

TButtonRings ChooseButtonRings(TColor Face, TColor ActiveBorder, TColor InactiveBorder)
{
    Face = ColorToRGB(Face);
    ActiveBorder = ColorToRGB(ActiveBorder);
    InactiveBorder = ColorToRGB(InactiveBorder);
    // One equal pair is enough to drop both border colours, since a ring must stand out from the
    // face and default must differ from cancel. The comparison is exact: nearly equal colours
    // pass.
    if (Face == ActiveBorder || Face == InactiveBorder || ActiveBorder == InactiveBorder)
        return TButtonRings();
    return {ActiveBorder, InactiveBorder, MixColors(ActiveBorder, InactiveBorder)};
}

void InitDButton()
{
    AddSounds({DownSound, UpSound}, 1);
    ButtonRings = ChooseButtonRings(clBtnFace, SystemColor(10), SystemColor(11));
    // A repeated call chooses the ring colours anew, but the factory is installed once.
    static std::once_flag Installed;
    std::call_once(Installed, [] { QAccessible::installFactory(ButtonAccessible); });
}

TDButton::TDButton(QWidget* Parent) : QPushButton(Parent)
{
    resize(75, 25);
    // The platform's pressed and released, which mouse, keys and mnemonic
    // all go through; the toggle set by the program passes neither.
    connect(this, &QAbstractButton::pressed, this, [this] { PlaySound(UpSound); });
    connect(this, &QAbstractButton::released, this, [this] { PlaySound(DownSound); });
    // The picture goes by the name, which usually comes after construction.
    connect(this, &QObject::objectNameChanged, this, [this] { FGlyphLoaded = false; });
}

// The state lives in one of two places: Qt's checked flag for a toggle, FDown otherwise. Read it
// through this method, not from FDown.
bool TDButton::Down() const { return isCheckable() ? isChecked() : FDown; }

void TDButton::SetDown(bool Value)
{
    if (isCheckable())
        setChecked(Value);
    else if (Value != FDown) {
        FDown = Value;
        update();
        // In this event a set flag means that the flag has changed, not that it is now on; the
        // listener reads the new value from state(). Hence true also when the button comes up.
        QAccessible::State Changed;
        Changed.pressed = true;
        QAccessibleStateChangeEvent Event(this, Changed);
        QAccessible::updateAccessibility(&Event);
    }
}

void TDButton::SetAutoChange(bool Value)
{
    if (Value == isCheckable())
        return;
    // Must be read before setCheckable, which switches the place Down() reads from and clears the
    // checked flag when turned off. FDown then carries the state for a plain button, and SetDown
    // hands it to Qt for a toggle.
    const bool WasDown = Down();
    setCheckable(Value);
    FDown = WasDown;
    SetDown(WasDown);
}

void TDButton::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    update();
}

void TDButton::SetLayout(TButtonLayout Value)
{
    if (Value == FLayout)
        return;
    FLayout = Value;
    update();
}

bool TDButton::event(QEvent* Event)
{
    // The first polish comes when the window is first shown or a window
    // polishes its controls at creation: the caption rule's moment.
    if (Event->type() == QEvent::Polish)
        setText(ButtonCaption(text(), objectName()));
    return QPushButton::event(Event);
}

bool TDButton::IsDefaultButton() const
{
    // The one Enter presses now: the focused button, else the window's default.
    const auto* Form = qobject_cast<const TDForm*>(window());
    // In a TDForm the form decides which button has the ring; in another window Qt's own default
    // flag counts.
    return Form ? Form->RingedButton() == this : isDefault();
}

// Both sides must fit: 22 x 22 is small, 23 x 22 is not.
bool TDButton::Small() const { return width() <= SmallSize && height() <= SmallSize; }

void TDButton::enterEvent(QEnterEvent* Event)
{
    // Read at painting for the glow and for the colour of an arrow.
    FHighNow = true;
    update();
    QPushButton::enterEvent(Event);
}

void TDButton::leaveEvent(QEvent* Event)
{
    FHighNow = false;
    update();
    QPushButton::leaveEvent(Event);
}

void TDButton::PlaySound(const QString& Event) const
{
    const QScreen* Screen = screen();
    if (!Screen)
        return;
    const QRect Area = Screen->availableGeometry();
    // The sound's position is relative to the button's own screen: a centre at 2400 on a screen
    // starting at 1920 is passed as 480 of that screen's width.
    const int Centre = mapToGlobal(QPoint(width() / 2, 0)).x();
    PlaySoundEvent(SoundIndex(Event), Centre - Area.left(), Area.width());
}

void TDButton::LoadGlyph() const
{
    if (FGlyphLoaded)
        return;
    // Set before the search, so that a button without a picture does not look for the file again
    // at each paint. A new object name clears it.
    FGlyphLoaded = true;
    const QString FileName = GraphicsFolder + QStringLiteral("Images/") + CaptionFromName(objectName(), false)
                             + QStringLiteral(".png");
    QImage Picture;
    if (!objectName().isEmpty() && FileExistsEx(FileName))
        Picture = ReadPicture(FileName);
    // A picture given by the program (a tool button's) where the folder has none.
    if (Picture.isNull() && !icon().isNull())
        Picture = icon().pixmap(iconSize()).toImage();
    // Leaves three pixels above and below: on a button 25 high, a picture taller than 19 is scaled
    // to 19. The second test keeps the target height above zero.
    if (Picture.height() > height() - 6 && height() > 6)
        Picture = Picture.scaledToHeight(height() - 6, Qt::SmoothTransformation);
    FGlyph = Picture;
}

const QImage& TDButton::Glyph() const
{
    LoadGlyph();
    return FGlyph;
}

// The caption is measured and drawn with this font, so changes to it belong here and not in
// DrawContent.
QFont TDButton::CaptionFont() const
{
    QFont Font = font();
    if (AutoChange()) {
        Font.setUnderline(Down());
        Font.setStrikeOut(!Down());
    }
    return Font;
}

QRect TDButton::ContentRect() const
{
    // A small button's caption ("<<", "...") may reach over its frames,
    // which are drawn after it.
    const int Inset = Small() ? 0 : CaptionInset;
    // On a button of 75 x 25 this gives columns 4 to 70 and rows 2 to 22.
    QRect Area = rect().adjusted(Inset, 2, -Inset, -2);
    if (Pressed())
        Area.translate(1, 1);
    return Area;
}

QRect TDButton::GlyphRect() const
{
    const QImage& Picture = Glyph();
    if (Picture.isNull())
        return {};
    QRect Place(QPoint(), Picture.size());
    // Centred both ways first; a layout then moves the picture along one axis only. Without a
    // caption it stays in the middle.
    Place.moveCenter(rect().center());
    if (!text().isEmpty()) {
        switch (FLayout) {
        case blGlyphLeft: Place.moveLeft(GlyphMargin); break;
        case blGlyphRight: Place.moveRight(width() - 1 - GlyphMargin); break;
        case blGlyphTop: Place.moveTop(GlyphMargin); break;
        case blGlyphBottom: Place.moveBottom(height() - 1 - GlyphMargin); break;
        }
    }
    // Pressed, the picture moves with the caption.
    return Pressed() ? Place.translated(1, 1) : Place;
}

QRect TDButton::CaptionRect() const
{
    // Example: 75 wide with a picture of 16 at the left, which covers columns 6 to 21; the caption
    // gets 24 to 70. Pressed, both rectangles have already moved by one, so the caption's width
    // stays 47 and the cut does not change.
    QRect Area = ContentRect();
    const QImage& Picture = Glyph();
    if (Picture.isNull())
        return Area;
    const QRect Place = GlyphRect();
    switch (FLayout) {
    case blGlyphLeft: Area.setLeft(Place.right() + 1 + GlyphSpacing); break;
    case blGlyphRight: Area.setRight(Place.left() - 1 - GlyphSpacing); break;
    case blGlyphTop: Area.setTop(Place.bottom() + 1 + GlyphSpacing); break;
    case blGlyphBottom: Area.setBottom(Place.top() - 1 - GlyphSpacing); break;
    }
    return Area;
}

QString TDButton::ShownCaption() const
{
    const QFontMetrics Metrics(CaptionFont());
    // The mnemonic flag keeps the "&" from counting as width. A wide picture can leave a negative
    // width, which is raised to 0. A caption that fits comes back unchanged, and DrawContent
    // relies on that to tell whether it was cut.
    return Metrics.elidedText(text(), Qt::ElideRight, std::max(CaptionRect().width(), 0), Qt::TextShowMnemonic);
}

QSize TDButton::SizeFor(const QString& Caption) const
{
    const QFontMetrics Metrics(CaptionFont());
    int Width = Metrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, Caption).width() + 2 * (CaptionInset + 4);
    const QImage& Picture = Glyph();
    // On the picture's side GlyphMargin replaces CaptionInset. Example: a caption of 50 pixels
    // needs 50 + 16 = 66 and gets the minimum of 75; with a picture 16 wide it needs 66 + 6 + 16 +
    // 2 - 4 = 86.
    if (!Picture.isNull())
        Width += GlyphMargin + Picture.width() + GlyphSpacing - CaptionInset;
    return {std::max(Width, 75), std::max(25, Metrics.height() + 10)};
}

QSize TDButton::sizeHint() const { return SizeFor(text()); }

void TDButton::FitCaption()
{
    const int Needed = SizeFor(text()).width();
    // Only widens; a button with room to spare keeps its size.
    if (Needed > width())
        resize(Needed, height());
}

void TDButton::UpdateCutHint(bool Cut)
{
    if (Cut) {
        const QString Hint = RemoveAccelerators(text());
        // The program's hint is saved only on the change from whole to cut. At later paints
        // toolTip() is already the caption, and saving that would lose the hint.
        if (!FHintIsCaption)
            FOwnHint = toolTip();
        FHintIsCaption = true;
        // This runs during painting, and setToolTip sends a change event even for an equal text.
        if (toolTip() != Hint)
            setToolTip(Hint);
    } else if (FHintIsCaption) {
        FHintIsCaption = false;
        setToolTip(FOwnHint);
    }
}

void TDButton::DrawFace(bool Pressed, TColor Face, bool Texture)
{
    // The two outermost pixels on each side are left to the frames.
    const int Right = width() - 3, Bottom = height() - 3;
    // The fade is the same pressed or not; there the frames and the moved content show the press.
    // Only the flat face gets lighter.
    if (!Small() && Texture)
        Bitmap.GenerateRGBEx(2, 2, Right, Bottom, 0, gfFade2x,
                             {ScaleColor(Face, FaceLight), ScaleColor(Face, FaceDark), ScaleColor(Face, FaceLight),
                              ScaleColor(Face, FaceDark)},
                             ef16);
    else
        Bitmap.Bar(2, 2, Right, Bottom, Pressed ? LighterColor(Face) : Face, ef16);
}

void TDButton::DrawArrow(QPainter& Painter, const QRect& Area) const
{
    const QString Caption = RemoveAccelerators(text());
    // Disabled comes before the pointer, so a disabled arrow never lights up.
    const QColor Text = !isEnabled()        ? ToQColor(clBtnShadow)
                        : FHighNow          ? ToQColor(clHighlight)
                                            : palette().color(QPalette::ButtonText);
    // A third of the shorter side, at least 3. An area of 67 x 21 gives 7: an "Up" arrow 14 wide
    // and 7 high.
    const int Size = std::max(3, std::min(Area.width(), Area.height()) / 3);
    const QPointF C = QRectF(Area).center();
    QPolygonF Arrow;
    if (Caption == u"Up")
        Arrow << C + QPointF(-Size, Size / 2.0) << C + QPointF(Size, Size / 2.0) << C + QPointF(0, -Size / 2.0);
    else if (Caption == u"Down")
        Arrow << C + QPointF(-Size, -Size / 2.0) << C + QPointF(Size, -Size / 2.0) << C + QPointF(0, Size / 2.0);
    else if (Caption == u"Left")
        Arrow << C + QPointF(Size / 2.0, -Size) << C + QPointF(Size / 2.0, Size) << C + QPointF(-Size / 2.0, 0);
    else
        Arrow << C + QPointF(-Size / 2.0, -Size) << C + QPointF(-Size / 2.0, Size) << C + QPointF(Size / 2.0, 0);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Text);
    Painter.drawPolygon(Arrow);
}

void TDButton::DrawContent()
{
    // Being local, the painter ends on every return, before paintEvent goes on with the bitmap's
    // own operations.
    QPainter Painter(&Bitmap.Canvas());
    // ButtonCaption turns "Up" into "&Up", so the words are compared without the accelerator.
    const QString Plain = RemoveAccelerators(text());
    if (IsArrowCaption(Plain)) {
        DrawArrow(Painter, ContentRect());
        // Nothing can be cut here, so a caption hint left from an earlier text is taken back.
        UpdateCutHint(false);
        return;
    }
    const QImage& Picture = Glyph();
    if (!Picture.isNull()) {
        Painter.setOpacity(isEnabled() ? 1.0 : 0.25);
        Painter.drawImage(GlyphRect().topLeft(), Picture);
        // The fading of a disabled picture must not reach the caption, which has its own disabled
        // colour.
        Painter.setOpacity(1.0);
    }
    if (text().isEmpty()) {
        UpdateCutHint(false);
        return;
    }
    const QString Shown = ShownCaption();
    Painter.setFont(CaptionFont());
    Painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : ToQColor(clBtnShadow));
    Painter.drawText(CaptionRect(), TextFlags(this), Shown);
    UpdateCutHint(Shown != text());
}

void TDButton::DrawRingAndFrames(QPainter& Painter, bool Pressed, TColor Face) const
{
    const auto* Form = qobject_cast<const TDForm*>(window());
    const bool IsDefault = IsDefaultButton();
    const bool IsCancel = Form && Form->CancelButton() == this;
    const auto Frame = [&](qreal Inset, qreal Radius, const QColor& Color) {
        Painter.setPen(Color);
        // The half pixel puts the middle of a one-pixel line on the middle of a pixel. Inset 2 on
        // a width of 75 runs from 2.5 to 72.5 and so fills columns 2 and 72.
        const QRectF Area = QRectF(rect()).adjusted(Inset + 0.5, Inset + 0.5, -Inset - 0.5, -Inset - 0.5);
        if (Small())
            Painter.drawRect(Area);
        else
            Painter.drawRoundedRect(Area, Radius, Radius);
    };
    Painter.setRenderHint(QPainter::Antialiasing, !Small());
    Painter.setBrush(Qt::NoBrush);
    if (IsDefault || IsCancel) {
        const TColor Ring = IsDefault && IsCancel ? ButtonRings.Both : IsDefault ? ButtonRings.Default : ButtonRings.Cancel;
        // Lies just inside the two frames, its radius smaller to stay parallel to them: a button
        // 25 high has radii 7, 6 and, for the ring, 4. A very low button would go below zero
        // without the limit.
        Frame(2, std::max(Radius() - 2, 0.0), ToQColor(Ring));
    }
    const QColor Light = ToQColor(clBtnHighlight), Shadow = ToQColor(clBtnShadow);
    // Pressing swaps light and shadow, which makes the button look sunken. A raised small button
    // has the face colour outside instead of the light.
    const QColor Outer = Pressed ? Shadow : Small() ? ToQColor(Face) : Light;
    Frame(0, Radius() + 1, Outer);
    Frame(1, Radius(), Pressed ? Light : Shadow);
}

void TDButton::paintEvent(QPaintEvent*)
{
    const int W = width(), H = height();
    if (W < 1 || H < 1)
        return;
    const bool IsPressed = Pressed();
    const TColor Face = FColor == clNone ? clBtnFace : FColor;
    const bool Texture = FormCommon().WindowBackgroundTexture;

    // At device pixels: the rounded frames and the caption stay sharp.
    Bitmap.SetSize(W, H, clNone, devicePixelRatio());
    // SetSize keeps the pixels while size and ratio stay the same, so the last picture must be
    // covered first; otherwise the glow would add up from paint to paint.
    Bitmap.Bar(clBtnFace, ef16);
    DrawFace(IsPressed, Face, Texture);
    DrawContent();
    // Added after the content, so it brightens caption and picture too; the frames come later and
    // keep their colours.
    if (FHighNow && isEnabled() && !text().isEmpty()) {
        const TColor Glow = ScaleColor(Face, GlowFactor);
        if (Texture)
            Bitmap.GenerateRGBEx(0, 0, W - 1, H - 1, 0, gfFade2x, {Glow, clBlack, Glow, clBlack}, efAdd);
        else
            Bitmap.Bar(Glow, efAdd);
    }
    // Eight sixteenths: a channel of 100 under a highlight of 200 becomes 150. The caption is
    // tinted as well.
    if (hasFocus())
        Bitmap.Bar(2, 2, W - 3, H - 3, ColorToRGB(clHighlight), ef08);
    {
        // The block ends this painter before the bitmap's image is drawn to the widget.
        QPainter Painter(&Bitmap.Canvas());
        DrawRingAndFrames(Painter, IsPressed, Face);
    }

    QPainter Painter(this);
    if (Small()) {
        Painter.drawImage(0, 0, Bitmap.Image());
        return;
    }
    // The corners outside the rounded shape show the window behind.
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Qt::NoPen);
    // As a brush, the picture is cut to the rounded shape by the fill itself, with smooth edges.
    // The radius is that of the outer frame, so the cut follows it.
    Painter.setBrush(QBrush(Bitmap.Image()));
    Painter.drawRoundedRect(QRectF(rect()), Radius() + 1, Radius() + 1);
}
