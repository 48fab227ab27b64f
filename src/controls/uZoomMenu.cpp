/*
 * Turns the ZoomItems table into the actions of a pop-up menu and keeps their checks and enabling
 * in line with the state passed to Update. The constructor fills FItems, which Update then indexes
 * by item, so both rest on the table holding every item.
 */
#include "controls/uZoomMenu.h"

#include "controls/uMenuDraw.h"
#include "messages/uTypes.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

TZoomMenu::TZoomMenu(QWidget* View, QAction* Zoom1, std::function<void(TZoomItem)> Clicked)
    : FPopup(new QMenu(View))
{
    for (const TZoomItemDef& Def : ZoomItems) {
        if (Def.SeparatorBefore)
            FPopup->addSeparator();
        QAction* Item = FPopup->addAction(TranslateText(QString::fromLatin1(Def.Caption)));
        Item->setObjectName(QString::fromLatin1(Def.Name));
        Item->setCheckable(Def.Checkable);
        if (Def.Shortcut != QKeyCombination())
            Item->setShortcut(QKeySequence(Def.Shortcut));
        // The shortcuts work while the view has the focus.
        Item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut context looks at the widgets an action is added to, so the view needs the
        // action itself and not just the pop-up.
        View->addAction(Item);
        QObject::connect(Item, &QAction::triggered, View, [Clicked, Which = Def.Item] { Clicked(Which); });
        FItems[Def.Item] = Item;
    }
    if (Zoom1) {
        // The same actions in both menus keep their checks and enabling in step.
        auto* Mirror = new QMenu(View);
        Mirror->addActions(FPopup->actions());
        Zoom1->setMenu(Mirror);
        PrepareMenuItems(Mirror);
    }
    PrepareMenuItems(FPopup);
}

void TZoomMenu::Update(const TZoomMenuState& State)
{
    FItems[ziZoomIn]->setEnabled(State.CanZoomIn);
    FItems[ziZoomOut]->setEnabled(State.CanZoomOut);
    // At zoom 0.5 the 1:2 item is checked and disabled; at 0.75 none of the three is checked and
    // all can be chosen. FixedZoom is defined for these three only.
    for (const TZoomItem Fixed : {ziHalf, ziOne, ziDouble}) {
        FItems[Fixed]->setChecked(State.Zoom == FixedZoom(Fixed));
        FItems[Fixed]->setEnabled(State.Zoom != FixedZoom(Fixed));
    }
    FItems[ziFitImage]->setChecked(State.FitImage);
    FItems[ziFitWidth]->setChecked(State.FitWidth);
    FItems[ziFitHeight]->setChecked(State.FitHeight);
    FItems[ziCenter]->setChecked(State.Center);
    FItems[ziGrate]->setChecked(State.Grate);
}
