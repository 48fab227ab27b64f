#pragma once
// The whole-number input window.

#include "messages/uInputForm.h"

class QLabel;
class QSlider;

using TOnApplyInt = TOnApply;

class TfGetInt : public TfValueForm {
    Q_OBJECT
public:
    explicit TfGetInt(QWidget* Parent = nullptr);

    QLabel* LabelInput;
    TUpDown* UpDown;
    QLabel* LabelNow;
    QSlider* TrackBar;
    QLabel* LabelMin;
    QLabel* LabelMax;

protected:
    void SetRanges() override;
    void LanguageChanged() override { PlaceControls(); }
    QString ValueText(int64_t Value) const override;
    int64_t ReadText(const QString& Text) override;
    QString MessagesText() const override;
    void FillOthers() override;

private:
    // The current value as wide as the limits' longest number needs, the
    // window wider where that and the buttons need it.
    void PlaceControls();
};

// Asks for a whole number between Min and Max. Without OnApply the window is
// modal: true and the value with OK, false and Value unchanged otherwise.
// With OnApply it stays on top without blocking, gives true at once and hands
// every change to OnApply (Cancel hands back the starting value).
bool GetNumber(const QString& Caption, int64_t& Value, int64_t Min, int64_t Def, int64_t Max,
               TOnApplyInt OnApply = {});
bool GetNumber(const QString& Caption, int32_t& Value, int32_t Min, int32_t Def, int32_t Max,
               TOnApplyInt OnApply = {});

// The window, created on first use; nullptr before.
TfGetInt* GetIntForm();
// Frees the window at the end of the run.
void FreeGetInt();
