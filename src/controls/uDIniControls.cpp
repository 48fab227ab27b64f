/*
 * Carries the state of windows and widgets between the program and an INI file, with one function
 * per kind of widget and a Save flag that sets the direction. Each function takes the widget's
 * present state, hands it to the INI engine and sets the widget from what comes back. Windows and
 * lists use their object name as the section, while menu items, edits, boxes and buttons get a
 * section from the caller and form their key from their own name. Object names must therefore be
 * set before a call, and lists and combo boxes must be filled before loading.
 */
#include "controls/uDIniControls.h"

#include "platform/uWindowSystem.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QWidget>

namespace {
// Empty until SetFirstPlacement is called, so it is tested before use: calling an empty
// std::function throws.
TFirstPlacement FirstPlacement;
} // namespace

void SetFirstPlacement(TFirstPlacement Placement) { FirstPlacement = std::move(Placement); }

void RWFormPos(TDIniFile& Ini, QWidget* Form, bool Save)
{
    const QString Section = Form->objectName();
    // Equal minimum and maximum sizes mark a window of fixed size, for which neither size nor
    // state is stored or restored.
    const bool Resizable = Form->minimumSize() != Form->maximumSize();
    // A minimized window is saved as normal, so the next session does not open it minimized; on
    // loading, minimized is kept as the starting value.
    TWindowState State = Form->isMaximized() ? TFormStates::wsMaximized
                         : Form->isMinimized() && !Save ? TFormStates::wsMinimized
                                                        : TFormStates::wsNormal;
    if (Resizable)
        Ini.RWEnum(Section, State, Save);
    // A maximized window keeps the normal bounds it had when last stored.
    if (!Save || !Form->isMaximized()) {
        // The frame's place, where move() puts it back: an open window's
        // client area lies inside its frame, but once the window is closed
        // the window manager has taken the frame away and the client area
        // stands at the frame's place.
        const QPoint Place = Form->pos();
        // The present bounds are the starting values, so where a step below is skipped, as the
        // sizes are for a fixed window, resize() and move() get what the window already has.
        int32_t Left = Place.x(), Top = Place.y(), Width = Form->width(), Height = Form->height();
        if (Resizable) {
            Ini.RWNum(Section, QStringLiteral("Width"), Width, Save);
            Ini.RWNum(Section, QStringLiteral("Height"), Height, Save);
        }
        // Where the compositor places windows, the stored place stays as it
        // was for the sessions that use it.
        const bool Placed = ProgramPlacesWindows();
        // This runs at every load and must come before Left and Top are read, so that those reads
        // start from the proposed place and not from the present one.
        if (!Save && FirstPlacement && Placed) {
            // A window seen for the first time opens centred.
            const QPoint First = FirstPlacement(Form);
            Left = First.x();
            Top = First.y();
        }
        if (Placed) {
            Ini.RWNum(Section, QStringLiteral("Left"), Left, Save);
            Ini.RWNum(Section, QStringLiteral("Top"), Top, Save);
        }
        if (!Save) {
            Form->resize(Width, Height);
            if (Placed)
                Form->move(Left, Top);
        }
    }
    if (!Save && Resizable) {
        // The bounds are set before the state, so a window has its normal bounds before it is
        // maximized. Flags other than minimized and maximized, such as full screen, are kept.
        const Qt::WindowStates Others = Form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        Form->setWindowState(Others | (State == TFormStates::wsMaximized   ? Qt::WindowMaximized
                                       : State == TFormStates::wsMinimized ? Qt::WindowMinimized
                                                                           : Qt::WindowNoState));
    }
}

void RWFormPosV(TDIniFile& Ini, QWidget* Form, bool Save)
{
    // The place is restored before setVisible(), so a hidden window first appears where it
    // belongs.
    RWFormPos(Ini, Form, Save);
    Form->setVisible(Ini.RWBGF(Form->objectName(), QStringLiteral("Visible"), Form->isVisible(), true, Save));
}

void RWListView(TDIniFile& Ini, QTreeWidget* ListView, bool Save)
{
    const QString Section = ListView->objectName();
    const int Columns = ListView->columnCount();
    // Widths are keyed by logical column, so they stay with their column when the user reorders
    // the header; the loop further down keys the order by visual position.
    for (int i = 0; i < Columns; ++i) {
        const int Width = ListView->columnWidth(i);
        ListView->setColumnWidth(i, Ini.RWSGF(Section, NumberKey(QStringLiteral("Width"), i), Width, Width, Save));
    }
    QHeaderView* Header = ListView->header();
    if (!Header->sectionsMovable())
        return;
    // Filling positions from the left leaves the finished ones alone. With the stored order 2, 0,
    // 1, the first step moves column 2 to the front, and columns 0 and 1 then already stand at
    // positions 1 and 2.
    for (int Position = 0; Position < Columns; ++Position) {
        const int Column = Ini.RWSGF(Section, NumberKey(QStringLiteral("Index"), Position),
                                     Header->logicalIndex(Position), Position, Save);
        // A stored number outside the present columns is skipped, as the header has no section for
        // it.
        if (!Save && Column >= 0 && Column < Columns)
            Header->moveSection(Header->visualIndex(Column), Position);
    }
}

void RWListBox(TDIniFile& Ini, QListWidget* ListBox, bool Save)
{
    const QString Section = ListBox->objectName();
    // The selection is kept by row number, not by text, so it follows the positions if the entries
    // change between sessions.
    for (int i = 0; i < ListBox->count(); ++i) {
        QListWidgetItem* Item = ListBox->item(i);
        const bool Selected = Item->isSelected();
        Item->setSelected(Ini.RWBGF(Section, NumberKey(QStringLiteral("Index"), i), Selected, Selected, Save));
    }
}

void RWBoolM(TDIniFile& Ini, const QString& Section, QAction* MenuItem, bool Save)
{
    RWMenuItem(Ini, Section, MenuItem, Save);
}

void RWBoolM(TDIniFile& Ini, const QString& Section, QAction* MenuItem, bool& Value, bool Save, bool /*SubMenu*/)
{
    // Value is an output in both directions: the action's check mark is what gets stored, and
    // Value is copied from it afterwards.
    RWBoolM(Ini, Section, MenuItem, Save);
    Value = MenuItem->isChecked();
}

void RWEnumM(TDIniFile& Ini, const QString& Section, QAction* MenuItem, const QMetaEnum& Type, uint8_t& Value,
             bool Save)
{
    // The stored value doubles as the position in the submenu, so the submenu's entries must stand
    // in the order of the enum's values, counted from 0.
    Ini.RWEnum(Section, Type, Value, Save);
    if (!Save)
        CheckSubItem(MenuItem, Value);
}

void CheckSubItem(QAction* MenuItem, int64_t Position)
{
    // The position counts through all the submenu's actions, and a separator is an action too.
    const QMenu* SubItems = MenuItem->menu();
    if (SubItems && Position >= 0 && Position < SubItems->actions().size())
        SubItems->actions()[Position]->setChecked(true);
}

void RWMenuItem(TDIniFile& Ini, const QString& Section, QAction* MenuItem, bool Save)
{
    const bool Checked = MenuItem->isChecked();
    // Signals are not blocked here, so a load that changes the check mark emits toggled() to
    // whatever is connected.
    MenuItem->setChecked(Ini.RWBGF(Section, MenuItemKey(MenuItem->objectName()), Checked, Checked, Save));
}

void RWComboBox(TDIniFile& Ini, const QString& Section, QComboBox* ComboBox, bool Save)
{
    const QString Key = ControlKey(ComboBox->objectName());
    // Blocks the box's signals until the function returns, so that restoring a value does not run
    // the handlers meant for a user's choice.
    const QSignalBlocker Detached(ComboBox);
    // A fixed list is stored by index and an editable box by its text, which need not be among the
    // entries.
    if (!ComboBox->isEditable()) {
        const int Position = ComboBox->currentIndex();
        ComboBox->setCurrentIndex(Ini.RWSGF(Section, Key, Position, Position, Save));
        return;
    }
    const QString Text = ComboBox->currentText();
    const QString Stored = Ini.RWStringF(Section, Key, Text, Text, Save);
    if (!Save)
        ComboBox->setEditText(Stored);
}

void RWEdit(TDIniFile& Ini, const QString& Section, QLineEdit* Edit, bool Save)
{
    const QSignalBlocker Detached(Edit);
    const QString Text = Edit->text();
    const QString Stored = Ini.RWStringF(Section, ControlKey(Edit->objectName()), Text, Text, Save);
    // Setting an unchanged text would still move the cursor of a user typing.
    if (!Save)
        Edit->setText(Stored);
}

void RWButton(TDIniFile& Ini, const QString& Section, QAbstractButton* Button, bool Save)
{
    const bool Down = Button->isChecked();
    // In an exclusive group Qt ignores unchecking the checked button; it is released when another
    // button of the group is loaded as checked.
    Button->setChecked(Ini.RWBGF(Section, ControlKey(Button->objectName()), Down, Down, Save));
}

void RWCheckBox(TDIniFile& Ini, const QString& Section, QCheckBox* CheckBox, bool Save)
{
    RWButton(Ini, Section, CheckBox, Save);
}
