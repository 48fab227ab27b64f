#pragma once
// The INI engine's readers and writers of widget state: window places, list
// columns, selections, menu checks and the values of edits, boxes and
// buttons, each stored under its component's name.

#include "config/uDIniFile.h"

#include <QAction>
#include <QMetaEnum>
#include <QPoint>
#include <QString>

#include <concepts>
#include <cstdint>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QWidget;

void RWFormPos(TDIniFile& Ini, QWidget* Form, bool Save);
void RWFormPosV(TDIniFile& Ini, QWidget* Form, bool Save);
void RWListView(TDIniFile& Ini, QTreeWidget* ListView, bool Save);
void RWListBox(TDIniFile& Ini, QListWidget* ListBox, bool Save);
void RWBoolM(TDIniFile& Ini, const QString& Section, QAction* MenuItem, bool Save);
void RWBoolM(TDIniFile& Ini, const QString& Section, QAction* MenuItem, bool& Value, bool Save, bool SubMenu);
template <std::integral T>
void RWNumM(TDIniFile& Ini, const QString& Section, QAction* MenuItem, T& Value, bool Save, bool SubMenu);
void RWEnumM(TDIniFile& Ini, const QString& Section, QAction* MenuItem, const QMetaEnum& Type, uint8_t& Value,
             bool Save);
void RWMenuItem(TDIniFile& Ini, const QString& Section, QAction* MenuItem, bool Save);
void RWComboBox(TDIniFile& Ini, const QString& Section, QComboBox* ComboBox, bool Save);
void RWEdit(TDIniFile& Ini, const QString& Section, QLineEdit* Edit, bool Save);
void RWButton(TDIniFile& Ini, const QString& Section, QAbstractButton* Button, bool Save);
void RWCheckBox(TDIniFile& Ini, const QString& Section, QCheckBox* CheckBox, bool Save);

// Checks the subitem at Position of the menu item's submenu; a position beyond
// them checks nothing.
void CheckSubItem(QAction* MenuItem, int64_t Position);

// The top-left position where a window opens when its place was never stored.
// The window layer installs its centring at start; without it a window keeps
// the position it has.
using TFirstPlacement = std::function<QPoint(const QWidget* Form)>;
void SetFirstPlacement(TFirstPlacement Placement);

template <std::integral T>
void RWNumM(TDIniFile& Ini, const QString& Section, QAction* MenuItem, T& Value, bool Save, bool SubMenu)
{
    Ini.RWNum(Section, MenuItemKey(MenuItem->objectName()), Value, Save);
    if (!Save && SubMenu)
        CheckSubItem(MenuItem, int64_t(Value));
}
