#pragma once
// The dictionary applied to widgets: the texts of a window and of its
// components, menus, and the "Language" submenu that chooses the language.

#include <QString>

#include <functional>

class QMenu;
class QObject;
class QWidget;
class TDictionary;

// Every text of the window and of its components; the main window's own
// caption is left alone (the program writes it).
void TranslateForm(TDictionary& Dict, QWidget* Form);
void TranslateComponent(TDictionary& Dict, QObject* Component);
// The items of a menu or menu bar, recursively.
void TranslateMenu(TDictionary& Dict, QWidget* Src);

// Adds the "Language" submenu with one radio item per language to Menu.
void CreateLanguageMenu(TDictionary& Dict, QMenu* Menu);
// The submenu made by CreateLanguageMenu; nullptr while there is none.
QMenu* LanguageMenuItem(const TDictionary& Dict);

// Checks the chosen language's item and, when the language changed, gives the
// submenu and every translated window their texts in it. Installed as the
// dictionary's hook at start.
void ShowChosenLanguage(TDictionary& Dict, bool Changed);

// Changes the caption of one of the framework's windows, which keep their
// caption apart from the window title: Change gets the current caption and
// gives the new one; false for any other widget. The window layer installs it
// at start; without it the title of every window changes.
using TChangeCaption =
    std::function<bool(QWidget* Form, const std::function<QString(const QString& Current)>& Change)>;
void SetChangeCaption(TChangeCaption ChangeCaption);
