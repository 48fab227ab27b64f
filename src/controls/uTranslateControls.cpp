/*
 * Puts the dictionary's translations into the texts of windows, controls and menus. TranslateForm
 * marks a window and walks down its children through TranslateComponent, which picks the texts by
 * widget class and hands menus to TranslateMenu. The texts go through TranslateKept, which stores
 * the English source and the last result as a property on the object itself, so the walk can be
 * repeated in another language. When a language is chosen, ShowChosenLanguage moves the check
 * mark, then retranslates the submenu and the marked top-level windows.
 */
#include "controls/uTranslateControls.h"

#include "lang/uDictionary.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {
// The role is appended to this, so one object can keep several texts apart, such as its tool tip
// and its caption.
const QByteArray KeptPrefix("TarvinEnglish.");
// Marks the windows that take part in translation, so that a change of
// language reaches them again.
const char* const TranslatedWindow = "TarvinTranslatedWindow";

// Empty until SetChangeCaption is called; TranslateForm tests for that and falls back to the
// window title.
TChangeCaption ChangeCaption;

// A translated text keeps its English source beside it, so that a change of
// language starts from English again; a text that the program has set anew
// since is the new English. One that only gained an accelerator (drawn
// buttons give every caption one) is still the translation.
QString TranslateKept(TDictionary& Dict, QObject* Object, const QByteArray& Role, const QString& Current)
{
    const QByteArray Name = KeptPrefix + Role;
    const QStringList Kept = Object->property(Name.constData()).toStringList();
    // With "File" and "Datei" kept, a current "&Datei" still counts as the translation and "File"
    // is looked up again; a current "Open" matches neither way and becomes the new source.
    const bool Unchanged = Kept.size() == 2 && RemoveAccelerators(Kept[1]) == RemoveAccelerators(Current);
    const QString Source = Unchanged ? Kept[0] : Current;
    const QString Result = Dict.Translate(Source);
    // A text without a translation leaves no property behind. Once a pair exists it is rewritten
    // even if the result equals the source, so its second entry is what was returned last.
    if (Result != Source || !Kept.isEmpty())
        Object->setProperty(Name.constData(), QStringList{Source, Result});
    return Result;
}

void TranslateChildren(TDictionary& Dict, QObject* Parent)
{
    for (QObject* Child : Parent->children())
        TranslateComponent(Dict, Child);
}

void CheckLanguageItem(const TDictionary& Dict)
{
    const QMenu* Menu = LanguageMenuItem(Dict);
    if (!Menu)
        return;
    const QList<QAction*> Items = Menu->actions();
    // The first item stands for index -1, hence the shift by one: language 2 is the action at
    // position 3. Checking an item by code does not emit triggered, so this does not select the
    // language again.
    if (Dict.LanguageIndex() + 1 < Items.size())
        Items[Dict.LanguageIndex() + 1]->setChecked(true);
}

// The submenu follows the language even where no translated window holds it.
void TranslateLanguageMenu(TDictionary& Dict)
{
    QMenu* Menu = LanguageMenuItem(Dict);
    if (!Menu || !Dict.Translating())
        return;
    QAction* Title = Menu->menuAction();
    Title->setText(TranslateKept(Dict, Title, "text", Title->text()));
    TranslateMenu(Dict, Menu);
}

void RetranslateWindows(TDictionary& Dict)
{
    if (!Dict.TranslatedOnce())
        return;
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (Window->property(TranslatedWindow).toBool()) {
            TranslateForm(Dict, Window);
            // The window and its controls follow with what they make themselves.
            QEvent Changed(QEvent::LanguageChange);
            // Sent after the texts are in place, and handled before the call returns, so the event
            // can live on the stack.
            QCoreApplication::sendEvent(Window, &Changed);
        }
}
} // namespace

void SetChangeCaption(TChangeCaption AChangeCaption) { ChangeCaption = std::move(AChangeCaption); }

void TranslateForm(TDictionary& Dict, QWidget* Form)
{
    // Marked before the test below, so that a window opened while nothing is translated is still
    // found when a language is chosen later.
    Form->setProperty(TranslatedWindow, true);
    if (!Dict.Translating())
        return;
    if (Form->objectName() != u"fMain") {
        const auto Translated = [&](const QString& Current) {
            return TranslateKept(Dict, Form, "windowTitle", Current);
        };
        // Either way the text passes through the same lambda, and so through the same kept pair.
        if (!ChangeCaption || !ChangeCaption(Form, Translated))
            Form->setWindowTitle(Translated(Form->windowTitle()));
    }
    TranslateChildren(Dict, Form);
}

// The order of the class tests matters. A menu is a window of its own to Qt, so it must be caught
// before isWindow, which would treat it as a form. Tool tips and accessible texts come before the
// tests because they apply to every widget class. Children that are not widgets, such as actions,
// are passed over here and reached through their menus.
void TranslateComponent(TDictionary& Dict, QObject* Component)
{
    if (!Dict.Translating())
        return;
    auto* Control = qobject_cast<QWidget*>(Component);
    if (!Control)
        return;
    if (!Control->toolTip().isEmpty())
        Control->setToolTip(TranslateKept(Dict, Control, "toolTip", Control->toolTip()));
    // A screen reader reads these aloud.
    if (!Control->accessibleName().isEmpty())
        Control->setAccessibleName(TranslateKept(Dict, Control, "accessibleName", Control->accessibleName()));
    if (!Control->accessibleDescription().isEmpty())
        Control->setAccessibleDescription(
            TranslateKept(Dict, Control, "accessibleDescription", Control->accessibleDescription()));

    if (auto* Label = qobject_cast<QLabel*>(Control))
        Label->setText(TranslateKept(Dict, Label, "text", Label->text()));
    else if (auto* Edit = qobject_cast<QLineEdit*>(Control)) {
        if (!Edit->placeholderText().isEmpty())
            Edit->setPlaceholderText(TranslateKept(Dict, Edit, "placeholderText", Edit->placeholderText()));
    } else if (qobject_cast<QMenuBar*>(Control) || qobject_cast<QMenu*>(Control))
        TranslateMenu(Dict, Control);
    else if (auto* Button = qobject_cast<QAbstractButton*>(Control))
        Button->setText(TranslateKept(Dict, Button, "text", Button->text()));
    else if (Control->isWindow())
        TranslateForm(Dict, Control);
    else if (auto* Group = qobject_cast<QGroupBox*>(Control)) {
        Group->setTitle(TranslateKept(Dict, Group, "title", Group->title()));
        TranslateChildren(Dict, Group);
    } else if (auto* Combo = qobject_cast<QComboBox*>(Control)) {
        // An editable box lists what the user typed, not texts of ours.
        if (Combo->isEditable())
            return;
        const int Selected = Combo->currentIndex();
        // The role carries the position, "item0", "item1" and so on. If the program refills the
        // list, the texts no longer match the kept results and are taken as new English.
        for (int i = 0; i < Combo->count(); ++i)
            Combo->setItemText(i, TranslateKept(Dict, Combo, "item" + QByteArray::number(i), Combo->itemText(i)));
        Combo->setCurrentIndex(Selected);
    } else
        TranslateChildren(Dict, Control);
}

void TranslateMenu(TDictionary& Dict, QWidget* Src)
{
    if (!Dict.Translating())
        return;
    // An action reached twice, as the language submenu's can be, gets the same text again, because
    // its kept source is looked up and not its translation.
    for (QAction* Item : Src->actions()) {
        if (Item->isSeparator())
            continue;
        Item->setText(TranslateKept(Dict, Item, "text", Item->text()));
        if (QMenu* Sub = Item->menu())
            TranslateMenu(Dict, Sub);
    }
}

void CreateLanguageMenu(TDictionary& Dict, QMenu* Menu)
{
    const QStringList& Languages = Dict.AvailableLanguages();
    if (Languages.isEmpty())
        return;
    QMenu* LanguageMenu = Menu->addMenu(QStringLiteral("Language"));
    LanguageMenu->setObjectName(QStringLiteral("Language1"));
    // Must come before the two calls at the end, which find the submenu through the dictionary.
    Dict.SetLanguageMenu(LanguageMenu);
    auto* Group = new QActionGroup(LanguageMenu);
    // Starts at -1, so three languages give four items, with data from -1 to 2.
    for (int32_t i = -1; i < Languages.size(); ++i) {
        QString Caption = Dict.LanguageName(i);
        // English here; the mark is translated with the rest of the menu.
        if (i == Dict.DefaultLanguageIndex())
            Caption += QStringLiteral(" (Default)");
        QAction* Item = LanguageMenu->addAction(Caption);
        Item->setCheckable(true);
        Item->setData(i);
        Item->setActionGroup(Group);
        // The lambda holds a reference, so the dictionary must live as long as the submenu can be
        // clicked.
        QObject::connect(Item, &QAction::triggered, LanguageMenu, [&Dict, i] { Dict.SelectLanguage(i); });
    }
    CheckLanguageItem(Dict);
    TranslateLanguageMenu(Dict);
}

QMenu* LanguageMenuItem(const TDictionary& Dict) { return qobject_cast<QMenu*>(Dict.LanguageMenu()); }

void ShowChosenLanguage(TDictionary& Dict, bool Changed)
{
    // Done even without a change, since a click has already moved the mark in the exclusive group
    // and it must agree with the dictionary's index.
    CheckLanguageItem(Dict);
    if (!Changed)
        return;
    TranslateLanguageMenu(Dict);
    RetranslateWindows(Dict);
}
