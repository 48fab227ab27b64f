#pragma once
// The common menu: the standard commands every main window of the framework
// gets, the common settings behind them, and the services its commands share
// with other units: opening a document or address with the desktop, and the
// text of a keyboard shortcut.

#include "controls/uShortCut.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class QAction;
class QMenu;
class QWidget;

// Holds the items that change while the program runs; its RWCommon reads and
// writes the common settings and the run statistics.
class TCommonMenu {
public:
    // "Check For Update...", disabled while a check started from it runs.
    QPointer<QAction> CheckForUpdate1;
    // The submenu of the seven logging levels.
    QPointer<QMenu> LoggingLevel1;

    void RWCommon(bool Save);
    // Appends the common items under the top-level items "File1", "Options1"
    // and "Help1" of Menu, a menu bar or a pop-up menu; a missing one gets
    // none.
    void BuildCommonMenu(QWidget* Menu);
    // Runs the interactive version check on a worker thread.
    void CheckForUpdate1Click();
};

// Mirrors the leaf commands of Menu (a menu bar, a pop-up menu or a submenu)
// as picture buttons on Panel, each group followed by a separating bevel.
void CreateToolButtons(QWidget* Menu, QWidget* Panel);

// Applies a common option whose new value is already in CommonParams.
void CommonOptionChanged(int OptionIndex);

// Opens a file, folder or address (with a scheme, such as https:) with the
// desktop's default handler on a thread of its own, so the windows go on
// meanwhile. "%NAME%" is expanded and a relative name is taken from the
// program's folder. A failure is offered for Retry.
void OpenDocument(const QString& FileName);

// Gives the item the shortcut; letters, digits and function keys also act
// as keys.
void SetMenuShortCut(QAction* Item, uint16_t ShortCut);
