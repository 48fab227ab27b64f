/*
 * Lets the user choose a colour through sliders, number fields, basic colours, system colours and
 * bit-depth reduction, in one window that GetColor makes on demand and keeps. The choice is held
 * in three forms, FNowColor as chosen, FNowRGB resolved to plain channels and FNowHLS, which
 * SetNowColor, SetByRGB and SetByHLS set together. Input handlers call one of these and then
 * Refresh, which redraws the pictures, rewrites the fields and hands the colour to OnApply. With
 * an OnApply callback the window runs live and Execute returns at once; without one it is modal
 * and the colour comes back through the reference. The controls must exist before the options are
 * loaded, and PlaceControls comes last because it measures the translated captions.
 */
#include "controls/uGColor.h"

#include "config/uDIniFile.h"
#include "controls/uAccelerators.h"
#include "controls/uDBitmap.h"
#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uDIniControls.h"
#include "controls/uMenuDraw.h"
#include "controls/uTranslateControls.h"
#include "lang/uDictionary.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace {

// A QPointer turns null when the form is destroyed, so GetColor can tell that it has to make a new
// one.
QPointer<TfGColor> fGColor;

// The section of MainIni in which RWOptions keeps the two combo boxes.
const QString Section = QStringLiteral("ColorDialog");
// The design measures. PlaceControls keeps them as the least sizes and moves or widens controls
// only where a caption needs more room.
constexpr int ClientWidth = 489;
constexpr int ClientHeight = 314;
constexpr int RowStep = 24;
constexpr int EditLeft = 88;
constexpr int ImageLeft = 148;
constexpr int SideLabelLeft = 272;
constexpr int SideLeft = 346;
constexpr int SideStep = 23;
constexpr int BasicTop = 188;
constexpr int CellSize = 16;
// The basic colours stand in three rows of 12.
constexpr int BasicColumns = 12;
constexpr int Swatch = 16;

// One row of the window for a colour part: label, edit and slider picture. Top is shared by the
// three, the picture standing 3 pixels lower.
struct TPartDesign {
    const char* Label;
    const char* Name; // the letter of LabelX, EditX and ImageX
    int Top;
    int ImageWidth;
};
// The order is fixed: the index is cast to TColorPart, and for the first three it is also the
// number of the byte in a TColor. The hue picture is 306 wide so that one pixel stands for 5 of
// the 1530 hues.
constexpr std::array<TPartDesign, ColorPartCount> PartDesigns = {{
    {"&Red", "R", 8, 256},
    {"&Green", "G", 8 + RowStep, 256},
    {"&Blue", "B", 8 + 2 * RowStep, 256},
    {"&Hue", "H", 112, 306},
    {"&Lightness", "L", 112 + RowStep, 256},
    {"&Saturation", "S", 112 + 2 * RowStep, 256},
}};

// The palette for 4 bits. Its order matters, since ReduceColor lets the later of two equally near
// colours win.
constexpr std::array<TColor, 16> StandardColors = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Channel 0 is the lowest byte, red, then green and blue: for 0xF0CAA6 channel 0 gives 0xA6 and
// channel 2 gives 0xF0.
int ChannelOf(TColor Color, int Channel) { return (Color >> (8 * Channel)) & 0xFF; }

// Clears one byte and puts Value there: channel 1 of 0x112233 set to 0xFF gives 0x11FF33. Value
// must lie in 0 to 255, as a larger one would spill into the next channel.
TColor WithChannel(TColor Color, int Channel, int Value)
{
    return TColor((uint32_t(Color) & ~(0xFFu << (8 * Channel))) | (uint32_t(Value) << (8 * Channel)));
}

// A label drawn by the framework: in a colour of its own, or with a shadow.
class TDrawnLabel : public QLabel {
public:
    TDrawnLabel(const QString& Text, QWidget* Parent, TColor Color, bool Shadow)
        : QLabel(Text, Parent), FColor(Color), FShadow(Shadow)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        const int Flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
        // The shadow goes first, one pixel right and down, so that the text itself lies over it.
        if (FShadow) {
            Painter.setPen(ToQColor(clBtnHighlight));
            Painter.drawText(rect().translated(1, 1), Flags, text());
        }
        Painter.setPen(ToQColor(FColor));
        Painter.drawText(rect(), Flags, text());
    }

private:
    TColor FColor;
    bool FShadow;
};

// A slider picture: filled by the window, picked in with the left button.
// It takes the focus, framed then, so that a screen reader reaches it.
class TColorSlider : public QWidget {
public:
    // Called at each repaint with the bitmap already sized, to draw the whole picture.
    std::function<void(TDBitmap& Bitmap)> OnFill;
    // X is in the widget's logical pixels and can lie outside 0 to Width - 1 while the mouse is
    // dragged; the receiver has to clamp it.
    std::function<void(int X, int Width)> OnPick;
    // A key moved the value: by Delta steps, or to an end (INT_MIN, INT_MAX).
    std::function<void(int Delta)> OnStep;
    explicit TColorSlider(QWidget* Parent) : QWidget(Parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    // The picture is drawn anew at each repaint, so a plain update() is enough after a colour
    // change. The focus frame comes after OnFill, which would otherwise paint over it.
    void paintEvent(QPaintEvent*) override
    {
        FBitmap.SetSize(width(), height(), clNone, devicePixelRatio());
        if (OnFill)
            OnFill(FBitmap);
        if (hasFocus())
            FBitmap.Border(0, 0, width() - 1, height() - 1, clHighlight, clHighlight, 1, ef16);
        QPainter(this).drawImage(0, 0, FBitmap.Image());
    }
    void focusInEvent(QFocusEvent* Event) override
    {
        update();
        QWidget::focusInEvent(Event);
    }
    void focusOutEvent(QFocusEvent* Event) override
    {
        update();
        QWidget::focusOutEvent(Event);
    }
    void mousePressEvent(QMouseEvent* Event) override { Pick(Event); }
    void mouseMoveEvent(QMouseEvent* Event) override
    {
        if (Event->buttons() & Qt::LeftButton)
            Pick(Event);
    }
    // As a slider takes them: the arrows a step, the page keys 16, Home and
    // End the ends.
    void keyPressEvent(QKeyEvent* Event) override
    {
        int Delta = 0;
        switch (Event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down: Delta = -1; break;
        case Qt::Key_Right:
        case Qt::Key_Up: Delta = 1; break;
        case Qt::Key_PageDown: Delta = -16; break;
        case Qt::Key_PageUp: Delta = 16; break;
        case Qt::Key_Home: Delta = std::numeric_limits<int>::min(); break;
        case Qt::Key_End: Delta = std::numeric_limits<int>::max(); break;
        default: QWidget::keyPressEvent(Event); return;
        }
        if (OnStep)
            OnStep(Delta);
    }

private:
    // Serves presses and moves alike: buttons() tells which buttons are down at that moment, so
    // dragging with the left one goes on picking.
    void Pick(QMouseEvent* Event)
    {
        if ((Event->buttons() & Qt::LeftButton) && OnPick)
            OnPick(Event->position().toPoint().x(), width());
    }
    TDBitmap FBitmap;
};

// One of the basic colours: a button named by its colour, so that the keys
// and a screen reader reach it; it takes the colour when pressed.
class TColorCell : public QAbstractButton {
public:
    // Connected to pressed rather than clicked, so the colour is taken as the mouse button goes
    // down, not on release.
    TColorCell(QWidget* Parent, TColor Color, std::function<void()> Click) : QAbstractButton(Parent), FColor(Color)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(ColorToString(Color));
        connect(this, &QAbstractButton::pressed, this, std::move(Click));
    }

protected:
    // The arrows walk the rows of 12 colours; Enter takes the colour as Space
    // does (rather than closing the window).
    void keyPressEvent(QKeyEvent* Event) override
    {
        // CreateBasicColors sets this property and the object name after construction; the arrow
        // keys depend on both.
        const int Index = property("Index").toInt();
        int Next = -1;
        switch (Event->key()) {
        case Qt::Key_Return:
        // click() emits pressed as well, so the callback of the constructor runs.
        case Qt::Key_Enter: click(); return;
        // Left and Right stop at the ends of a row: at index 12 the remainder is 0, so Left gives
        // -1 and nothing moves. Up from the first row gives a negative index and Down from the
        // last one past the end; the range check below drops both.
        case Qt::Key_Left: Next = Index % BasicColumns > 0 ? Index - 1 : -1; break;
        case Qt::Key_Right: Next = Index % BasicColumns < BasicColumns - 1 ? Index + 1 : -1; break;
        case Qt::Key_Up: Next = Index - BasicColumns; break;
        case Qt::Key_Down: Next = Index + BasicColumns; break;
        default: QAbstractButton::keyPressEvent(Event); return;
        }
        if (Next >= 0 && Next < BasicColorCount)
            if (auto* Cell = parentWidget()->findChild<QWidget*>(QStringLiteral("PanelColor%1").arg(Next)))
                Cell->setFocus(Qt::TabFocusReason);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        Painter.fillRect(rect(), ToQColor(FColor));
        if (hasFocus()) {
            Painter.setPen(ToQColor(NegativeColor(FColor)));
            Painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }

private:
    TColor FColor;
};

// The slider pictures are sliders to a screen reader.
QAccessibleInterface* SliderAccessible(const QString&, QObject* Object)
{
    // The slider class has no Q_OBJECT macro, so its meta-object is that of QWidget and neither
    // the class name nor qobject_cast would tell it apart; dynamic_cast does. Null for other
    // objects lets Qt go on to its other factories.
    if (auto* Slider = dynamic_cast<TColorSlider*>(Object))
        return new QAccessibleWidget(Slider, QAccessible::Slider);
    return nullptr;
}

// The frame around the basic colour equal to the current one.
class TFrameShape : public QWidget {
public:
    // The frame is raised above the cells; without this attribute it would catch the clicks meant
    // for the cell beneath.
    explicit TFrameShape(QWidget* Parent) : QWidget(Parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        const QColor Highlight = ToQColor(clHighlight);
        // QRect's bottom() and right() are the last pixels inside, so a bar 2 thick starts one
        // before them: at height 20 bottom() is 19 and the bar covers 18 and 19. Refresh makes the
        // frame 2 larger than the cell on each side, which leaves the cell's own pixels uncovered.
        const QRect R = rect();
        Painter.fillRect(R.left(), R.top(), R.width(), 2, Highlight);
        Painter.fillRect(R.left(), R.bottom() - 1, R.width(), 2, Highlight);
        Painter.fillRect(R.left(), R.top(), 2, R.height(), Highlight);
        Painter.fillRect(R.right() - 1, R.top(), 2, R.height(), Highlight);
    }
};

// The system colours in two columns of menu items side by side, each column
// a menu of its own so that it keeps the framework's menu look; the arrows
// go between the columns, Escape closes.
class TSystemColorPopup : public QFrame {
public:
    std::array<QMenu*, 2> Columns{};

    // Builds the two menus once and leaves the captions empty; Prepare fills them at each opening.
    // Choose gets the tag of the item, negative for "None".
    TSystemColorPopup(QWidget* Parent, const std::function<void(int Tag)>& Choose) : QFrame(Parent, Qt::Popup)
    {
        setObjectName(QStringLiteral("PopupMenu1"));
        setFrameStyle(QFrame::Box | QFrame::Plain);
        auto* Layout = new QHBoxLayout(this);
        Layout->setContentsMargins(1, 1, 1, 1);
        Layout->setSpacing(0);
        for (size_t Column = 0; Column < Columns.size(); ++Column) {
            QMenu* Menu = new QMenu(this);
            // As a plain widget the menu lies in the layout of this frame instead of opening as a
            // window of its own.
            Menu->setWindowFlags(Qt::Widget);
            Menu->setObjectName(QStringLiteral("SystemColors%1").arg(Column + 1));
            // The keys go to the menu that has the focus, so Left, Right and Escape have to be
            // caught there by eventFilter.
            Menu->installEventFilter(this);
            connect(Menu, &QMenu::triggered, this, [this, Choose](QAction* Item) {
                // The popup closes before the colour is applied, so whatever Choose sets off no
                // longer finds it open.
                close();
                Choose(Item->data().toInt());
            });
            Layout->addWidget(Menu, 0, Qt::AlignTop);
            Columns[Column] = Menu;
        }
        // Tags 0 to 12 fill the first column; 13 to 24 and "None" with -1 fill the second, 13 rows
        // in both.
        for (const TSystemColorItem& Item : SystemColorItems) {
            // The second column starts with "Highlight".
            QAction* Action = Columns[Item.Tag >= 13 || Item.Tag < 0 ? 1 : 0]->addAction(QString());
            Action->setObjectName(QLatin1String(Item.Name));
            Action->setData(Item.Tag);
        }
        for (QMenu* Menu : Columns)
            PrepareMenuItems(Menu);
    }

    // Swatches and captions as the desktop and the language are now.
    void Prepare()
    {
        for (QMenu* Menu : Columns) {
            for (QAction* Item : Menu->actions()) {
                // The object name stays as the table gives it while the text changes, so a later
                // translation starts from the same source again. Accelerators are assigned
                // afterwards, since setText replaces the whole caption.
                Item->setText(TranslateText(Item->objectName()));
                Item->setIcon(SwatchIcon(Item->data().toInt() < 0 ? clNone : SystemColor(Item->data().toInt())));
            }
            AssignMenuAccelerators(Menu);
            // A hidden menu does not tell its layout that its texts grew.
            Menu->updateGeometry();
        }
    }

    // The order counts: the texts are set first, the menus are shown because hidden widgets take
    // no room in a layout, and only then does adjustSize give the size needed to keep the popup on
    // the screen.
    void Popup(const QPoint& GlobalPos)
    {
        Prepare();
        for (QMenu* Menu : Columns)
            Menu->show();
        adjustSize();
        QRect Bounds(GlobalPos, size());
        if (const QScreen* Screen = QGuiApplication::screenAt(GlobalPos)) {
            const QRect Area = Screen->availableGeometry();
            // Moves the popup left only if it would cross the right edge: 300 wide at x 1800 it
            // ends at 2099, so on an area ending at 1919 it starts at 1620. The bottom works the
            // same way.
            Bounds.moveRight(std::min(Bounds.right(), Area.right()));
            Bounds.moveBottom(std::min(Bounds.bottom(), Area.bottom()));
        }
        move(Bounds.topLeft());
        show();
        Columns[0]->setFocus();
        Columns[0]->setActiveAction(Columns[0]->actions().value(0));
    }

protected:
    // Returning false leaves the key to the menu, which handles Up, Down and Enter itself. With
    // just two columns, Left and Right both lead to the other one.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Escape) {
            close();
            return true;
        }
        if (Key != Qt::Key_Left && Key != Qt::Key_Right)
            return false;
        // The same row of the other column.
        const size_t From = Watched == Columns[0] ? 0 : 1;
        QMenu* To = Columns[1 - From];
        // Row is -1 when no item is active; the clamp below turns that into the first row, and a
        // row past the end of the other column into its last.
        const int Row = int(Columns[From]->actions().indexOf(Columns[From]->activeAction()));
        To->setFocus();
        To->setActiveAction(To->actions().value(std::clamp(Row, 0, int(To->actions().size()) - 1)));
        return true;
    }

private:
    static QIcon SwatchIcon(TColor Color)
    {
        QPixmap Picture(Swatch, Swatch);
        Picture.fill(Qt::transparent);
        QPainter Painter(&Picture);
        // "None" is the frame alone, as it would stand on a window.
        Painter.setPen(ToQColor(NegativeColor(Color == clNone ? SystemColor(5) : Color)));
        if (Color != clNone)
            Painter.setBrush(ToQColor(Color));
        // A one-pixel pen also draws the right and bottom edge, so a side of 15 fills the 16
        // pixels.
        Painter.drawRect(0, 0, Swatch - 1, Swatch - 1);
        return QIcon(Picture);
    }
};

// A number as the chosen display writes it: "$" and hexadecimal digits, or
// decimal; without groups, as it is typed.
QString NumberText(int64_t Value, bool Hexadecimal)
{
    // The sign stands before the "$" and the digits are those of the absolute value: the -1 shown
    // for the hue of a grey becomes "-$1".
    if (!Hexadecimal)
        return NumberToText(Value, 0, ofIO);
    // The base is 16 while this object lives, which covers the NumberToText call in the return
    // statement.
    const TNumberBaseScope Base(16);
    return (Value < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + NumberToText(std::abs(Value), 0, ofIO);
}

} // namespace

// Name is both the item's object name and the text to translate; Tag is the number given to
// SystemColor, or -1 for "None". The order here is the order of the rows in the popup.
const std::array<TSystemColorItem, 26> SystemColorItems = {{
    {"ScrollBar", 0},        {"Background", 1},    {"ActiveCaption", 2},  {"InactiveCaption", 3},
    {"Menu", 4},             {"Window", 5},        {"WindowFrame", 6},    {"MenuText", 7},
    {"WindowText", 8},       {"CaptionText", 9},   {"ActiveBorder", 10},  {"InactiveBorder", 11},
    {"AppWorkSpace", 12},    {"Highlight", 13},    {"HighlightText", 14}, {"BtnFace", 15},
    {"BtnShadow", 16},       {"GrayText", 17},     {"BtnText", 18},       {"InactiveCaptionText", 19},
    {"BtnHighlight", 20},    {"3DDkShadow", 21},   {"3DLight", 22},       {"InfoText", 23},
    {"InfoBk", 24},          {"None", -1},
}};

// Indexes 0 to 11 are spectrum colours 127.5 apart, rounded down: 0, 127, 255 and so on up to
// 1402.
TColor BasicColor(int Index)
{
    if (Index < 12)
        return SpectrumColor(Index * 255 / 2);
    // The second row is the first at half strength, rounded up: 255 becomes 128 and 0 stays 0.
    if (Index < 24) {
        const TColor Full = BasicColor(Index - 12);
        return RGBColor((RedOf(Full) + 1) / 2, (GreenOf(Full) + 1) / 2, (BlueOf(Full) + 1) / 2);
    }
    if (Index == 24)
        return clBlack;
    // Greys from index 25 on, 32 apart: 25 gives 64, 26 gives 96, and 31 would give 256, which is
    // capped to 255, white.
    if (Index < 32) {
        const int Grey = std::min((Index - 23) * 32, 255);
        return RGBColor(Grey, Grey, Grey);
    }
    // The last four places of the third row. An index past the end gives the last of them.
    constexpr TColor Others[4] = {0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};
    return Others[std::clamp(Index - 32, 0, 3)];
}

// Shows what is left of a plain RGB colour at a bit depth. Callers pass FNowRGB, where system
// colours are already resolved.
TColor ReduceColor(TColor Color, int BitDepth)
{
    const auto TopBits = [Color](int Bits) {
        const int Max = (1 << Bits) - 1;
        // Keeps the top bits of a channel and stretches them over 0 to 255 again, so that white
        // stays white: with 5 bits 200 becomes 25 of 31 and then 205.
        const auto Reduce = [&](int Channel) { return (Channel >> (8 - Bits)) * 255 / Max; };
        return RGBColor(Reduce(RedOf(Color)), Reduce(GreenOf(Color)), Reduce(BlueOf(Color)));
    };
    switch (BitDepth) {
    case 1:
        return NegativeColor(NegativeColor(Color));
    case 4: {
        TColor Nearest = clBlack;
        int Best = std::numeric_limits<int>::max();
        for (TColor Standard : StandardColors) {
            // The distance is the sum of the three channel differences.
            int Distance = 0;
            for (int Channel = 0; Channel < 3; ++Channel)
                Distance += std::abs(ChannelOf(Color, Channel) - ChannelOf(Standard, Channel));
            // On a tie the later one.
            if (Distance <= Best) {
                // 0x404040 is 192 away from each of the first eight colours, so the last of those,
                // 0x808080, is taken.
                Best = Distance;
                Nearest = Standard;
            }
        }
        return Nearest;
    }
    case 15:
        return TopBits(5);
    case 18:
        return TopBits(6);
    case 24:
        return Color & 0xFFFFFF;
    // Other depths leave the colour as it is, with its highest byte.
    default:
        return Color;
    }
}

TfGColor::TfGColor(QWidget* Parent) : TfInputForm(Parent)
{
    // The factory is installed once per process, although the form can be made again after
    // FreeGColor.
    static std::once_flag Installed;
    std::call_once(Installed, [] { QAccessible::installFactory(SliderAccessible); });
    setObjectName(QStringLiteral("fGColor"));
    SetCaption(QStringLiteral("Enter color"));
    setFixedSize(ClientWidth, ClientHeight);
    CreateParts();
    CreateColorButtons();
    CreateBasicColors();
    CreateSystemColorMenu();
    PlaceBottomButtons({ButtonCancel, ButtonOk});
    // Live, OK applies the colour once more (after the window closed).
    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        if (OnApply)
            OnApply(FNowColor);
    });
    // Loading may change a combo box and so run Refresh, which uses the edits, the colour buttons
    // and the basic colours; they must have been made by now.
    RWOptions(false);
    if (Dictionary)
        TranslateForm(*Dictionary, this);
    // The window is created: the buttons take their captions' rule now, not
    // when the colour buttons already show colour names.
    ensurePolished();
    PlaceControls();
}

// Works in two passes: it first finds the width that the captions need, never less than the
// design, and then stretches the rightmost controls to that width less a margin of 8.
void TfGColor::PlaceControls()
{
    // The widest size hint, but at least Least, so short captions keep the design layout.
    const auto Widest = [](const auto& Controls, int Least) {
        int Result = Least;
        for (const QWidget* Control : Controls)
            Result = std::max(Result, Control->sizeHint().width());
        return Result;
    };
    // The left column of labels, then the edits, the sliders and "Invert".
    std::vector<QWidget*> LeftLabels(Labels.begin(), Labels.end());
    LeftLabels.push_back(LabelRGB);
    const int LabelWidth = Widest(LeftLabels, EditLeft - 12);
    // With the least label width of 76 this gives 88, the design's EditLeft, and ImageX becomes
    // 148. A label of 100 moves the edits to 112 and the pictures to 172.
    const int EditX = 8 + LabelWidth + 4;
    const int ImageX = EditX + ImageLeft - EditLeft;
    int Width = ClientWidth;
    for (int i = 0; i < ColorPartCount; ++i) {
        const int Top = PartDesigns[size_t(i)].Top;
        Labels[size_t(i)]->setGeometry(8, Top, LabelWidth, 22);
        Edits[size_t(i)]->move(EditX, Top);
        Images[size_t(i)]->move(ImageX, Top + 3);
        // right() is the last pixel inside, hence the + 1 before the margin.
        Width = std::max(Width, Images[size_t(i)]->geometry().right() + 1 + 8);
    }
    const int InvertX = ImageX + 256 + 8;
    const int InvertWidth = Widest(InvertButtons, ClientWidth - 8 - (ImageLeft + 256 + 8));
    Width = std::max(Width, InvertX + InvertWidth + 8);
    const int RGBTop = LabelRGB->y();
    LabelRGB->setGeometry(8, RGBTop, LabelWidth, 22);
    EditRGBA->move(EditX, RGBTop);
    LabelNF->adjustSize();
    // The label ends at 322 as designed, which puts the box at 330, unless the edit to its left
    // reaches too far.
    const int FormatX = std::max(EditRGBA->geometry().right() + 1 + 8, 322 - LabelNF->width());
    LabelNF->setGeometry(FormatX, RGBTop, LabelNF->width(), 22);
    const int FormatBoxX = LabelNF->geometry().right() + 1 + 8;
    Width = std::max(Width, FormatBoxX + ComboBoxNF->sizeHint().width() + 8);

    // The colour buttons right of the basic colours, with their labels.
    const int SideLabelWidth = Widest(SideLabels, SideLeft - SideLabelLeft - 6);
    const int SideX = SideLabelLeft + SideLabelWidth + 6;
    const int DepthWidth = std::max(66, ComboBoxBitDepth->sizeHint().width());
    // A colour's number, the longest of the names it may show but the rare ones.
    const int ValueWidth = PanelNowBitColor->SizeFor(QStringLiteral("$00FFFFFF")).width();
    Width = std::max(Width, SideX + DepthWidth + 4 + ValueWidth + 8);

    setFixedSize(Width, ClientHeight);
    for (TDButton* Invert : InvertButtons)
        Invert->setGeometry(InvertX, Invert->y(), Width - 8 - InvertX, 22);
    ComboBoxNF->setGeometry(FormatBoxX, RGBTop, Width - 8 - FormatBoxX, 22);
    for (size_t Row = 0; Row < SideLabels.size(); ++Row)
        SideLabels[Row]->setGeometry(SideLabelLeft, BasicTop + int(Row) * SideStep, SideLabelWidth, 22);
    for (TDButton* Button : {PanelDefaultColor, PanelPrevious, PanelCurrent})
        Button->setGeometry(SideX, Button->y(), Width - 8 - SideX, 22);
    ComboBoxBitDepth->setGeometry(SideX, PanelNowBitColor->y(), DepthWidth, 22);
    PanelNowBitColor->setGeometry(SideX + DepthWidth + 4, PanelNowBitColor->y(), Width - 8 - SideX - DepthWidth - 4, 22);
    // Placed a second time, since the constructor did it before the final width was known.
    PlaceBottomButtons({ButtonCancel, ButtonOk});
}

TfGColor::~TfGColor() = default;

void TfGColor::CreateParts()
{
    const TColor Face = clBtnFace;
    const TColor LabelColors[3] = {MixColors(Face, RGBColor(255, 0, 0)), MixColors(Face, RGBColor(0, 255, 0)),
                                   MixColors(Face, RGBColor(0, 0, 255))};
    for (int i = 0; i < ColorPartCount; ++i) {
        const TPartDesign& Design = PartDesigns[size_t(i)];
        const QString Letter = QLatin1String(Design.Name);
        const bool Channel = i < 3;
        // The labels of red, green and blue are tinted with their colour and have no shadow; the
        // other three use the window's text colour with one.
        auto* Label = new TDrawnLabel(QLatin1String(Design.Label), this, Channel ? LabelColors[i] : clWindowText, !Channel);
        Label->setObjectName(QStringLiteral("Label") + Letter);
        Label->setGeometry(8, Design.Top, EditLeft - 12, 22);
        auto* Edit = new TDEdit(this);
        Edit->setObjectName(QStringLiteral("Edit") + Letter);
        Edit->setProperty("Tag", i);
        Edit->setGeometry(EditLeft, Design.Top, 52, 22);
        Label->setBuddy(Edit);
        connect(Edit, &QLineEdit::textChanged, this, [this, i] { EditChange(i); });
        auto* Image = new TColorSlider(this);
        Image->setObjectName(QStringLiteral("Image") + Letter);
        Image->setGeometry(ImageLeft, Design.Top + 3, Design.ImageWidth, 16);
        Image->setAccessibleName(RemoveAccelerators(QLatin1String(Design.Label)));
        Image->OnFill = [this, i](TDBitmap& Bitmap) { FillImage(TColorPart(i), Bitmap); };
        Image->OnPick = [this, i](int X, int Width) { PickInImage(TColorPart(i), X, Width); };
        Image->OnStep = [this, i](int Delta) { StepInImage(TColorPart(i), Delta); };
        Labels[size_t(i)] = Label;
        Edits[size_t(i)] = Edit;
        Images[size_t(i)] = Image;
        if (Channel) {
            TDButton* Invert = AddButton(qPrintable(QStringLiteral("Button") + Letter), "&Invert",
                                         ImageLeft + 256 + 8, Design.Top);
            Invert->resize(ClientWidth - 8 - Invert->x(), 22);
            // 200 becomes 55. The result is a plain RGB colour even if a system colour was chosen
            // before.
            connect(Invert, &QPushButton::clicked, this, [this, i] {
                if (SetByRGB(WithChannel(FNowRGB, i, 255 - ChannelOf(FNowRGB, i))))
                    Refresh();
            });
            InvertButtons[size_t(i)] = Invert;
        }
    }

    const int RGBTop = 84;
    LabelRGB = new QLabel(QStringLiteral("RGB"), this);
    LabelRGB->setObjectName(QStringLiteral("LabelRGB"));
    LabelRGB->setGeometry(8, RGBTop, EditLeft - 12, 22);
    EditRGBA = new TDEdit(this);
    EditRGBA->setObjectName(QStringLiteral("EditRGBA"));
    // -1 marks the edit for the whole colour, as in EditChange.
    EditRGBA->setProperty("Tag", -1);
    EditRGBA->setGeometry(EditLeft, RGBTop, 110, 22);
    LabelRGB->setBuddy(EditRGBA);
    connect(EditRGBA, &QLineEdit::textChanged, this, [this] { EditChange(-1); });

    LabelNF = new QLabel(QStringLiteral("&Format"), this);
    LabelNF->setObjectName(QStringLiteral("LabelNF"));
    LabelNF->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelNF->setGeometry(240, RGBTop, 82, 22);
    ComboBoxNF = new QComboBox(this);
    ComboBoxNF->setObjectName(QStringLiteral("ComboBoxNF"));
    // English: the window's translation gives them the language and follows it.
    ComboBoxNF->addItems({QStringLiteral("Decadic"), QStringLiteral("Hexadecimal")});
    ComboBoxNF->setGeometry(330, RGBTop, ClientWidth - 8 - 330, 22);
    LabelNF->setBuddy(ComboBoxNF);
    // Only the way of writing changes, so the edits are rewritten, none left out, and OnApply is
    // not called.
    connect(ComboBoxNF, &QComboBox::currentIndexChanged, this, [this] { WriteEdits(nullptr); });
}

void TfGColor::CreateColorButtons()
{
    // Makes one labelled row; Row gives both its height in the window and its place in SideLabels,
    // which PlaceControls relies on.
    const auto AddRow = [this](const char* Name, const char* Caption, int Row) {
        auto* Label = new QLabel(QLatin1String(Caption), this);
        Label->setObjectName(QStringLiteral("Label") + QLatin1String(Name));
        Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label->setGeometry(SideLabelLeft, BasicTop + Row * SideStep, SideLeft - SideLabelLeft - 6, 22);
        auto* Button = new TDButton(this);
        Button->setObjectName(QLatin1String(Name));
        SetShowsValue(Button);
        Button->setGeometry(SideLeft, BasicTop + Row * SideStep, ClientWidth - 8 - SideLeft, 22);
        Label->setBuddy(Button);
        SideLabels[size_t(Row)] = Label;
        return std::pair(Label, Button);
    };
    PanelDefaultColor = AddRow("PanelDefaultColor", "&Default", 0).second;
    PanelPrevious = AddRow("PanelPrevious", "&Previous", 1).second;
    PanelCurrent = AddRow("PanelCurrent", "C&urrent", 2).second;
    // This button only shows the current colour: it has no click handler and stays out of the tab
    // order.
    PanelCurrent->setFocusPolicy(Qt::NoFocus);
    const auto [LabelBitDepth, Reduced] = AddRow("PanelNowBitColor", "R&educed", 3);
    PanelNowBitColor = Reduced;
    // The label of this row becomes the buddy of the combo box below, so the button needs a name
    // of its own for a screen reader.
    PanelNowBitColor->setAccessibleName(QStringLiteral("Reduced"));
    ComboBoxBitDepth = new QComboBox(this);
    ComboBoxBitDepth->setObjectName(QStringLiteral("ComboBoxBitDepth"));
    for (int Depth : BitDepths)
        ComboBoxBitDepth->addItem(NumberToText(Depth) + QStringLiteral(" bit"));
    // Filling the box and setting its index come before the connect: Refresh would otherwise run
    // while the basic colours and their frame do not exist yet.
    ComboBoxBitDepth->setCurrentIndex(int(BitDepths.size()) - 1);
    ComboBoxBitDepth->setGeometry(SideLeft, Reduced->y(), 66, 22);
    LabelBitDepth->setBuddy(ComboBoxBitDepth);
    Reduced->setGeometry(SideLeft + 70, Reduced->y(), ClientWidth - 8 - SideLeft - 70, 22);
    connect(ComboBoxBitDepth, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });

    connect(PanelDefaultColor, &QPushButton::clicked, this, [this] {
        SetNowColor(DefColor);
        Refresh();
    });
    connect(PanelPrevious, &QPushButton::clicked, this, [this] {
        SetNowColor(CurColor);
        Refresh();
    });
    // Takes over the reduced colour. It is computed from the resolved colour, so a system colour
    // turns into a plain one here.
    connect(PanelNowBitColor, &QPushButton::clicked, this, [this] {
        SetNowColor(ReduceColor(FNowRGB, BitDepth()));
        Refresh();
    });
}

void TfGColor::CreateBasicColors()
{
    auto* Bevel = new QFrame(this);
    Bevel->setObjectName(QStringLiteral("BevelBasicColors"));
    Bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // 12 columns 20 apart with a margin of 8: the last cell starts at 228 and ends at 244, and 8
    // more give 252.
    Bevel->setGeometry(8, BasicTop, 12 * 20 + 12, 56 + CellSize + 8);
    BevelBasicColors = Bevel;
    for (int i = 0; i < BasicColorCount; ++i) {
        const TColor Color = BasicColor(i);
        auto* Cell = new TColorCell(Bevel, Color, [this, Color] {
            SetNowColor(Color);
            Refresh();
        });
        Cell->setObjectName(QStringLiteral("PanelColor%1").arg(i));
        Cell->setProperty("Index", i);
        // The third row stands apart at 56; subtracting 472 brings index 24 to x 8 and index 35 to
        // 228, in line with the rows above.
        const QPoint Place = i < 24 ? QPoint((i % 12) * 20 + 8, (i / 12) * 20 + 8) : QPoint(i * 20 - 472, 56);
        Cell->setGeometry(QRect(Place, QSize(CellSize, CellSize)));
        PanelColor[size_t(i)] = Cell;
    }
    // A child of the same bevel as the cells, so Refresh can use a cell's geometry without
    // converting it.
    ShapeBorder = new TFrameShape(Bevel);
    ShapeBorder->setObjectName(QStringLiteral("ShapeBorder"));
    ShapeBorder->hide();
}

void TfGColor::CreateSystemColorMenu()
{
    auto* Popup = new TSystemColorPopup(this, [this](int Tag) {
        SetNowColor(Tag < 0 ? clNone : SystemColor(Tag));
        Refresh();
    });
    PopupMenu1 = Popup;
    SystemColorColumns = Popup->Columns;
}

// The cast holds because CreateSystemColorMenu stores nothing but a TSystemColorPopup in
// PopupMenu1.
void TfGColor::PopupSystemColors(const QPoint& GlobalPos) { static_cast<TSystemColorPopup*>(PopupMenu1)->Popup(GlobalPos); }

void TfGColor::contextMenuEvent(QContextMenuEvent* Event) { PopupSystemColors(Event->globalPos()); }

// Reads the two combo boxes or, with Save, writes them. Without MainIni they keep the indexes they
// have.
void TfGColor::RWOptions(bool Save)
{
    if (!MainIni)
        return;
    RWComboBox(*MainIni, Section, ComboBoxBitDepth, Save);
    RWComboBox(*MainIni, Section, ComboBoxNF, Save);
}

// OK, Cancel and closing all end in hiding the window, so the options are saved here for every way
// out.
void TfGColor::hideEvent(QHideEvent* Event)
{
    RWOptions(true);
    TfInputForm::hideEvent(Event);
}

// The clamp covers an index of -1, which a combo box has when nothing is selected.
int TfGColor::BitDepth() const { return BitDepths[size_t(std::clamp(ComboBoxBitDepth->currentIndex(), 0, 5))]; }

bool TfGColor::Hexadecimal() const { return ComboBoxNF->currentIndex() == 1; }

// Keeps a system colour or clNone as itself in FNowColor while the other two hold what it looks
// like now. It does not report a change; the caller runs Refresh.
void TfGColor::SetNowColor(TColor Color)
{
    FNowColor = Color;
    FNowRGB = ColorToRGB(Color);
    FNowHLS = RGBToHLS(FNowRGB);
}

bool TfGColor::SetByRGB(TColor RGB)
{
    // The second test matters when a system colour is chosen that looks just like RGB: the plain
    // colour then still replaces it and counts as a change.
    if (RGB == FNowRGB && RGB == FNowColor)
        return false;
    FNowColor = FNowRGB = RGB;
    FNowHLS = RGBToHLS(RGB);
    return true;
}

bool TfGColor::SetByHLS(THLSColor HLS)
{
    if (HLS.H == FNowHLS.H && HLS.L == FNowHLS.L && HLS.S == FNowHLS.S)
        return false;
    // The given values are stored, not worked out again from the RGB colour. So the hue survives
    // when lightness is drawn down to 0, where the colour is black, and back up.
    FNowHLS = HLS;
    FNowColor = FNowRGB = HLSToRGB(HLS);
    return true;
}

void TfGColor::ShowColor(TDButton* Button, TColor Color) const
{
    Button->SetColor(Color);
    Button->setText(ColorToString(Color));
    QPalette Colours = Button->palette();
    // The caption is set off from the button's colour; clNone has no colour to contrast with and
    // takes the window's text colour.
    Colours.setColor(QPalette::ButtonText, ToQColor(Color == clNone ? clWindowText : NegativeColor(Color)));
    Button->setPalette(Colours);
}

// Brings the whole window in line with the current colour and then tells OnApply. Typing is the
// edit being typed in, or null; its text is left alone so that a half-typed number and the cursor
// stay.
void TfGColor::Refresh(const QWidget* Typing)
{
    ShowColor(PanelCurrent, FNowColor);
    ShowColor(PanelNowBitColor, ReduceColor(FNowRGB, BitDepth()));
    for (QWidget* Image : Images)
        Image->update();
    int Found = -1;
    // Compares the colour as chosen, not as resolved, so a system colour that merely looks like a
    // basic one gets no frame.
    for (int i = 0; i < BasicColorCount && Found < 0; ++i)
        if (BasicColor(i) == FNowColor)
            Found = i;
    if (Found >= 0) {
        ShapeBorder->setGeometry(PanelColor[size_t(Found)]->geometry().adjusted(-2, -2, 2, 2));
        ShapeBorder->show();
        ShapeBorder->raise();
    } else
        ShapeBorder->hide();
    WriteEdits(Typing);
    if (OnApply)
        OnApply(FNowColor);
}

void TfGColor::WriteEdits(const QWidget* Typing)
{
    const bool Hex = Hexadecimal();
    // A grey has no hue and is shown as -1; EditChange turns -1 back into GreyHue.
    const int Hue = FNowHLS.H == GreyHue ? -1 : FNowHLS.H;
    const int64_t Values[ColorPartCount] = {RedOf(FNowRGB), GreenOf(FNowRGB), BlueOf(FNowRGB),
                                            Hue,            FNowHLS.L,        FNowHLS.S};
    const auto Write = [Typing](TDEdit* Edit, const QString& Text) {
        if (Edit == Typing)
            return;
        // Without the blocker setText would fire textChanged, and EditChange would set the colour
        // again from the numbers just written.
        const QSignalBlocker Quiet(Edit);
        Edit->setText(Text);
    };
    for (int i = 0; i < ColorPartCount; ++i)
        Write(Edits[size_t(i)], NumberText(Values[i], Hex));
    // Hexadecimal goes through uint32_t so that a colour with its top bit set is written by its 32
    // bits rather than with a minus sign.
    Write(EditRGBA, NumberText(Hex ? int64_t(uint32_t(FNowColor)) : int64_t(FNowColor), Hex));
}

// Paints in each column the colour that would result if the part had that column's value and the
// other parts stayed, then marks the current value.
void TfGColor::FillImage(TColorPart Part, TDBitmap& Bitmap) const
{
    const int W = Bitmap.Width(), H = Bitmap.Height();
    // A width of 1 would divide by zero below.
    if (W < 2)
        return;
    for (int x = 0; x < W; ++x) {
        // The first column gives 0 and the last 255; in a picture 256 wide the value is the column
        // itself.
        const int V = int(std::lround(x * 255.0 / (W - 1)));
        TColor Color;
        switch (Part) {
        case cpRed:
        case cpGreen:
        case cpBlue: Color = WithChannel(FNowRGB, Part, V); break;
        case cpHue: {
            // The 306 columns run over hues 0 to 1529. Without saturation the hue has no effect,
            // so the whole strip is drawn as the grey.
            const int Hue = FNowHLS.S == 0 ? GreyHue : int(std::lround(x * 1529.0 / (W - 1)));
            Color = HLSToRGB({Hue, FNowHLS.L, FNowHLS.S});
            break;
        }
        case cpLightness: Color = HLSToRGB({FNowHLS.H, V, FNowHLS.S}); break;
        default: Color = HLSToRGB({FNowHLS.H, FNowHLS.L, V}); break;
        }
        Bitmap.Bar(x, 0, x, H - 1, Color, ef16);
    }
    int Marker;
    switch (Part) {
    case cpRed:
    case cpGreen:
    case cpBlue: Marker = ChannelOf(FNowRGB, Part); break;
    case cpHue: Marker = FNowHLS.H; break;
    case cpLightness: Marker = FNowHLS.L; break;
    default: Marker = FNowHLS.S; break;
    }
    if (Part == cpHue) {
        // A grey has no place on the hue strip, so no marker is drawn.
        if (Marker == GreyHue)
            return;
        // The reverse of the scale in PickInImage: on 306 pixels hue 765 is marked at 153, and a
        // click at 153 picks 765.
        Marker = int(std::lround(Marker * double(W) / 1530));
    } else
        Marker = int(std::lround(Marker * (W - 1) / 255.0));
    Bitmap.Line(Marker, 0, Marker, H - 1, NegativeColor(FNowColor), ef16);
}

void TfGColor::PickInImage(TColorPart Part, int X, int Width)
{
    if (Width < 1)
        return;
    // A drag can leave the picture; it then picks the nearest end.
    X = std::clamp(X, 0, Width - 1);
    // On 256 pixels the value equals X. On a very wide picture rounding could reach 256, hence the
    // clamp.
    const int V = std::clamp(int(std::lround(X * 256.0 / Width)), 0, 255);
    bool Changed;
    switch (Part) {
    case cpRed:
    case cpGreen:
    case cpBlue: Changed = SetByRGB(WithChannel(FNowRGB, Part, V)); break;
    case cpHue:
        Changed = SetByHLS({std::clamp(int(std::lround(X * 1530.0 / Width)), 0, 1529), FNowHLS.L, FNowHLS.S});
        break;
    case cpLightness: Changed = SetByHLS({FNowHLS.H, V, FNowHLS.S}); break;
    default: Changed = SetByHLS({FNowHLS.H, FNowHLS.L, V}); break;
    }
    if (Changed)
        Refresh();
}

void TfGColor::StepInImage(TColorPart Part, int Delta)
{
    // The two extreme deltas mean the ends and are tested before the addition, which would
    // overflow with them. Other steps stop at the limits: 250 plus 16 gives 255.
    const auto Stepped = [Delta](int Value, int Min, int Max) {
        if (Delta == std::numeric_limits<int>::min())
            return Min;
        if (Delta == std::numeric_limits<int>::max())
            return Max;
        return std::clamp(Value + Delta, Min, Max);
    };
    bool Changed;
    switch (Part) {
    case cpRed:
    case cpGreen:
    case cpBlue: Changed = SetByRGB(WithChannel(FNowRGB, Part, Stepped(ChannelOf(FNowRGB, Part), 0, 255))); break;
    case cpHue:
        // A grey starts from hue 0, since GreyHue is no position on the scale.
        Changed = SetByHLS({Stepped(FNowHLS.H == GreyHue ? 0 : FNowHLS.H, 0, 1529), FNowHLS.L, FNowHLS.S});
        break;
    case cpLightness: Changed = SetByHLS({FNowHLS.H, Stepped(FNowHLS.L, 0, 255), FNowHLS.S}); break;
    default: Changed = SetByHLS({FNowHLS.H, FNowHLS.L, Stepped(FNowHLS.S, 0, 255)}); break;
    }
    if (Changed)
        Refresh();
}

// Runs at each change of an edit's text, with the part's number or -1 for the whole colour.
// WriteEdits blocks this signal for its own texts.
void TfGColor::EditChange(int Tag)
{
    TDEdit* Edit = Tag < 0 ? EditRGBA : Edits[size_t(Tag)];
    const QString Text = Edit->text();
    bool Changed;
    if (Tag < 0) {
        // The limits reach from the least int32_t to the greatest uint32_t, so a colour can be
        // typed signed or unsigned: -1 and 4294967295 fold into the same 32 bits.
        const TColor Typed = TColor(uint32_t(TextToInt64(Text, ifDisplay, std::numeric_limits<int32_t>::min(),
                                                         FNowColor, std::numeric_limits<uint32_t>::max(), 1,
                                                         &Messages)));
        // A system colour or clNone is kept as itself, resolved for the rest.
        if (Typed != (Typed & 0xFFFFFF)) {
            // The comparison must come before SetNowColor, which overwrites FNowColor.
            Changed = Typed != FNowColor;
            SetNowColor(Typed);
        } else
            Changed = SetByRGB(Typed);
    } else if (Tag < 3) {
        const uint8_t Value = TextToByte(Text, ifDisplay, uint8_t(ChannelOf(FNowRGB, Tag)), &Messages);
        Changed = SetByRGB(WithChannel(FNowRGB, Tag, Value));
    } else if (Tag == cpHue) {
        // -1 is allowed and means grey, as WriteEdits shows it.
        const int Hue = TextToInteger(Text, ifDisplay, -1, FNowHLS.H == GreyHue ? -1 : FNowHLS.H, 1529, 1, &Messages);
        Changed = SetByHLS({Hue < 0 ? GreyHue : Hue, FNowHLS.L, FNowHLS.S});
    } else {
        THLSColor HLS = FNowHLS;
        // Refers into the local copy, so FNowHLS still holds the old values when SetByHLS compares
        // them.
        int& Part = Tag == cpLightness ? HLS.L : HLS.S;
        Part = TextToByte(Text, ifDisplay, uint8_t(Part), &Messages);
        Changed = SetByHLS(HLS);
    }
    // The messages of this reading become the edit's tooltip and are cleared, so the next reading
    // does not repeat them. With none, an old tooltip is replaced too.
    Edit->setToolTip(Messages.ToString());
    Messages.Clear();
    if (Changed)
        Refresh(Edit);
}

// Starts a choice. While the window is open for a modal call a second one is refused with false; a
// live window is taken over by the new call.
bool TfGColor::Execute(const QString& Caption, TColor& Color, TColor DefaultColor, TOnApplyColor Apply)
{
    if (isVisible() && !Live())
        return false;
    // Set before Refresh, so a live caller gets the starting colour applied at once.
    OnApply = std::move(Apply);
    // The starting colour serves the "Previous" button and, in Cancelled, the way back.
    CurColor = Color;
    DefColor = DefaultColor;
    SetInputCaption(Caption);
    SetNowColor(Color);
    ShowColor(PanelPrevious, CurColor);
    ShowColor(PanelDefaultColor, DefColor);
    Refresh();
    Edits[cpRed]->setFocus();
    if (OnApply) {
        // Live, true only means that the window was shown: Color is not written, and the choices
        // arrive through OnApply.
        ShowLive();
        return true;
    }
    // When the user cancels, Color keeps its value.
    if (!ShowModal())
        return false;
    Color = FNowColor;
    return true;
}

// Live changes have already been applied, so cancelling applies the starting colour again, if it
// differs. A modal call has no OnApply and nothing to undo.
void TfGColor::Cancelled()
{
    if (OnApply && CurColor != FNowColor)
        OnApply(CurColor);
}

bool GetColor(const QString& Caption, TColor& Color, TColor DefaultColor, TOnApplyColor OnApply)
{
    if (!fGColor)
        fGColor = new TfGColor;
    return fGColor->Execute(Caption, Color, DefaultColor, std::move(OnApply));
}

// Null before the first GetColor and after FreeGColor.
TfGColor* GColorForm() { return fGColor; }

// Harmless when no form exists, as deleting null does nothing. The QPointer clears itself, so a
// later GetColor makes a new form.
void FreeGColor() { delete fGColor.data(); }
