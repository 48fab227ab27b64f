#pragma once
// The duration input window: milliseconds, typed as a duration or set by the
// hours, minutes, seconds and milliseconds sliders.

#include "messages/uInputForm.h"

#include <array>

class QLabel;
class QSlider;

using TOnApplyTime = TOnApply;

class TfGetTime : public TfValueForm {
    Q_OBJECT
public:
    explicit TfGetTime(QWidget* Parent = nullptr);

    // Hours, minutes, seconds and milliseconds, in this order.
    enum TPart { ptHours, ptMinutes, ptSeconds, ptMilliseconds };
    static constexpr int PartCount = 4;
    std::array<QLabel*, PartCount> LabelLetter;
    std::array<QSlider*, PartCount> TrackBar;   // TrackBarH, TrackBarM, TrackBarS, TrackBarD
    std::array<QLabel*, PartCount> LabelPart;   // LabelH, ...
    std::array<TUpDown*, PartCount> SpinButton; // SpinButtonH, ...

protected:
    void SetRanges() override;
    QString ValueText(int64_t Value) const override;
    int64_t ReadText(const QString& Text) override;
    QString MessagesText() const override;
    void FillOthers() override;

private:
    void SliderChange();
    void Step(int64_t Step);
};

// As GetNumber, on a duration in milliseconds.
bool GetTime(const QString& Caption, int64_t& Value, int64_t Min, int64_t Def, int64_t Max,
             TOnApplyTime OnApply = {});
bool GetTime(const QString& Caption, int32_t& Value, int32_t Min, int32_t Def, int32_t Max,
             TOnApplyTime OnApply = {});

TfGetTime* GetTimeForm();
void FreeGetTime();
