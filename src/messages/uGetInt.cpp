/*
 * Lets the user set one 64-bit whole number by typing, by stepping or with a slider, in a single
 * window shared by both GetNumber overloads. The slider and the up/down arrows hand their new
 * value to Change, while typed text is parsed in ReadText; FillOthers then shows NowVal in the
 * slider and the label. SetRanges has to run before values are shown, since the slider's range and
 * the window's width follow from TMinVal and TMaxVal.
 */
#include "messages/uGetInt.h"

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uTranslateControls.h"
#include "lang/uDictionary.h"
#include "values/uInputFormat.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>

#include <algorithm>
#include <limits>

namespace {

// Becomes null by itself when the window is destroyed, so GetIntForm never returns a dangling
// pointer and a second FreeGetInt deletes nothing.
QPointer<TfGetInt> fGetInt;

constexpr int ClientWidth = 324;
constexpr int NowLeft = 230;
constexpr int NowWidth = 86;
constexpr int ClientHeight = 240;
constexpr int64_t SliderMin = std::numeric_limits<int32_t>::min();
constexpr int64_t SliderMax = std::numeric_limits<int32_t>::max();

// QSlider holds an int, so values beyond it rest at the nearest end: 5000000000 gives 2147483647.
int SliderPosition(int64_t Value) { return int(std::clamp(Value, SliderMin, SliderMax)); }

QLabel* AddLabel(QWidget* Parent, const char* Name, const QRect& Bounds)
{
    auto* Label = new QLabel(Parent);
    Label->setObjectName(QLatin1String(Name));
    Label->setGeometry(Bounds);
    return Label;
}

} // namespace

TfGetInt::TfGetInt(QWidget* Parent) : TfValueForm(Parent)
{
    setObjectName(QStringLiteral("fGetInt"));
    setFixedSize(ClientWidth, ClientHeight);
    LabelInput = AddLabel(this, "LabelInput", QRect(8, 8, 200, 16));
    LabelInput->setText(QStringLiteral("&Value"));
    LabelInput->setBuddy(EditInput);
    EditInput->setGeometry(8, 26, 196, 22);
    UpDown = new TUpDown(this);
    UpDown->setObjectName(QStringLiteral("UpDown"));
    UpDown->setGeometry(204, 26, 18, 22);
    LabelNow = AddLabel(this, "LabelNow", QRect(NowLeft, 26, NowWidth, 22));
    LabelNow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ButtonMin->setText(QStringLiteral("&Min"));
    ButtonCur->setText(QStringLiteral("C&ur"));
    ButtonDef->setText(QStringLiteral("&Def"));
    ButtonMax->setText(QStringLiteral("M&ax"));
    PlaceValueButtons(56);
    EditError->setGeometry(8, 88, ClientWidth - 16, 48);
    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setAccessibleName(QStringLiteral("Value"));
    TrackBar->setTickPosition(QSlider::TicksBelow);
    TrackBar->setGeometry(8, 142, ClientWidth - 16, 28);
    LabelMin = AddLabel(this, "LabelMin", QRect(8, 170, 150, 16));
    LabelMax = AddLabel(this, "LabelMax", QRect(ClientWidth - 158, 170, 150, 16));
    LabelMax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceBottomButtons({ButtonApply, ButtonCancel, ButtonOk});

    // Moving the slider from code emits valueChanged as well. Without the Filling() test a clamped
    // position could come back as the value, turning 5000000000 into 2147483647.
    connect(TrackBar, &QSlider::valueChanged, this, [this](int Position) {
        if (!Filling())
            Change(Position);
    });
    // Comparing before adding keeps the value within the limits and also keeps NowVal + 1 from
    // overflowing when TMaxVal is the largest int64_t.
    connect(UpDown, &TUpDown::Up, this, [this] {
        if (NowVal < TMaxVal)
            Change(NowVal + 1);
    });
    connect(UpDown, &TUpDown::Down, this, [this] {
        if (NowVal > TMinVal)
            Change(NowVal - 1);
    });
    // Comes last so that the captions set above are already there to be translated.
    if (Dictionary)
        TranslateForm(*Dictionary, this);
}

void TfGetInt::SetRanges()
{
    const int Min = SliderPosition(TMinVal);
    const int Max = SliderPosition(TMaxVal);
    TrackBar->setRange(Min, Max);
    // A twentieth of the range, rounded up: 0 to 100 gives 119 / 20 = 5. The subtraction is done
    // in 64 bits because the full int range, 4294967295, does not fit an int. Equal limits give 0,
    // which is raised to 1 below.
    const int64_t Step = (std::min<int64_t>(int64_t(Max) - Min, 1073741823) + 19) / 20;
    TrackBar->setTickInterval(int(std::max<int64_t>(Step, 1)));
    TrackBar->setPageStep(int(std::max<int64_t>(Step, 1)));
    LabelMin->setText(QString::number(TMinVal));
    LabelMax->setText(QString::number(TMaxVal));
    PlaceControls();
}

void TfGetInt::PlaceControls()
{
    const QFontMetrics Metrics(LabelNow->font());
    const int ValueWidth = std::max({NowWidth, Metrics.horizontalAdvance(QString::number(TMinVal)) + 4,
                                     Metrics.horizontalAdvance(QString::number(TMaxVal)) + 4});
    // Placed before the width is computed, because the right edge of ButtonMax is part of it.
    PlaceValueButtons(ButtonMin->y());
    // With the smallest ValueWidth, 230 + 86 + 8 is exactly ClientWidth; a ValueWidth of 120 asks
    // for 358. QRect::right() is left + width - 1, hence the + 1.
    const int Width = std::max({ClientWidth, NowLeft + ValueWidth + 8, ButtonMax->geometry().right() + 1 + 8});
    setFixedSize(Width, ClientHeight);
    LabelNow->setGeometry(Width - 8 - ValueWidth, LabelNow->y(), ValueWidth, LabelNow->height());
    for (QWidget* Wide : {static_cast<QWidget*>(EditError), static_cast<QWidget*>(TrackBar)})
        Wide->resize(Width - 16, Wide->height());
    LabelMax->move(Width - 8 - LabelMax->width(), LabelMax->y());
    PlaceBottomButtons({ButtonApply, ButtonCancel, ButtonOk});
}

QString TfGetInt::ValueText(int64_t Value) const { return QString::number(Value); }

int64_t TfGetInt::ReadText(const QString& Text)
{
    // Messages is filled here and read by MessagesText, so the text must be parsed before its
    // messages are asked for.
    return TextToInt64(Text, ifDisplay, TMinVal, NowVal, TMaxVal, 1, &Messages);
}

QString TfGetInt::MessagesText() const { return Messages.ToString(); }

void TfGetInt::FillOthers()
{
    TrackBar->setValue(SliderPosition(NowVal));
    // Shows the exact value even where the slider can only stand at its end.
    LabelNow->setText(QString::number(NowVal));
}

bool GetNumber(const QString& Caption, int64_t& Value, int64_t Min, int64_t Def, int64_t Max, TOnApplyInt OnApply)
{
    return FormMadeOnFirstUse(fGetInt)->Execute(Caption, Value, Min, Def, Max, std::move(OnApply));
}

bool GetNumber(const QString& Caption, int32_t& Value, int32_t Min, int32_t Def, int32_t Max, TOnApplyInt OnApply)
{
    return FormMadeOnFirstUse(fGetInt)->Execute(Caption, Value, Min, Def, Max, std::move(OnApply));
}

TfGetInt* GetIntForm() { return fGetInt; }

void FreeGetInt() { delete fGetInt.data(); }
