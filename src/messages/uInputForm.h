#pragma once
// What the value input windows share: the dialog frame with its OK and Cancel
// buttons, modal or live showing, and (for the number and duration windows)
// the limits, the typed field with the reader's messages and the Min, Cur,
// Def and Max buttons.

#include "controls/uDForm.h"
#include "messages/uParserMsg.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

class QPlainTextEdit;
class QToolButton;
class TDButton;
class TDEdit;

// Up and down arrows, one above the other.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* Parent);
    QToolButton* ButtonUp;
    QToolButton* ButtonDown;
signals:
    void Up();
    void Down();
};

class TfInputForm : public TDForm {
    Q_OBJECT
public:
    explicit TfInputForm(QWidget* Parent = nullptr);

    TDButton* ButtonOk;
    TDButton* ButtonCancel;

    // Closes the window with OK (true) or Cancel.
    void Done(bool Ok);

protected:
    // Translated, without its accelerator marks.
    void SetInputCaption(const QString& Caption);
    TDButton* AddButton(const char* Name, const char* Caption, int Left, int Top);
    // The visible bottom buttons from the right edge, 76 × 24, 84 apart,
    // 32 pixels above the bottom; Buttons are given from right to left.
    void PlaceBottomButtons(const std::vector<TDButton*>& Buttons);
    // Shows the window centred until it closes; true when with OK. False at
    // once while an earlier showing is still open.
    bool ShowModal();
    // On top of every window, without blocking.
    void ShowLive();
    bool Live() const { return FLive; }
    virtual void Cancelled() {}

private:
    bool FLive = false;
};

// The window that Form keeps, made on first use.
template <class TForm>
TForm* FormMadeOnFirstUse(QPointer<TForm>& Form)
{
    if (!Form)
        Form = new TForm;
    return Form;
}

using TOnApply = std::function<void(int64_t Value)>;

// The number and the duration window.
class TfValueForm : public TfInputForm {
    Q_OBJECT
public:
    explicit TfValueForm(QWidget* Parent = nullptr);

    TDEdit* EditInput;
    TDButton* ButtonMin;
    TDButton* ButtonCur;
    TDButton* ButtonDef;
    TDButton* ButtonMax;
    QPlainTextEdit* EditError;
    TDButton* ButtonApply;

    TParserMessages Messages;
    int64_t TMinVal = 0;
    int64_t TCurVal = 0;
    int64_t TDefVal = 0;
    int64_t TMaxVal = 0;
    int64_t NowVal = 0;
    TOnApply OnApply;

    // Asks for Value between Min and Max (repaired when given in the wrong
    // order): modally without OnApply, giving true and the value with OK;
    // with it, live, giving true at once and every change to OnApply.
    bool Execute(const QString& Caption, int64_t& Value, int64_t Min, int64_t Def, int64_t Max, TOnApply OnApply);
    // The same on a 32-bit value.
    bool Execute(const QString& Caption, int32_t& Value, int32_t Min, int32_t Def, int32_t Max, TOnApply OnApply);

protected:
    // The Min, Cur, Def and Max buttons in one row from the left edge.
    void PlaceValueButtons(int Top);
    // Sets the sliders' ranges for the limits.
    virtual void SetRanges() = 0;
    virtual QString ValueText(int64_t Value) const = 0;
    // Reads the typed text with the limits, collecting in Messages.
    virtual int64_t ReadText(const QString& Text) = 0;
    virtual QString MessagesText() const = 0;
    // The sliders, labels and arrows from NowVal.
    virtual void FillOthers() = 0;

    // A change by the user: fills the other controls and applies it.
    void Change(int64_t Value);
    // Slider and arrow handlers do nothing while the window fills itself.
    bool Filling() const { return FFilling; }
    void Cancelled() override;

private:
    void Fill(bool WithEdit);
    void CheckEdit();
    void EditInputChange();

    bool FFilling = false;
};
