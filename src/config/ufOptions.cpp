/*
 * Shows a table of options as a modal window with one row per option, and writes the edited values
 * back to the caller's table. OpenOptions hands over the tables, then Build makes and places the
 * rows, FormShow fills them, and ShowModal runs the window; Build must come before FormShow
 * because the values are written into controls it creates. While the user edits, values exist only
 * in the controls: CheckEntry reads them into scratch copies, marks bad entries and reports
 * differences from Params. Params changes only in ButtonApplyClick, which the OK button also goes
 * through. DoOnChange is the shared switch that keeps programmatic filling from updating the
 * buttons row by row.
 */
#include "config/ufOptions.h"

#include "config/uDIniFile.h"
#include "controls/uColor.h"
#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uDIniControls.h"
#include "controls/uDLabel.h"
#include "controls/uGColor.h"
#include "controls/uTranslateControls.h"
#include "files/uFiles.h"
#include "lang/uDictionary.h"
#include "messages/uGetInt.h"
#include "messages/uGetStr.h"
#include "messages/uGetTime.h"
#include "messages/uMsg.h"
#include "messages/uParserMsg.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace {

constexpr int Margin = 8;           // around the content, after a label, between buttons
constexpr int RowHeight = 32;
// The least width of a column; PlaceControls widens the columns alike as soon as one row needs
// more.
constexpr int DesignedColumnWidth = 318;
constexpr int ColumnLeft = Margin;
constexpr int SmallButton = 20;     // "..." and "<<"
// (32 - 20) / 2 = 6 centres a small button in its row.
constexpr int SmallButtonTop = 6;   // below the row's top
constexpr int SmallButtonGap = 8;   // before "<<"
constexpr int ColumnGap = 8;        // before the next column
// From the end of the value control (or its "...") to the column's end.
constexpr int RowTail = SmallButtonGap + SmallButton + Margin + ColumnGap;
// The narrowest an edit may become beside a long label.
constexpr int MinEditWidth = 64;
constexpr int OptionTop = 40;       // below Bevel1
constexpr int ButtonWidth = 76;
constexpr int ButtonHeight = 24;
// Height of a button plus 8 pixels below it, counted from the window's bottom.
constexpr int ButtonsAbove = 32;
constexpr int TemplateWidth = 160;
constexpr int EditHeight = 22;      // a control's height, and the template box's
constexpr int BottomMargin = 24;    // below the buttons
constexpr int ButtonsRowExtra = 32; // beside the three buttons in the narrowest window
constexpr int TemplateRowExtra = 16; // beside the template row in the narrowest window
constexpr int OptionsPerColumn = 16; // before a window of more options takes another column
constexpr int BevelHeight = 2;
constexpr int BevelAboveOptions = 6;
constexpr int BevelAboveButtons = 8;
constexpr int VisibleChoices = 16;  // of a combo box's list
// The most values the "Default" template computes.
constexpr size_t MaxDefaults = 1024;

// May be empty; ShowModal tests it before scheduling a call.
TOptionsShownHook OptionsShownHook;

// Decides both whether a row gets a "..." button and whether the layout reserves room for one, so
// the two stay in step. Floats count too: their button exists but is disabled.
bool HasEditor(TVisualStyle Typ) { return Typ != vsCheck && Typ != vsCombo && Typ != vsButton; }

// Relies on the order of TVisualStyle: vsString, vsFilename, vsDirectory and vsStrings must stay
// next to each other.
bool IsTextKind(TVisualStyle Typ) { return Typ >= vsString && Typ <= vsStrings; }

// The control must be a memo or a line edit; anything else would go through the unchecked
// static_cast as the wrong type. Check, combo and button rows must therefore not be passed.
QString ControlText(const QWidget* Control)
{
    if (const auto* Memo = qobject_cast<const QPlainTextEdit*>(Control))
        return Memo->toPlainText();
    return static_cast<const QLineEdit*>(Control)->text();
}

void SetControlText(QWidget* Control, const QString& Text)
{
    if (auto* Memo = qobject_cast<QPlainTextEdit*>(Control))
        Memo->setPlainText(Text);
    else
        static_cast<QLineEdit*>(Control)->setText(Text);
}

// Compares only the field that the kind uses, so leftovers in the other fields of TParam do not
// count as a change.
bool Differs(TVisualStyle Typ, const TParam& A, const TParam& B)
{
    // By truth, not by number: CheckEntry gives -1 for a ticked box, while a stored 1 means the
    // same and must not enable Apply.
    if (Typ == vsCheck)
        return (A.Num != 0) != (B.Num != 0);
    if (Typ == vsFloat)
        return A.Float != B.Float;
    if (IsTextKind(Typ))
        return A.Str != B.Str;
    if (Typ == vsButton)
        return false;
    return A.Num != B.Num;
}

// Negative limits become 0, since a plain conversion would turn -1 into 4294967295.
uint32_t Milliseconds(int32_t Value) { return uint32_t(std::max(Value, 0)); }

QString DurationText(int64_t Value) { return DurationToText(Value, dlDays, -3, false, ofDisplay); }

// Dark greys get white behind them, light ones black.
bool IsDark(TColor Color) { return 2 * RedOf(Color) + 4 * GreenOf(Color) + BlueOf(Color) <= 1020; }

} // namespace

// Reduces an option name to ASCII letters, digits and underscores for use as an object name: "3D
// view" becomes "N3Dview", and a name with nothing left becomes "N". Names that differ only in
// dropped characters give the same result.
QString ComponentName(const QString& Name)
{
    QString Result;
    for (QChar C : Name)
        if ((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') || C == u'_')
            Result += C;
    if (Result.isEmpty())
        return QStringLiteral("N");
    if (Result[0].isDigit())
        Result.prepend(u'N');
    return Result;
}

// Makes only the controls that do not depend on the option tables, because those are assigned
// after construction. The window is the parent of the controls and deletes them.
TfOptions::TfOptions(QWidget* Parent) : TDForm(Parent)
{
    setObjectName(QStringLiteral("fOptions"));
    setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SetCaption(QStringLiteral("Options"));
    SetBackground(baGradient);
    FToolTipPrefix = TranslateText(QStringLiteral("Default:")) + u' ';

    LabelTemplate = new TDLabel(QStringLiteral("&Template"), this);
    LabelTemplate->setObjectName(QStringLiteral("LabelTemplate"));
    ComboBoxTemplate = new QComboBox(this);
    ComboBoxTemplate->setObjectName(QStringLiteral("ComboBoxTemplate"));
    LabelTemplate->setBuddy(ComboBoxTemplate);
    // The activated signal comes only from the user's choice, so setCurrentIndex in Build does not
    // set it off. It also comes when the current entry is picked again, which lets the same
    // template be applied twice.
    connect(ComboBoxTemplate, &QComboBox::activated, this, &TfOptions::ComboBoxTemplateChange);
    const auto AddBevel = [this](const char* Name) {
        auto* Bevel = new QFrame(this);
        Bevel->setObjectName(QLatin1String(Name));
        Bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        return Bevel;
    };
    Bevel1 = AddBevel("Bevel1");
    Bevel2 = AddBevel("Bevel2");
    const auto AddButton = [this](const char* Name, const char* Caption) {
        auto* Button = new TDButton(this);
        Button->setObjectName(QLatin1String(Name));
        Button->setText(QLatin1String(Caption));
        Button->resize(ButtonWidth, ButtonHeight);
        return Button;
    };
    ButtonOk = AddButton("ButtonOk", "&OK");
    ButtonCancel = AddButton("ButtonCancel", "&Cancel");
    ButtonApply = AddButton("ButtonApply", "&Apply");
    DButton1 = AddButton("DButton1", "&Add");
    DButton2 = AddButton("DButton2", "&Delete");
    for (TDButton* Unused : {DButton1, DButton2}) {
        Unused->hide();
        Unused->setEnabled(false);
    }
    connect(ButtonOk, &QPushButton::clicked, this, &TfOptions::ButtonOkClick);
    // Drops what is still only in the controls; values already stored with Apply stay.
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { EndModal(false); });
    connect(ButtonApply, &QPushButton::clicked, this, &TfOptions::ButtonApplyClick);
    SetDialogButtons(ButtonOk, ButtonCancel);
    // The rows are made translated; this covers the designed controls.
    if (Dictionary)
        TranslateForm(*Dictionary, this);
}

TfOptions::~TfOptions()
{
    // The object and method must be the same pair that Build registered. Without this MainIni
    // would keep a callback into a destroyed window.
    if (FRegistered && MainIni)
        MainIni->UnregisterRW(TRWOptions(this, &TfOptions::RWOptions));
}

void TfOptions::RWOptions(bool Save)
{
    if (MainIni)
        RWFormPos(*MainIni, this, Save);
}

// Needs Options, Params and Templates in place, with at least as many Params as Options, because
// CreateRow reads Params at the option's index.
void TfOptions::Build(const QRect& WorkArea)
{
    ComboBoxTemplate->clear();
    // English, as the rows: the window's translation gives them the language
    // and follows it.
    ComboBoxTemplate->addItem(QStringLiteral("Previous"));
    ComboBoxTemplate->addItem(QStringLiteral("Default"));
    for (const TOptionTemplate& Template : Templates)
        ComboBoxTemplate->addItem(Template.Name);
    ComboBoxTemplate->setCurrentIndex(0);
    // Sized in full before the first row is made, since CreateRow and the signal handlers reach
    // rows by index.
    FRows.assign(Options.size(), TRow());
    for (int i = 0; i < int(Options.size()); ++i)
        CreateRow(i);
    // Before the layout, because the column width follows from the translated label texts.
    if (Dictionary)
        TranslateForm(*Dictionary, this);
    FWorkArea = WorkArea;
    PlaceControls();

    // Down the rows, then the buttons, then the template box.
    QWidget* Previous = nullptr;
    // Links each control to the one before it and skips the parts a row lacks, such as the "..."
    // of a check box.
    const auto Chain = [&Previous](QWidget* Next) {
        if (!Next)
            return;
        if (Previous)
            setTabOrder(Previous, Next);
        Previous = Next;
    };
    for (const TRow& Row : FRows) {
        Chain(Row.Control);
        Chain(Row.Editor);
        Chain(Row.Default);
    }
    for (QWidget* Control : {static_cast<QWidget*>(ButtonOk), static_cast<QWidget*>(ButtonCancel),
                             static_cast<QWidget*>(ButtonApply), static_cast<QWidget*>(ComboBoxTemplate)})
        Chain(Control);
    if (!FRows.empty())
        FRows.front().Control->setFocus();

    // FRegistered prevents a second registration and tells the destructor whether there is one to
    // undo.
    if (MainIni && !FRegistered) {
        MainIni->RegisterRW(TRWOptions(this, &TfOptions::RWOptions));
        FRegistered = true;
    }
}

// Chooses column width, column count and row count from the label sizes and the work area, then
// fixes the window's size to the result.
void TfOptions::PlaceControls()
{
    // The frame the window manager adds, as the style draws it.
    const int FrameWidth = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int FrameHeight = FrameWidth + style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int Count = int(Options.size());
    // The height left for rows: the work area less the frame and the parts above and below them.
    // Apart from the frame these are the terms added back in Height further down.
    const int FreeHeight = FWorkArea.height() - FrameHeight - ButtonHeight - OptionTop - BottomMargin;
    FColumnWidth = DesignedColumnWidth;
    for (int i = 0; i < Count; ++i) {
        if (FRows[size_t(i)].Label)
            FRows[size_t(i)].Label->adjustSize();
        // The label must have been resized first, as NeededColumnWidth reads its current width.
        FColumnWidth = std::max(FColumnWidth, NeededColumnWidth(i));
    }
    const int ColumnLimit = std::max(1, (FWorkArea.width() - FrameWidth - Margin) / FColumnWidth);
    const int RowLimit = FreeHeight / RowHeight;
    // Starting point before the screen is considered: 15 options give one column of 15, 16 give
    // two of 8, and 40 give 40 / 16 + 1 = 3 columns with (40 + 2) / 3 = 14 rows.
    FColumns = Count / OptionsPerColumn + 1;
    FRowsPerColumn = (Count + FColumns - 1) / FColumns;
    // Adds columns until the rows number fewer than RowLimit or the width is used up. With 40
    // options and a FreeHeight of 400, RowLimit is 12, so 3 columns of 14 become 4 columns of (40
    // + 3) / 4 = 10.
    while (FRowsPerColumn >= RowLimit && FColumns < ColumnLimit) {
        ++FColumns;
        FRowsPerColumn = (Count + FColumns - 1) / FColumns;
    }
    // An empty table gives 0 rows here; the window then keeps the height of one.
    FRowsPerColumn = std::max(FRowsPerColumn, 1);

    int RightEnd = 0;
    for (int i = 0; i < Count; ++i) {
        // Fills down a column before starting the next: with 10 rows per column, option 23 lands
        // in column 2, row 3, both counted from 0.
        const int Left = ColumnLeft + (i / FRowsPerColumn) * FColumnWidth;
        PlaceRow(i, Left, OptionTop + (i % FRowsPerColumn) * RowHeight);
        RightEnd = std::max(RightEnd, Left + FColumnWidth - ColumnGap);
    }

    // The buttons and the template row as wide as their texts need.
    for (TDButton* Button : {ButtonOk, ButtonCancel, ButtonApply})
        Button->resize(std::max(ButtonWidth, Button->sizeHint().width()), ButtonHeight);
    LabelTemplate->adjustSize();
    const int ButtonsWidth = ButtonOk->width() + ButtonCancel->width() + ButtonApply->width() + 2 * Margin + ButtonsRowExtra;
    const int TemplateRowWidth = LabelTemplate->width() + Margin + TemplateWidth + TemplateRowExtra;
    const int Width = std::max({RightEnd, ButtonsWidth, TemplateRowWidth});
    const int Height = FRowsPerColumn * RowHeight + ButtonHeight + OptionTop + BottomMargin;
    // The size is fixed because the rows are placed once and do not follow a resize.
    setFixedSize(Width, Height);
    PlaceButtons(Width, Height);
}

// Works from the right edge leftwards, so each position depends on the control placed just before
// it. The button widths and the label's size must already be final.
void TfOptions::PlaceButtons(int Width, int Height)
{
    ComboBoxTemplate->setGeometry(Width - Margin - TemplateWidth, Margin, TemplateWidth, EditHeight);
    LabelTemplate->move(ComboBoxTemplate->x() - Margin - LabelTemplate->width(),
                        Margin + (EditHeight - LabelTemplate->height()) / 2);
    Bevel1->setGeometry(Margin, OptionTop - BevelAboveOptions, Width - 2 * Margin, BevelHeight);
    const int ButtonsTop = Height - ButtonsAbove;
    // Height is rows * 32 + 88, so this line falls at rows * 32 + 48, 8 pixels below the last row.
    Bevel2->setGeometry(Margin, ButtonsTop - BevelAboveButtons, Width - 2 * Margin, BevelHeight);
    ButtonApply->move(Width - Margin - ButtonApply->width(), ButtonsTop);
    ButtonCancel->move(ButtonApply->x() - Margin - ButtonCancel->width(), ButtonsTop);
    ButtonOk->move(ButtonCancel->x() - Margin - ButtonOk->width(), ButtonsTop);
}

// The width at which row i fits without squeezing its control. A spin option with a label 150 wide
// needs 150 + 8 + 64 + 20 + 44 = 286, less than the designed 318, so it does not widen the column.
int TfOptions::NeededColumnWidth(int i) const
{
    const TRow& Row = FRows[size_t(i)];
    const TVisualStyle Typ = Options[size_t(i)].Typ;
    const int LabelPart = Row.Label ? Row.Label->width() + Margin : 0;
    // These controls show fixed texts and need their own width; an edit can scroll its text and
    // may shrink to MinEditWidth.
    const bool Sized = Typ == vsCheck || Typ == vsCombo || Typ == vsButton;
    const int ControlPart = Sized ? Row.Control->sizeHint().width() : MinEditWidth;
    return LabelPart + ControlPart + (HasEditor(Typ) ? SmallButton : 0) + RowTail;
}

void TfOptions::PlaceRow(int i, int Left, int Top)
{
    const TOption& Option = Options[size_t(i)];
    TRow& Row = FRows[size_t(i)];
    int ControlLeft = Left;
    if (Row.Label) {
        Row.Label->move(Left, Top + (RowHeight - Row.Label->height()) / 2);
        ControlLeft = Left + Row.Label->width() + Margin;
    }
    // The same right edge for each row whatever its label's length, which lines up the small
    // buttons. At a column width of 318 this is 274: an edit ends at 254, "..." fills 254 to 274,
    // and "<<" runs from 282 to 302.
    const int ControlEnd = FColumnWidth - RowTail;
    const int ControlRight = Left + (HasEditor(Option.Typ) ? ControlEnd - SmallButton : ControlEnd);
    // A memo takes the whole row height; other controls are centred with 5 pixels above and below.
    const int ControlHeight = Option.Typ == vsStrings ? RowHeight : EditHeight;
    Row.Control->setGeometry(ControlLeft, Top + (RowHeight - ControlHeight) / 2, ControlRight - ControlLeft,
                             ControlHeight);
    int ButtonLeft = ControlRight;
    if (Row.Editor) {
        Row.Editor->setGeometry(ButtonLeft, Top + SmallButtonTop, SmallButton, SmallButton);
        ButtonLeft += SmallButton;
    }
    if (Row.Default)
        Row.Default->setGeometry(ButtonLeft + SmallButtonGap, Top + SmallButtonTop, SmallButton, SmallButton);
}

// Makes the controls of option i and shows its stored value. The connections capture the index and
// look up the row and option again when they fire.
void TfOptions::CreateRow(int i)
{
    const TOption& Option = Options[size_t(i)];
    TRow& Row = FRows[size_t(i)];
    // The texts English, translated with the window; the names a screen
    // reader gives in the language of the moment.
    const QString English = SpaceOutWords(Option.Name);
    const QString Spaced = TranslateText(English);
    // A button carries its name as its own caption.
    if (Option.Typ != vsButton) {
        Row.Label = new TDLabel(English, this);
        Row.Label->setObjectName(QStringLiteral("Label") + ComponentName(Option.Name));
    }
    switch (Option.Typ) {
    case vsCheck: {
        auto* Check = new QCheckBox(QStringLiteral(" "), this);
        connect(Check, &QCheckBox::toggled, this, [this, i] { EntryChanged(i); });
        Row.Control = Check;
        break;
    }
    case vsCombo: {
        auto* Combo = new QComboBox(this);
        Combo->setMaxVisibleItems(VisibleChoices);
        for (const QString& Choice : ComboChoices(Option))
            Combo->addItem(Choice);
        // Connected after the choices are added: the first item added to an empty combo box
        // changes the current index, and EntryChanged would then run while Row.Control is still
        // null.
        connect(Combo, &QComboBox::currentIndexChanged, this, [this, i] { EntryChanged(i); });
        Row.Control = Combo;
        break;
    }
    case vsButton: {
        auto* Button = new TDButton(this);
        Button->setText(English);
        // A button has no value to store, so it reports at once instead of waiting for Apply.
        connect(Button, &QPushButton::clicked, this, [this, i] {
            if (OptionChanged)
                OptionChanged(i);
        });
        Row.Control = Button;
        break;
    }
    case vsStrings: {
        auto* Memo = new QPlainTextEdit(this);
        Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        connect(Memo, &QPlainTextEdit::textChanged, this, [this, i] { EntryChanged(i); });
        Row.Control = Memo;
        break;
    }
    default: {
        auto* Edit = new TDEdit(this);
        connect(Edit, &QLineEdit::textChanged, this, [this, i] { EntryChanged(i); });
        Row.Control = Edit;
        break;
    }
    }
    Row.Control->setObjectName(ComponentName(Option.Name));
    Row.Control->setProperty("Tag", i);
    // A screen reader names the control by its row's label; a check box's own
    // caption is a blank.
    if (Row.Label) {
        // Lets the label's accelerator key move the focus to the control.
        Row.Label->setBuddy(Row.Control);
        Row.Control->setAccessibleName(RemoveAccelerators(Spaced));
    }
    if (HasEditor(Option.Typ)) {
        Row.Editor = new TDButton(this);
        Row.Editor->setObjectName(QStringLiteral("Edit") + QString::number(i));
        Row.Editor->setText(QStringLiteral("..."));
        Row.Editor->setAccessibleName(TranslateText(QStringLiteral("Choose…")) + u' ' + RemoveAccelerators(Spaced));
        Row.Editor->resize(SmallButton, SmallButton);
        // Floats have no editor of their own.
        Row.Editor->setEnabled(Option.Typ != vsFloat);
        connect(Row.Editor, &QPushButton::clicked, this, [this, i] { EditOption(i); });
    }
    if (Option.Typ != vsButton) {
        Row.Default = new TDButton(this);
        Row.Default->setObjectName(QStringLiteral("Default") + QString::number(i));
        Row.Default->setText(QStringLiteral("<<"));
        Row.Default->setAccessibleName(TranslateText(QStringLiteral("Restore default")));
        Row.Default->setAccessibleDescription(RemoveAccelerators(Spaced));
        Row.Default->resize(SmallButton, SmallButton);
        // Puts the default into the control only; Params keeps the old value until Apply.
        // UpdateButtons is called here as well because a line edit that already shows the text
        // sends no change signal.
        connect(Row.Default, &QPushButton::clicked, this, [this, i] {
            TParam Value = Params[size_t(i)];
            SetDefault(Options[size_t(i)], Value);
            WriteControl(i, Value);
            UpdateButtons();
        });
    }
    // Before the value is written, because the check set off by that write may replace this text
    // with an error message.
    SetToolTip(i, DefaultToolTip(Option));
    // Writing the value fires EntryChanged, and with DoOnChange set that would run UpdateButtons
    // over rows whose controls are not made yet.
    const bool Filling = DoOnChange;
    DoOnChange = false;
    WriteControl(i, Params[size_t(i)]);
    DoOnChange = Filling;
}

// Builds the hint from the option's default and, for numbers and times, its limits, as in
// "Default: 5 [0..10]". CheckEntry calls it again to replace an error text once the entry is
// valid.
QString TfOptions::DefaultToolTip(const TOption& Option) const
{
    switch (Option.Typ) {
    case vsCheck:
        return FToolTipPrefix + (Option.Default != 0 ? QStringLiteral("true") : QStringLiteral("false"));
    case vsCombo:
        // The numbers start at Minimum: with Minimum 1 and Default 3 this takes position 2, the
        // third choice. A position outside the list gives an empty text.
        return FToolTipPrefix + TranslateText(ComboChoices(Option).value(Option.Default - Option.Minimum));
    case vsString:
    case vsFilename:
    case vsDirectory:
    case vsStrings:
        return FToolTipPrefix + Option.DefaultStr;
    case vsSpin:
        return FToolTipPrefix + NumberToText(Option.Default, 0, ofDisplay) + QStringLiteral(" [")
               + NumberToText(Option.Minimum, 0, ofDisplay) + QStringLiteral("..")
               + NumberToText(Option.Maximum, 0, ofDisplay) + u']';
    case vsFloat:
        return FToolTipPrefix + RealToText(double(Option.Default), ofDisplay) + QStringLiteral(" [")
               + RealToText(double(Option.Minimum), ofDisplay) + QStringLiteral("..")
               + RealToText(double(Option.Maximum), ofDisplay) + u']';
    case vsTime:
        return FToolTipPrefix + DurationText(Option.Default) + QStringLiteral(" [") + DurationText(Option.Minimum)
               + QStringLiteral("..") + DurationText(Option.Maximum) + u']';
    case vsColor:
        return FToolTipPrefix + ColorToString(Option.Default);
    default:
        return QString();
    }
}

void TfOptions::SetToolTip(int i, const QString& ToolTip)
{
    const TRow& Row = FRows[size_t(i)];
    // A button row has only its control, and check and combo rows have no "...", so some of these
    // are null.
    for (QWidget* Control : {static_cast<QWidget*>(Row.Label), Row.Control, static_cast<QWidget*>(Row.Editor),
                             static_cast<QWidget*>(Row.Default)})
        if (Control)
            Control->setToolTip(ToolTip);
}

// Shows a value without storing it. A change in the control fires its signal, so EntryChanged
// checks the new content straight away.
void TfOptions::WriteControl(int i, const TParam& Param)
{
    const TOption& Option = Options[size_t(i)];
    QWidget* Control = FRows[size_t(i)].Control;
    switch (Option.Typ) {
    case vsCheck:
        static_cast<QCheckBox*>(Control)->setChecked(Param.Num != 0);
        break;
    case vsCombo:
        // The reverse of the sum in CheckEntry: with Minimum 1, the value 3 selects position 2.
        static_cast<QComboBox*>(Control)->setCurrentIndex(Param.Num - Option.Minimum);
        break;
    case vsSpin:
        SetControlText(Control, NumberToText(Param.Num, 0, ofDisplay));
        break;
    case vsFloat:
        SetControlText(Control, RealToText(Param.Float, ofDisplay));
        break;
    case vsTime:
        SetControlText(Control, DurationText(Param.Num));
        break;
    case vsColor:
        SetControlText(Control, ColorToString(Param.Num));
        break;
    case vsString:
    case vsFilename:
    case vsDirectory:
    case vsStrings:
        SetControlText(Control, Param.Str);
        break;
    default:
        break;
    }
}

// Reads the control of option i into Param, marks the row as valid or invalid, and returns whether
// the value differs from the stored one. Validity does not affect the result: a file name that
// does not exist is marked but still counts as a change. Callers pass a copy of Params[i], so the
// fields this kind does not use keep their stored content.
bool TfOptions::CheckEntry(int i, TParam& Param)
{
    const TOption& Option = Options[size_t(i)];
    QWidget* Control = FRows[size_t(i)].Control;
    TParserMessages Messages;
    bool Invalid = false;
    switch (Option.Typ) {
    case vsCheck:
        Param.Num = static_cast<QCheckBox*>(Control)->isChecked() ? -1 : 0;
        break;
    case vsCombo:
        Param.Num = static_cast<QComboBox*>(Control)->currentIndex() + Option.Minimum;
        break;
    case vsString:
    case vsStrings:
        Param.Str = ControlText(Control);
        break;
    case vsFilename:
        Param.Str = ControlText(Control);
        Invalid = !FileExistsEx(Param.Str);
        break;
    case vsDirectory:
        Param.Str = ControlText(Control);
        Invalid = !FolderExistsEx(Param.Str);
        break;
    case vsColor: {
        const QString Text = ControlText(Control);
        // Starts from the caller's value so that it is initialised before the text is parsed.
        TColor Color = Param.Num;
        Invalid = !TryStringToColor(Text, Color);
        Param.Num = Color;
        // Colours set their own hint because their parser returns only success or failure, whereas
        // numbers and times collect messages handled together below.
        SetToolTip(i, Invalid ? ReplaceParam(TranslateText(QStringLiteral("%1 is not a valid colour.")), {Text})
                              : DefaultToolTip(Option));
        break;
    }
    case vsSpin:
        Param.Num = TextToInteger(ControlText(Control), ifDisplay, Option.Minimum, Option.Default, Option.Maximum, 1,
                                  &Messages);
        break;
    case vsFloat:
        Param.Float = double(
            TextToReal(ControlText(Control), ifDisplay, &Messages, Option.Minimum, Option.Default, Option.Maximum));
        break;
    case vsTime:
        Param.Num = int32_t(TextToMilliseconds(ControlText(Control), Milliseconds(Option.Minimum),
                                               Milliseconds(Option.Default), Milliseconds(Option.Maximum), ifDisplay,
                                               &Messages));
        break;
    // Buttons hold no value, so there is nothing to mark or compare.
    default:
        return false;
    }
    if (Option.Typ == vsSpin || Option.Typ == vsFloat || Option.Typ == vsTime) {
        // One message from the parser is enough to mark the entry.
        Invalid = Messages.Count() > 0;
        SetToolTip(i, Invalid ? Messages.ToString() : DefaultToolTip(Option));
    }
    SetInvalid(i, Invalid);
    return Differs(Option.Typ, Param, Params[size_t(i)]);
}

void TfOptions::SetInvalid(int i, bool Invalid)
{
    QWidget* Control = FRows[size_t(i)].Control;
    if (!Invalid) {
        // An empty palette removes the row's own colours, so the control takes the inherited ones
        // again.
        Control->setPalette(QPalette());
        return;
    }
    QPalette Colours = Control->palette();
    const TColor Grey = ColorToRGB(SystemColor(17));
    Colours.setColor(QPalette::Text, ToQColor(Grey));
    // Picks a background that contrasts with the grey text: a level of 128 gives 7 * 128 = 896, at
    // most 1020, so white; 160 gives 1120, so black.
    Colours.setColor(QPalette::Base, IsDark(Grey) ? Qt::white : Qt::black);
    Control->setPalette(Colours);
}

// Runs on each change of a control. The scratch value is thrown away; the call is made for the
// marking and the hint, which are wanted even while DoOnChange is false.
void TfOptions::EntryChanged(int i)
{
    TParam Scratch = Params[size_t(i)];
    CheckEntry(i, Scratch);
    if (DoOnChange)
        UpdateButtons();
}

// Checks the rows afresh to decide whether Apply is enabled and which "<<" buttons show. It reads
// the controls rather than keeping a count of changes, so it can be called at any time once the
// rows exist.
void TfOptions::UpdateButtons()
{
    bool AnyChanged = false;
    for (size_t i = 0; i < Options.size(); ++i) {
        // Button rows have no "<<", so Default is null for them.
        if (Options[i].Typ == vsButton)
            continue;
        TParam Scratch = Params[i];
        // CheckEntry must stand on the left: after the first change the other order would skip it,
        // leaving later rows unmarked and their Scratch holding the stored value instead of the
        // entry.
        AnyChanged = CheckEntry(int(i), Scratch) || AnyChanged;
        // Judged by what the control shows, not by the stored value, so the button disappears as
        // soon as the default is typed in.
        FRows[i].Default->setVisible(!IsDefault(Options[i], Scratch));
    }
    ButtonApply->setEnabled(AnyChanged);
}

void TfOptions::FormShow()
{
    // Without this each write would recheck the whole table; one UpdateButtons at the end does it
    // once.
    DoOnChange = false;
    for (size_t i = 0; i < Options.size(); ++i)
        WriteControl(int(i), Params[i]);
    DoOnChange = true;
    UpdateButtons();
}

// Stores the entries that differ and reports each of them by its index; unchanged options cause no
// callback.
void TfOptions::ButtonApplyClick()
{
    for (size_t i = 0; i < Options.size(); ++i) {
        if (Options[i].Typ == vsButton)
            continue;
        TParam Value = Params[i];
        if (!CheckEntry(int(i), Value))
            continue;
        // Stored before the callback, which therefore finds the new value in Params. Changed
        // options further down the table still have their old values at that moment.
        Params[i] = Value;
        if (OptionChanged)
            OptionChanged(int32_t(i));
    }
    // The stored values now match the controls, which normally disables Apply.
    UpdateButtons();
}

void TfOptions::ButtonOkClick()
{
    // UpdateButtons keeps Apply enabled only while something differs, so its state serves as the
    // sign of pending changes.
    if (ButtonApply->isEnabled())
        ButtonApplyClick();
    EndModal(true);
}

// Fills the controls from a template and leaves Params alone, so the result can still be edited or
// cancelled. The positions follow the order in Build: "Previous", "Default", then the caller's
// templates.
void TfOptions::ComboBoxTemplateChange()
{
    const int Index = ComboBoxTemplate->currentIndex();
    const size_t Count = Options.size();
    // "Previous" means the values stored last, including those applied since the window opened.
    if (Index == 0) {
        for (size_t i = 0; i < Count; ++i)
            WriteControl(int(i), Params[i]);
    } else if (Index == 1) {
        // At most MaxDefaults values, which are then overwritten with defaults. Rows beyond that
        // number keep what they show.
        std::vector<TParam> Defaults(Params.begin(), Params.begin() + std::min(Count, MaxDefaults));
        SetDefaults(Options.first(Defaults.size()), Defaults);
        for (size_t i = 0; i < Defaults.size(); ++i)
            WriteControl(int(i), Defaults[i]);
    } else if (Index - 2 < int(Templates.size())) {
        // The first template is at position 2 of the list. One with fewer values than options
        // leaves the remaining rows as they are, and surplus values are ignored.
        const std::vector<TParam>& Values = Templates[size_t(Index - 2)].Params;
        for (size_t i = 0; i < std::min(Count, Values.size()); ++i)
            WriteControl(int(i), Values[i]);
    }
}

// Opens the dialog that suits the kind and puts an accepted result into the control, where it
// counts as typed text until Apply.
void TfOptions::EditOption(int i)
{
    const TOption& Option = Options[size_t(i)];
    TParam Value = Params[size_t(i)];
    // Makes the dialog start from what the control shows now, which may not be stored yet.
    CheckEntry(i, Value);
    const QString Caption = SpaceOutWords(Option.Name);
    bool Ok = false;
    switch (Option.Typ) {
    case vsSpin:
        Ok = GetNumber(Caption, Value.Num, Option.Minimum, Option.Default, Option.Maximum);
        break;
    case vsColor: {
        TColor Color = Value.Num;
        Ok = GetColor(Caption, Color, Option.Default);
        Value.Num = Color;
        break;
    }
    case vsTime:
        Ok = GetTime(Caption, Value.Num, Option.Minimum, Option.Default, Option.Maximum);
        break;
    case vsString:
    case vsStrings:
        Ok = GetText(Caption, Value.Str, Option.DefaultStr);
        break;
    case vsFilename: {
        const QString FileName =
            QFileDialog::getOpenFileName(this, TranslateText(Caption), Value.Str,
                                         DialogNameFilters(AllFilesFilter()).join(QStringLiteral(";;")));
        // The file and folder dialogs return an empty text when cancelled, which must not clear
        // the entry.
        Ok = !FileName.isEmpty();
        Value.Str = FileName;
        break;
    }
    case vsDirectory: {
        const QString Folder = QFileDialog::getExistingDirectory(
            this, TranslateText(QStringLiteral("Select")) + u' ' + TranslateText(Caption) + u'.', ExistingFolderOf(Value.Str));
        Ok = !Folder.isEmpty();
        Value.Str = Folder;
        break;
    }
    default:
        break;
    }
    if (Ok)
        WriteControl(i, Value);
}

bool TfOptions::ShowModal()
{
    // A zero timer fires only when an event loop runs, so the hook is called after the modal loop
    // has started rather than before the window shows. With the window as context the call is
    // dropped if the window is gone.
    if (OptionsShownHook)
        QTimer::singleShot(0, this, [this] { OptionsShownHook(*this); });
    return TDForm::ShowModal();
}

// Returns true after OK and false after Cancel, but false does not mean that nothing changed,
// since Apply may have written to Params. Options and Params are views of the caller's tables and
// must stay alive during the call.
bool OpenOptions(const QString& Caption, std::span<const TOption> Options, TParams Params,
                 TOptionChanged OptionChanged, std::vector<TOptionTemplate> Templates)
{
    TfOptions Window;
    Window.SetCaption(TranslateText(Caption));
    Window.Options = Options;
    Window.Params = Params;
    Window.OptionChanged = std::move(OptionChanged);
    Window.Templates = std::move(Templates);
    // Uses the tables assigned above and takes the screen's area without panels as the limit for
    // the layout.
    Window.Build(Window.screen()->availableGeometry());
    Window.FormShow();
    return Window.ShowModal();
}

// Replaces the earlier hook; an empty one turns the call off.
void SetOptionsShownHook(TOptionsShownHook Hook) { OptionsShownHook = std::move(Hook); }
