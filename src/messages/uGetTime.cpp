/*
 * Lets the user enter a duration in milliseconds, typed as text, dragged on four sliders or
 * stepped with arrows. The base class keeps the value and its limits and calls the overrides here
 * to set slider ranges, turn the value into text and back, and refresh the sliders. Slider and
 * arrow input goes the other way, through Change, which refills the window and reports to OnApply.
 * The sliders take part in both directions, so their handler is silent while the window fills
 * itself.
 */
#include "messages/uGetTime.h"

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uTranslateControls.h"
#include "lang/uDictionary.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>

#include <algorithm>
#include <limits>

namespace {

QPointer<TfGetTime> fGetTime;

constexpr int ClientWidth = 324;
constexpr int ClientHeight = 276;
constexpr int RowsTop = 126;
constexpr int RowHeight = 26;

constexpr int64_t Hour = 3600000;
constexpr int64_t Minute = 60000;
constexpr int64_t Second = 1000;
// The arrows' steps: an hour, a minute, a second, a tenth.
constexpr std::array<int64_t, TfGetTime::PartCount> Steps = {Hour, Minute, Second, 100};
constexpr std::array<const char*, TfGetTime::PartCount> Letters = {"H", "M", "S", "D"};
// What a screen reader calls each part's slider, for the letters say little.
constexpr std::array<const char*, TfGetTime::PartCount> PartNames = {"Hours", "Minutes", "Seconds", "Milliseconds"};

constexpr int64_t ReaderMax = std::numeric_limits<uint32_t>::max();

// QSlider works with int, so a larger count stops at the int32 maximum and a negative one becomes
// 0.
int SliderLimit(int64_t Value) { return int(std::clamp<int64_t>(Value, 0, std::numeric_limits<int32_t>::max())); }

// The reader is given unsigned 32-bit limits: a negative bound is passed as 0 and one above
// 4294967295 as that number.
uint32_t ReaderValue(int64_t Value) { return uint32_t(std::clamp<int64_t>(Value, 0, ReaderMax)); }

} // namespace

TfGetTime::TfGetTime(QWidget* Parent) : TfValueForm(Parent)
{
    setObjectName(QStringLiteral("fGetTime"));
    setFixedSize(ClientWidth, ClientHeight);
    EditInput->setGeometry(8, 8, ClientWidth - 16, 22);
    EditInput->setAccessibleName(QStringLiteral("Value"));
    PlaceValueButtons(38);
    EditError->setGeometry(8, 70, ClientWidth - 16, 48);
    for (int i = 0; i < PartCount; ++i) {
        const int Top = RowsTop + i * RowHeight;
        const QString Suffix = QLatin1String(Letters[i]);
        LabelLetter[i] = new QLabel(QLatin1String(Letters[i]), this);
        LabelLetter[i]->setObjectName(QStringLiteral("Label") + Suffix + QStringLiteral("Letter"));
        LabelLetter[i]->setGeometry(8, Top, 16, 22);
        TrackBar[i] = new QSlider(Qt::Horizontal, this);
        TrackBar[i]->setObjectName(QStringLiteral("TrackBar") + Suffix);
        TrackBar[i]->setAccessibleName(QLatin1String(PartNames[size_t(i)]));
        TrackBar[i]->setGeometry(26, Top, 214, 22);
        LabelPart[i] = new QLabel(this);
        LabelPart[i]->setObjectName(QStringLiteral("Label") + Suffix);
        LabelPart[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LabelPart[i]->setGeometry(244, Top, 50, 22);
        SpinButton[i] = new TUpDown(this);
        SpinButton[i]->setObjectName(QStringLiteral("SpinButton") + Suffix);
        SpinButton[i]->setProperty("Tag", qlonglong(Steps[i]));
        SpinButton[i]->setGeometry(298, Top, 18, 22);
        connect(TrackBar[i], &QSlider::valueChanged, this, [this] {
            if (!Filling())
                SliderChange();
        });
        connect(SpinButton[i], &TUpDown::Up, this, [this, i] { Step(Steps[i]); });
        connect(SpinButton[i], &TUpDown::Down, this, [this, i] { Step(-Steps[i]); });
    }
    PlaceBottomButtons({ButtonApply, ButtonCancel, ButtonOk});
    if (Dictionary)
        TranslateForm(*Dictionary, this);
}

void TfGetTime::SetRanges()
{
    QSlider* Hours = TrackBar[ptHours];
    // Whole hours that fit below the maximum: 9000000 ms (2.5 hours) gives a range of 0 to 2.
    Hours->setRange(0, SliderLimit(TMaxVal / Hour));
    // Ticks for every hour only while they stay apart.
    Hours->setTickPosition(Hours->maximum() < 113 ? QSlider::TicksBelow : QSlider::NoTicks);
    Hours->setTickInterval(1);
    // A part runs to 59 when a larger unit can be reached, else to what the maximum holds. With a
    // maximum of 90000 ms the hours stay at 0, the minutes go to 1 and the seconds to 59.
    TrackBar[ptMinutes]->setRange(0, TMaxVal < Hour ? SliderLimit(TMaxVal / Minute) : 59);
    TrackBar[ptSeconds]->setRange(0, TMaxVal < Minute ? SliderLimit(TMaxVal / Second) : 59);
    if (TMaxVal < Second)
        TrackBar[ptMilliseconds]->setRange(SliderLimit(TMinVal), SliderLimit(TMaxVal));
    else
        TrackBar[ptMilliseconds]->setRange(0, 1000);
}

QString TfGetTime::ValueText(int64_t Value) const
{
    return DurationToText(Value, TMaxVal < Hour ? dlHours : dlMinutes, -3, false, ofDisplay);
}

int64_t TfGetTime::ReadText(const QString& Text)
{
    return TextToMilliseconds(Text, ReaderValue(TMinVal), ReaderValue(TDefVal), ReaderValue(TMaxVal), ifDisplay,
                              &Messages);
}

QString TfGetTime::MessagesText() const
{
    QStringList Lines;
    Messages.ToStrings(Lines);
    return Lines.join(u'\n');
}

void TfGetTime::FillOthers()
{
    const TSplitMilliseconds Parts = SplitMilliseconds(NowVal);
    const std::array<uint32_t, PartCount> Values = {Parts.Hours, Parts.Minutes, Parts.Seconds, Parts.Milliseconds};
    for (int i = 0; i < PartCount; ++i) {
        // This fires valueChanged, which is ignored because Fill has set the filling flag. Without
        // it, a half-updated set of sliders would be read back as a new value.
        TrackBar[i]->setValue(SliderLimit(Values[i]));
        LabelPart[i]->setText(QString::number(Values[i]));
    }
}

void TfGetTime::SliderChange()
{
    // The factors are 64-bit, so many hours do not overflow int. One hour, 30 minutes and 250 ms
    // give 5400250.
    const int64_t Value = TrackBar[ptHours]->value() * Hour + TrackBar[ptMinutes]->value() * Minute
                          + TrackBar[ptSeconds]->value() * Second + TrackBar[ptMilliseconds]->value();
    // The sliders together can pass the limits. With a maximum of 5400000, one hour and 45 minutes
    // make 6300000, which is cut to 5400000; Change then moves the sliders back to match.
    Change(std::clamp(Value, TMinVal, TMaxVal));
}

void TfGetTime::Step(int64_t Step)
{
    // The limit is moved by the step instead of the value, so a value near the top of int64 is not
    // added past its end. With a minimum of 0, a value of 500 and a step of -1000, 500 is below
    // 1000 and the result is 0.
    if (Step > 0)
        Change(NowVal > TMaxVal - Step ? TMaxVal : NowVal + Step);
    else
        Change(NowVal < TMinVal - Step ? TMinVal : NowVal + Step);
}

bool GetTime(const QString& Caption, int64_t& Value, int64_t Min, int64_t Def, int64_t Max, TOnApplyTime OnApply)
{
    return FormMadeOnFirstUse(fGetTime)->Execute(Caption, Value, Min, Def, Max, std::move(OnApply));
}

bool GetTime(const QString& Caption, int32_t& Value, int32_t Min, int32_t Def, int32_t Max, TOnApplyTime OnApply)
{
    return FormMadeOnFirstUse(fGetTime)->Execute(Caption, Value, Min, Def, Max, std::move(OnApply));
}

TfGetTime* GetTimeForm() { return fGetTime; }

// Deleting clears the QPointer, and the next GetTime starts with a new window.
void FreeGetTime() { delete fGetTime.data(); }
