/*
 * Paints the items of drop-down menus through a proxy style and gives them pictures found by their
 * names. PrepareMenuItems walks a menu tree, sets the one shared TMenuStyle on each drop-down menu
 * and ties a single picture load to its first showing. Qt then asks that style for the size of an
 * item and later to draw it, and DrawItem lays background, picture or mark, texts and submenu
 * arrow over each other in that order. A picture goes from item name to file name, then to a
 * tinted and scaled image, and ends as the icon of the action, which is also the sign that it is
 * loaded. InstallApplicationStyle is separate: it wraps the style of the whole application just to
 * replace two icons.
 */
#include "controls/uMenuDraw.h"

#include "controls/uDBitmap.h"
#include "controls/uDForm.h"
#include "controls/uShortCut.h"
#include "files/uFiles.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QIconEngine>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <unordered_set>

namespace {

constexpr int PictureColumn = 22; // where the caption starts
constexpr int PictureSize = 16;
constexpr int SeparatorHeight = 11;
constexpr int Gap = 8; // before the shortcut, and the submenu's arrow
// The desktop's menus give every drawn item room for a check mark at its end;
// without it the last letter and its shadow touch the frame.
constexpr int EndRoom = 12;

// Factors in 1/65536 for ScaleColor.
constexpr uint32_t Factor(double Value) { return uint32_t(Value * 65536 + 0.5); }
// In units of 1/65536 these come to 81920 and 49152.
constexpr uint32_t LightFactor = Factor(1.25);
constexpr uint32_t DarkFactor = Factor(0.75);
constexpr uint32_t HighlightLight = 87381; // about 4/3
constexpr uint32_t HighlightDark = 43690;  // about 2/3

// An item that opens a submenu may have no name of its own and then goes by the name of the
// submenu. With neither name the result is empty, and LoadPicture finds no file for it.
QString ItemName(const QAction* Item)
{
    if (!Item->objectName().isEmpty() || !Item->menu())
        return Item->objectName();
    return Item->menu()->objectName();
}

// The item a style option stands for: by its place when drawn, by its
// caption when measured (QMenu measures before it places).
const QAction* ItemOf(const QStyleOptionMenuItem* Option, const QWidget* Widget, bool Placed)
{
    const auto* Menu = qobject_cast<const QMenu*>(Widget);
    if (!Menu)
        return nullptr;
    if (Placed)
        return Menu->actionAt(Option->rect.center());
    // The option's text holds caption and shortcut with a tab between them, so only the part
    // before the tab is compared. Of several items with the same caption the first is taken.
    const QString Caption = Option->text.section(u'\t', 0, 0);
    for (const QAction* Item : Menu->actions())
        if (!Item->isSeparator() && Item->text() == Caption)
            return Item;
    return nullptr;
}

QString ShortCutText(const QStyleOptionMenuItem* Option, const QAction* Item)
{
    // A missing item or property reads as 0, which means no shortcut value; then whatever follows
    // the tab in the option's text is shown.
    const uint16_t ShortCut = Item ? Item->property(ShortCutProperty).value<uint16_t>() : 0;
    return ShortCut != 0 ? ShortCutName(ShortCut) : Option->text.section(u'\t', 1);
}

bool IsSeparator(const QStyleOptionMenuItem* Option)
{
    return Option->menuItemType == QStyleOptionMenuItem::Separator || Option->text == u"-";
}

// Item Index of Count shows its part of the drop-down menu's one gradient.
void DrawBackground(TDBitmap& Bmp, int Index, int Count)
{
    const TColor Menu = ColorToRGB(clMenu);
    if (!FormCommon().WindowBackgroundTexture) {
        Bmp.Bar(Menu, ef16);
        return;
    }
    // A Count of 0 keeps both factors at 1, as it must not reach the division below.
    double Top = 1.0, Bottom = 1.0;
    if (Count >= 1) {
        // The factor falls from 1.25 to 0.75 over the whole menu, and the bottom of one item
        // equals the top of the next, so no step shows between them. With five items the first
        // runs from 1.25 to 1.15, the second from 1.15 to 1.05 and the last from 0.85 to 0.75.
        Top = 1.25 - Index * 0.5 / Count;
        Bottom = 1.25 - (Index + 1) * 0.5 / Count;
    }
    Bmp.GenerateRGBEx(0, 0, Bmp.Width() - 1, Bmp.Height() - 1, 0, gfFade2x,
                      {ScaleColor(Menu, LightFactor), ScaleColor(Menu, DarkFactor), ScaleColor(Menu, Factor(Top)),
                       ScaleColor(Menu, Factor(Bottom))},
                      ef16);
}

// Unlike the plain background, the gradient here is complete within the one item and does not
// depend on its place in the menu.
void DrawSelectedBackground(TDBitmap& Bmp)
{
    const TColor Highlight = ColorToRGB(clHighlight);
    if (!FormCommon().WindowBackgroundTexture) {
        Bmp.Bar(Highlight, ef16);
        return;
    }
    const TColor Light = ScaleColor(Highlight, HighlightLight), Dark = ScaleColor(Highlight, HighlightDark);
    Bmp.GenerateRGBEx(0, 0, Bmp.Width() - 1, Bmp.Height() - 1, 0, gfFade2x, {Light, Dark, Light, Dark}, ef12);
}

struct TTextColors {
    TColor Text;
    // DrawItem leaves the shadow out when this is clNone.
    TColor Shadow;
};

TTextColors TextColors(bool Selected, bool Enabled)
{
    // Disabled is tested first, so it wins over selected.
    if (!Enabled)
        return {ColorToRGB(clBtnShadow), ColorToRGB(clBtnHighlight)};
    if (Selected) {
        const TColor Text = ColorToRGB(clHighlightText);
        return {Text, MixColors(Text, ColorToRGB(clHighlight))};
    }
    const TColor Text = ColorToRGB(clMenuText);
    // The weights are 3/16 and 13/16 and add up to 1, so the shadow stays close to the menu's
    // colour.
    return {Text, MixColorsWeighted(Text, ColorToRGB(clMenu), Factor(0.1875), Factor(0.8125))};
}

// The sunken frame of a checked item's picture cell.
void DrawCellFrame(QPainter* Painter, int X, int Y)
{
    // One pixel more on each side than the 16-pixel picture, which is why callers pass a place one
    // pixel above and left of it.
    const QRect Cell(X, Y, 18, 18);
    Painter->setPen(ToQColor(clBtnShadow));
    Painter->drawLine(Cell.topLeft(), Cell.topRight());
    Painter->drawLine(Cell.topLeft(), Cell.bottomLeft());
    // The light lines come second and so own the two corners they share with the dark ones.
    Painter->setPen(ToQColor(clBtnHighlight));
    Painter->drawLine(Cell.bottomLeft(), Cell.bottomRight());
    Painter->drawLine(Cell.topRight(), Cell.bottomRight());
}

// A single object serves all the drop-down menus, so it keeps no state: what differs between items
// comes in with the option and the widget.
class TMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override
    {
        // The items reach the frame, so that their gradients make one.
        if (Metric == PM_MenuHMargin || Metric == PM_MenuVMargin)
            return 0;
        if (Metric == PM_MenuPanelWidth)
            return 1;
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }

    QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                           const QWidget* Widget) const override
    {
        const auto* Item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
        if (Type != CT_MenuItem || !Item)
            return QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
        if (IsSeparator(Item))
            return {PictureColumn, SeparatorHeight};
        const QFontMetrics Metrics(Item->font);
        // The mnemonic flag keeps the "&" before an access key from being measured as a letter. A
        // caption 60 wide with a shortcut 40 wide gives 22 + 60 + 40 + 8 + 12 = 142, and a
        // submenu's arrow would add 8.
        int Width = PictureColumn + Metrics.size(Qt::TextShowMnemonic, Item->text.section(u'\t', 0, 0)).width();
        const QString ShortCut = ShortCutText(Item, ItemOf(Item, Widget, false));
        if (!ShortCut.isEmpty())
            Width += Metrics.horizontalAdvance(ShortCut) + Gap;
        if (Item->menuItemType == QStyleOptionMenuItem::SubMenu)
            Width += Gap;
        // The height comes from a fixed sample with a tall and a descending letter, so items of
        // one font are equally high whatever their captions.
        return {Width + EndRoom, 5 + Metrics.boundingRect(QStringLiteral("Wg")).height()};
    }

    void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override
    {
        const auto* Item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
        // Other widgets, such as combo boxes, can also ask for a menu item to be drawn. They get
        // the base style, and the test makes the static_cast below valid.
        if (Element != CE_MenuItem || !Item || !qobject_cast<const QMenu*>(Widget)) {
            QProxyStyle::drawControl(Element, Option, Painter, Widget);
            return;
        }
        DrawItem(Item, Painter, static_cast<const QMenu*>(Widget));
    }

private:
    void DrawItem(const QStyleOptionMenuItem* Option, QPainter* Painter, const QMenu* Menu) const;
    void DrawMark(const QStyleOptionMenuItem* Option, QPainter* Painter, int PictureY) const;
};

void TMenuStyle::DrawItem(const QStyleOptionMenuItem* Option, QPainter* Painter, const QMenu* Menu) const
{
    const QRect R = Option->rect;
    if (R.isEmpty())
        return;
    const QAction* Item = ItemOf(Option, Menu, true);
    QList<const QAction*> Siblings;
    // Hidden items would leave a jump in the gradient, so only visible ones count. A separator
    // takes a full share too, although it is lower.
    for (const QAction* Sibling : Menu->actions())
        if (Sibling->isVisible())
            Siblings += Sibling;
    const bool Enabled = Option->state & State_Enabled;
    // A disabled item under the mouse or the keyboard selection gets no highlight.
    const bool Selected = (Option->state & State_Selected) && Enabled;

    TDBitmap Bmp;
    // The size is in logical pixels; the device pixel ratio goes along so that the gradient
    // matches the screen's resolution.
    Bmp.SetSize(R.width(), R.height(), clNone, Painter->device()->devicePixelRatioF());
    DrawBackground(Bmp, int(Siblings.indexOf(Item)), int(Siblings.size()));
    if (Selected && !IsSeparator(Option))
        DrawSelectedBackground(Bmp);
    Painter->drawImage(R.topLeft(), Bmp.Image());
    // Pen, font and opacity change from here on, so both ways out below must restore the painter.
    Painter->save();
    if (IsSeparator(Option)) {
        Painter->setPen(ToQColor(clBtnShadow));
        Painter->drawLine(R.left(), R.top() + 4, R.right(), R.top() + 4);
        Painter->setPen(ToQColor(clBtnHighlight));
        Painter->drawLine(R.left(), R.top() + 5, R.right(), R.top() + 5);
        Painter->restore();
        return;
    }

    // Centres the 18-pixel cell and steps over its frame line. In an item 21 high the frame starts
    // at row 1 and the picture at row 2.
    const int PictureY = R.top() + (R.height() - 18) / 2 + 1;
    if (!Option->icon.isNull()) {
        if (Option->checked)
            DrawCellFrame(Painter, R.left(), PictureY - 1);
        if (!Enabled)
            Painter->setOpacity(0.5); // faded towards the menu
        Painter->drawPixmap(R.left() + 1, PictureY,
                            Option->icon.pixmap(QSize(PictureSize, PictureSize), Painter->device()->devicePixelRatioF()));
        // Back to full strength before the texts, whose disabled look comes from their colours
        // instead.
        Painter->setOpacity(1);
    } else
        DrawMark(Option, Painter, PictureY);

    QFont Font = Option->font;
    // The first test matters when the menu has no default item and Item was not found: two null
    // pointers would compare equal and turn the text bold.
    Font.setBold(Menu->defaultAction() && Menu->defaultAction() == Item);
    Painter->setFont(Font);
    const TTextColors Colors = TextColors(Selected, Enabled);
    // Half of the end room stays free behind the text, and a submenu's arrow takes Gap more. For
    // an item from 0 to 199 the texts span 22 to 193, or 22 to 185 with an arrow.
    const int Right = R.right() - EndRoom / 2 - (Option->menuItemType == QStyleOptionMenuItem::SubMenu ? Gap : 0);
    const QRect TextRect(R.left() + PictureColumn, R.top(), Right - R.left() - PictureColumn + 1, R.height());
    const QString Caption = Option->text.section(u'\t', 0, 0);
    const QString ShortCut = ShortCutText(Option, Item);
    constexpr int Flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    // Caption and shortcut share one rectangle, aligned to opposite sides. The shadow pass must
    // come first, so that the text proper covers it.
    const auto DrawTexts = [&](const QRect& Where, TColor Color) {
        Painter->setPen(ToQColor(Color));
        Painter->drawText(Where, Flags | Qt::AlignLeft, Caption);
        if (!ShortCut.isEmpty())
            Painter->drawText(Where, Flags | Qt::AlignRight, ShortCut);
    };
    if (Colors.Shadow != clNone)
        DrawTexts(TextRect.translated(1, 1), Colors.Shadow);
    DrawTexts(TextRect, Colors.Text);

    if (Option->menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOption Arrow = *Option;
        Arrow.rect = QRect(R.right() - Gap + 1, R.top(), Gap, R.height());
        // Styles differ in which of the two roles they take for an arrow, so both get the text
        // colour.
        Arrow.palette.setColor(QPalette::ButtonText, ToQColor(Colors.Text));
        Arrow.palette.setColor(QPalette::WindowText, ToQColor(Colors.Text));
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &Arrow, Painter, Menu);
    }
    Painter->restore();
}

// A radio item shows a filled or an empty circle, a checked item a tick.
void TMenuStyle::DrawMark(const QStyleOptionMenuItem* Option, QPainter* Painter, int PictureY) const
{
    const QRect R = Option->rect;
    if (Option->checkType == QStyleOptionMenuItem::Exclusive) {
        QFont Fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // pointSize is -1 for a font whose size was set in pixels; 9 points stand in for it then.
        Fixed.setPointSize(Option->font.pointSize() > 0 ? Option->font.pointSize() : 9);
        Painter->setFont(Fixed);
        Painter->setPen(ToQColor(TextColors(false, Option->state & State_Enabled).Text));
        Painter->drawText(QRect(R.left(), R.top(), 20, R.height()), Qt::AlignCenter,
                          Option->checked ? QStringLiteral("●") : QStringLiteral("○"));
    } else if (Option->checkType == QStyleOptionMenuItem::NonExclusive && Option->checked) {
        QStyleOptionMenuItem Mark = *Option;
        Mark.rect = QRect(R.left() + 4, PictureY + 2, 12, 12);
        // The base style draws the tick according to the state, so the copy is marked as on.
        Mark.state |= State_On;
        QProxyStyle::drawPrimitive(PE_IndicatorMenuCheckMark, &Mark, Painter, nullptr);
    }
    // Reached only for items without a picture; DrawItem frames the others itself.
    if (Option->checked)
        DrawCellFrame(Painter, R.left(), PictureY - 1);
}

TMenuStyle* MenuStyle()
{
    static QPointer<TMenuStyle> Style;
    if (!Style) {
        Style = new TMenuStyle;
        // QWidget::setStyle takes no ownership, so the application object owns the style and frees
        // it. The QPointer turns null then, and a later call would make a new one.
        Style->setParent(QCoreApplication::instance());
    }
    return Style;
}

// The menu bar's extension button: two chevrons pointing where the hidden
// items are, drawn at whatever size the button asks for.
class TChevronIcon : public QIconEngine {
public:
    explicit TChevronIcon(Qt::Orientation Direction) : FDirection(Direction) {}

    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State) override
    {
        const QPalette::ColorGroup Group = Mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        // The shorter side sets the scale, so the chevrons keep their shape in an oblong button.
        const qreal Size = std::min(Rect.width(), Rect.height());
        Painter->save();
        Painter->setRenderHint(QPainter::Antialiasing);
        Painter->setPen(QPen(QGuiApplication::palette().color(Group, QPalette::ButtonText), std::max(1.0, Size / 8),
                             Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        Painter->translate(QRectF(Rect).center());
        // The points below describe chevrons pointing right; a quarter turn clockwise makes them
        // point down.
        if (FDirection == Qt::Vertical)
            Painter->rotate(90);
        // Each tip lies a quarter of the size to the right of its ends. At size 16 the tips are at
        // -0.8 and 3.2 and their ends at -4.8 and -0.8, measured from the centre.
        for (const qreal Tip : {-0.05, 0.2}) {
            const QPointF Points[] = {{(Tip - 0.25) * Size, -0.25 * Size}, {Tip * Size, 0}, {(Tip - 0.25) * Size, 0.25 * Size}};
            Painter->drawPolyline(Points, 3);
        }
        Painter->restore();
    }

    // The engine's own would leave the background undefined.
    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override
    {
        QPixmap Picture(Size);
        Picture.fill(Qt::transparent);
        QPainter Painter(&Picture);
        paint(&Painter, QRect(QPoint(), Size), Mode, State);
        return Picture;
    }

    QIconEngine* clone() const override { return new TChevronIcon(FDirection); }

private:
    Qt::Orientation FDirection;
};

// Passes everything but the two extension buttons' icons on to the wrapped style. Its type also
// tells InstallApplicationStyle that it is already in place.
class TApplicationStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap Which, const QStyleOption* Option, const QWidget* Widget) const override
    {
        if (Which == SP_ToolBarHorizontalExtensionButton)
            return QIcon(new TChevronIcon(Qt::Horizontal));
        if (Which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new TChevronIcon(Qt::Vertical));
        return QProxyStyle::standardIcon(Which, Option, Widget);
    }
};

// The rows are read as 32-bit values, so Picture must be in such a format. Alpha is part of the
// value: one colour at two opacities counts twice. Counting stops at Limit, so that result means
// "Limit or more".
int CountColors(const QImage& Picture, int Limit)
{
    std::unordered_set<QRgb> Colors;
    for (int y = 0; y < Picture.height(); ++y) {
        const auto* Row = reinterpret_cast<const QRgb*>(Picture.constScanLine(y));
        for (int x = 0; x < Picture.width() && int(Colors.size()) < Limit; ++x)
            Colors.insert(Row[x]);
    }
    return int(Colors.size());
}

void LoadPicture(QAction* Item, qreal DevicePixelRatio)
{
    // An item for which no file is found keeps its empty icon, so a later load looks for it again.
    const QString FileName = MenuPictureFileName(ItemName(Item));
    if (FileName.isEmpty())
        return;
    const QImage Picture = MenuPicture(FileName, DevicePixelRatio);
    if (!Picture.isNull())
        Item->setIcon(QIcon(QPixmap::fromImage(Picture)));
}

// The pictures of a drop-down menu's own items, its submenus aside.
void LoadOwnPictures(QWidget* Menu)
{
    const qreal Ratio = Menu->devicePixelRatioF();
    for (QAction* Item : Menu->actions())
        if (Item->icon().isNull() && !Item->isSeparator())
            LoadPicture(Item, Ratio);
}

} // namespace

QString MenuPictureFileName(const QString& ItemName)
{
    QString Name = ItemName;
    qsizetype End = Name.size();
    // QChar::isDigit also accepts the digits of other scripts, hence the limit to ASCII.
    while (End > 0 && Name[End - 1].isDigit() && Name[End - 1].unicode() < 128)
        --End;
    // An underscore goes only together with digits after it: "ViewLog_12" becomes "ViewLog", while
    // "ViewLog_" stays as it is. A name of digits alone ends up empty and finds nothing.
    if (End < Name.size() && End > 0 && Name[End - 1] == u'_')
        --End;
    Name.truncate(End);
    const QString Folder = GraphicsFolder + QStringLiteral("Images/");
    while (!Name.isEmpty()) {
        const QString FileName = Folder + Name + QStringLiteral(".png");
        if (FileExistsEx(FileName))
            return FileName;
        // Cuts the name before its last capital letter, which goes too, so each round is shorter
        // and the loop ends. "viewLog" is tried as "viewLog" and "view", and then has no capital
        // left.
        qsizetype Capital = Name.size() - 1;
        while (Capital >= 0 && !(Name[Capital] >= u'A' && Name[Capital] <= u'Z'))
            --Capital;
        if (Capital < 0)
            break;
        Name.truncate(Capital);
    }
    return {};
}

QImage MenuPicture(const QString& FileName, qreal DevicePixelRatio)
{
    const QImage Loaded = ReadPicture(FileName);
    if (Loaded.isNull())
        return {};
    // CountColors depends on this 32-bit format.
    QImage Picture = Loaded.convertToFormat(QImage::Format_ARGB32);
    if (CountColors(Picture, 16) < 16) {
        TDBitmap Bmp;
        Bmp.Assign(Picture);
        Bmp.GenerateRGB(gfFade2x, {clWhite, clBlack, clWhite, clBlack}, ef06);
        QImage Tinted = Bmp.Image().convertToFormat(QImage::Format_ARGB32);
        // The framework's bitmap has no transparency; the picture keeps its own.
        Tinted.setAlphaChannel(Picture.convertToFormat(QImage::Format_Alpha8));
        Picture = Tinted;
    }
    // At a ratio of 1.5 this gives 24 device pixels, and the ratio set on the result makes it
    // count as 16 again. A picture that is not square is stretched to fit.
    const int Size = qRound(PictureSize * DevicePixelRatio);
    QImage Scaled = Picture.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Scaled.setDevicePixelRatio(DevicePixelRatio);
    return Scaled;
}

void PrepareMenuItems(QWidget* Menu)
{
    if (auto* DropDown = qobject_cast<QMenu*>(Menu)) {
        // A widget's style does not pass to its children, so the recursion below sets it on each
        // submenu. A menu bar fails the cast and only has its submenus prepared.
        DropDown->setStyle(MenuStyle());
        // The menu is also the context object, so the connection ends with it and the captured
        // pointer stays valid. Items added after the first showing get no picture this way.
        QObject::connect(DropDown, &QMenu::aboutToShow, DropDown, [DropDown] { LoadOwnPictures(DropDown); },
                         Qt::SingleShotConnection);
    }
    for (QAction* Item : Menu->actions())
        if (QMenu* Sub = Item->menu())
            PrepareMenuItems(Sub);
}

void LoadMenuPictures(QWidget* Menu)
{
    // A menu bar's own items are passed over, but their submenus are still visited. Pictures
    // loaded here are not read again at the first showing, as items with an icon are skipped.
    if (qobject_cast<QMenu*>(Menu))
        LoadOwnPictures(Menu);
    for (QAction* Item : Menu->actions())
        if (QMenu* Sub = Item->menu())
            LoadMenuPictures(Sub);
}

void InstallApplicationStyle()
{
    // Makes repeated calls harmless: an installed style is not wrapped or replaced again.
    if (dynamic_cast<TApplicationStyle*>(QApplication::style()))
        return;
    // By name: the style in use belongs to the application, which frees it
    // when the new one takes its place.
    QApplication::setStyle(new TApplicationStyle(QApplication::style()->name()));
}
