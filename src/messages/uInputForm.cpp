/*
 * Provides the frame and the shared behaviour of the input windows. TfInputForm shows a window
 * either modally, where the caller waits for the answer, or live, where it stays on top and the
 * caller goes on. TfValueForm adds a number with limits on top of that: every input path ends in
 * NowVal, from which Fill refreshes the controls, and OnApply, when set, hears of the change.
 * FFilling separates the window's own updates from the user's input, so a refresh does not start
 * another one.
 */
#include "messages/uInputForm.h"

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "lang/uDictionary.h"

#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
constexpr int BottomButtonWidth = 76;
constexpr int ButtonHeight = 24;
constexpr int BottomButtonStep = 84;
constexpr int BottomButtonsAbove = 32;
constexpr int ValueButtonWidth = 74;
constexpr int ValueButtonStep = 78;
} // namespace

TUpDown::TUpDown(QWidget* Parent) : QWidget(Parent)
{
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    const auto AddArrow = [&](const char* Name, Qt::ArrowType Arrow) {
        auto* Button = new QToolButton(this);
        Button->setObjectName(QLatin1String(Name));
        Button->setArrowType(Arrow);
        // A held arrow repeats its clicked signal, so the value keeps stepping until the button is
        // released.
        Button->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was, for example in the edit.
        Button->setFocusPolicy(Qt::NoFocus);
        Button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        Layout->addWidget(Button);
        return Button;
    };
    ButtonUp = AddArrow("ButtonUp", Qt::UpArrow);
    ButtonDown = AddArrow("ButtonDown", Qt::DownArrow);
    connect(ButtonUp, &QToolButton::clicked, this, &TUpDown::Up);
    connect(ButtonDown, &QToolButton::clicked, this, &TUpDown::Down);
}

TfInputForm::TfInputForm(QWidget* Parent) : TDForm(Parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ButtonOk = AddButton("ButtonOk", "&OK", 0, 0);
    ButtonCancel = AddButton("ButtonCancel", "&Cancel", 0, 0);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { Done(true); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { Done(false); });
    SetDialogButtons(ButtonOk, ButtonCancel);
}

void TfInputForm::SetInputCaption(const QString& Caption) { SetCaption(TranslateText(RemoveAccelerators(Caption))); }

TDButton* TfInputForm::AddButton(const char* Name, const char* Caption, int Left, int Top)
{
    auto* Button = new TDButton(this);
    Button->setObjectName(QLatin1String(Name));
    Button->setText(QString::fromLatin1(Caption));
    Button->setGeometry(Left, Top, BottomButtonWidth, ButtonHeight);
    return Button;
}

void TfInputForm::PlaceBottomButtons(const std::vector<TDButton*>& Buttons)
{
    // 8 pixels apart, each as wide as its caption needs.
    int Right = width() - 8;
    // In a window 324 wide the first button spans 240 to 316 and the second starts at 156. A wider
    // caption pushes the following buttons left and keeps the gap of 8.
    for (TDButton* Button : Buttons) {
        // isHidden tells of an explicit hide, so this also works before the window is shown, when
        // isVisible would be false for all buttons.
        if (Button->isHidden())
            continue;
        const int Width = std::max(BottomButtonWidth, Button->sizeHint().width());
        Button->setGeometry(Right - Width, height() - BottomButtonsAbove, Width, ButtonHeight);
        Right -= Width + BottomButtonStep - BottomButtonWidth;
    }
}

bool TfInputForm::ShowModal()
{
    // Tested before anything is changed, so the showing that is still open keeps its state.
    if (InModalLoop())
        return false;
    hide();
    // Ends a live showing; a later Cancel then skips Cancelled and is reported through the modal
    // result alone.
    FLive = false;
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    Center(this);
    return TDForm::ShowModal();
}

void TfInputForm::ShowLive()
{
    // Taken before the flag changes, because changing window flags hides the window. One that was
    // already open keeps its place, and show() below brings it back.
    const bool WasVisible = isVisible();
    FLive = true;
    setWindowModality(Qt::NonModal);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!WasVisible)
        Center(this);
    show();
    raise();
    activateWindow();
}

void TfInputForm::Done(bool Ok)
{
    // Cancelled must run while the window still counts as live; a modal Cancel has nothing to take
    // back.
    if (!Ok && FLive)
        Cancelled();
    FLive = false;
    EndModal(Ok);
}

TfValueForm::TfValueForm(QWidget* Parent) : TfInputForm(Parent)
{
    EditInput = new TDEdit(this);
    EditInput->setObjectName(QStringLiteral("EditInput"));
    EditInput->setMaxLength(15);
    ButtonMin = AddButton("ButtonMin", "&Min", 0, 0);
    ButtonCur = AddButton("ButtonCur", "&Cur", 0, 0);
    ButtonDef = AddButton("ButtonDef", "&Def", 0, 0);
    ButtonMax = AddButton("ButtonMax", "&Max", 0, 0);
    EditError = new QPlainTextEdit(this);
    EditError->setObjectName(QStringLiteral("EditError"));
    EditError->setReadOnly(true);
    EditError->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditError->setFocusPolicy(Qt::NoFocus);
    ButtonApply = AddButton("ButtonApply", "&Apply", 0, 0);
    ButtonApply->hide();

    connect(EditInput, &QLineEdit::textChanged, this, [this] {
        if (!FFilling)
            EditInputChange();
    });
    connect(ButtonMin, &QPushButton::clicked, this, [this] { Change(TMinVal); });
    connect(ButtonCur, &QPushButton::clicked, this, [this] { Change(TCurVal); });
    connect(ButtonDef, &QPushButton::clicked, this, [this] { Change(TDefVal); });
    connect(ButtonMax, &QPushButton::clicked, this, [this] { Change(TMaxVal); });
}

bool TfValueForm::Execute(const QString& Caption, int64_t& Value, int64_t Min, int64_t Def, int64_t Max,
                          TOnApply Apply)
{
    if (isVisible() && !Live())
        return false;
    // Keeps Min <= Max, which std::clamp requires. Min 10 with Max 5 leaves 10 as the one possible
    // value.
    if (Max < Min)
        Max = Min;
    TMinVal = Min;
    TCurVal = std::clamp(Value, Min, Max);
    // A default outside the limits would let "Def" give a value out of range.
    TDefVal = std::clamp(Def, Min, Max);
    TMaxVal = Max;
    NowVal = TCurVal;
    OnApply = std::move(Apply);
    SetInputCaption(Caption);
    // A new range moves the sliders, which is no change by the user.
    FFilling = true;
    SetRanges();
    FFilling = false;
    Fill(true);
    // Fill set the text with the edit's handler silenced, so the text is read here explicitly.
    // This also replaces messages left from an earlier showing, and the second Fill shows the
    // value as the reader understood it.
    CheckEdit();
    Fill(false);
    EditInput->setFocus();
    if (OnApply) {
        ShowLive();
        return true;
    }
    if (!ShowModal())
        return false;
    Value = NowVal;
    return true;
}

bool TfValueForm::Execute(const QString& Caption, int32_t& Value, int32_t Min, int32_t Def, int32_t Max,
                          TOnApply Apply)
{
    int64_t Wide = Value;
    if (!Execute(Caption, Wide, Min, Def, Max, std::move(Apply)))
        return false;
    // A live showing returns before any change, so Value keeps its number here and later changes
    // arrive through OnApply.
    Value = int32_t(Wide);
    return true;
}

void TfValueForm::PlaceValueButtons(int Top)
{
    // 4 pixels apart, each as wide as its caption needs.
    int Left = 8;
    for (TDButton* Button : {ButtonMin, ButtonCur, ButtonDef, ButtonMax}) {
        const int Width = std::max(ValueButtonWidth, Button->sizeHint().width());
        Button->setGeometry(Left, Top, Width, ButtonHeight);
        Left += Width + ValueButtonStep - ValueButtonWidth;
    }
}

void TfValueForm::Change(int64_t Value)
{
    NowVal = Value;
    Fill(true);
    if (OnApply)
        OnApply(NowVal);
}

void TfValueForm::Cancelled()
{
    // Live changes have already been applied, so Cancel applies the starting value again: opened
    // at 50 and moved to 80, OnApply gets 50.
    if (OnApply && NowVal != TCurVal)
        OnApply(TCurVal);
}

// WithEdit is false when the change came from typing, since rewriting the text would disturb the
// cursor and the unfinished input.
void TfValueForm::Fill(bool WithEdit)
{
    FFilling = true;
    if (WithEdit) {
        EditInput->setText(ValueText(NowVal));
        EditInput->selectAll();
    }
    FillOthers();
    ButtonMin->setEnabled(NowVal != TMinVal);
    ButtonCur->setEnabled(NowVal != TCurVal);
    ButtonDef->setEnabled(NowVal != TDefVal);
    ButtonMax->setEnabled(NowVal != TMaxVal);
    FFilling = false;
}

void TfValueForm::CheckEdit()
{
    NowVal = ReadText(EditInput->text());
    EditError->setPlainText(MessagesText());
    // Emptied once shown, so that the next reading does not repeat old messages.
    Messages.Clear();
}

void TfValueForm::EditInputChange()
{
    CheckEdit();
    Fill(false);
    if (OnApply)
        OnApply(NowVal);
}
