#pragma once
// The picture view's zoom menu: one table of its items with their captions,
// names, shortcuts and checks, the pop-up built from it (mirrored into a
// main-menu item when given) and the checks that follow the view's state.

#include <QKeyCombination>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QWidget;

enum TZoomItem : uint8_t {
    ziZoomIn, ziZoomOut, ziHalf, ziOne, ziDouble, ziFitImage, ziFitWidth, ziFitHeight, ziZoomTo, ziCenter,
    ziGrate, ziGrateColor, ziCopy
};
inline constexpr int ZoomItemCount = ziCopy + 1;

struct TZoomItemDef {
    TZoomItem Item;
    const char* Caption; // English; translated when the menu is built
    const char* Name;    // the action's object name
    QKeyCombination Shortcut;
    bool Checkable;
    bool SeparatorBefore;
};

inline constexpr std::array<TZoomItemDef, ZoomItemCount> ZoomItems{{
    {ziZoomIn, "Zoom In", "InZoom", Qt::CTRL | Qt::Key_I, false, false},
    {ziZoomOut, "Zoom Out", "OutZoom", Qt::CTRL | Qt::Key_U, false, false},
    {ziHalf, "1:2", "N12", {}, true, true},
    {ziOne, "1:1", "N11", Qt::CTRL | Qt::Key_Q, true, false},
    {ziDouble, "2:1", "N21", {}, true, false},
    {ziFitImage, "Fit Image", "FitImage", {}, true, false},
    {ziFitWidth, "Fit Width", "FitWidth", {}, true, false},
    {ziFitHeight, "Fit Height", "FitHeight", {}, true, false},
    {ziZoomTo, "Zoom To...", "ZoomTo", {}, false, true},
    {ziCenter, "Center", "Center", {}, true, false},
    {ziGrate, "Grate", "Grate", {}, true, false},
    {ziGrateColor, "Grate Color...", "GrateColor", {}, false, false},
    {ziCopy, "Copy", "Copy", {}, false, false},
}};

constexpr bool ZoomItemsInOrder()
{
    for (int i = 0; i < ZoomItemCount; ++i)
        if (ZoomItems[size_t(i)].Item != i)
            return false;
    return true;
}
static_assert(ZoomItemsInOrder(), "ZoomItems lists every item at its own ordinal");

// The zoom that each of ziHalf, ziOne and ziDouble sets.
inline constexpr std::array<double, 3> FixedZooms{0.5, 1, 2};
inline constexpr double FixedZoom(TZoomItem Item) { return FixedZooms[size_t(Item - ziHalf)]; }

// What the menu's enabling and checks show.
struct TZoomMenuState {
    double Zoom = 1;
    bool CanZoomIn = true, CanZoomOut = true;
    bool FitImage = false, FitWidth = false, FitHeight = false;
    bool Center = true, Grate = false;
};

class TZoomMenu {
public:
    // The pop-up belongs to View, whose focus its shortcuts work in; the same
    // actions go into Zoom1's submenu when given. Clicked gets each item chosen.
    TZoomMenu(QWidget* View, QAction* Zoom1, std::function<void(TZoomItem)> Clicked);
    QMenu* Popup() const { return FPopup; }
    QAction* Item(TZoomItem Item) const { return FItems[Item]; }
    void Update(const TZoomMenuState& State);

private:
    std::array<QAction*, ZoomItemCount> FItems{};
    QMenu* FPopup = nullptr;
};
