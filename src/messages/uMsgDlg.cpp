/*
 * Keeps every message in a queue and shows it in one window that can page through all of them.
 * MsgDlgEx queues a message and blocks in ShowQueue until the window closes, then returns the
 * position of the chosen button or -1. Messages that arrive while the window is open are just
 * queued, and AnswerClick moves on to them before it closes. The window handlers work on
 * Queue[FActItem], so that index must stay valid while it is open. A countdown, restarted by mouse
 * moves and stopped by keys or clicks, closes the window unanswered.
 */
#include "messages/uMsgDlg.h"

#include "controls/uAccelerators.h"
#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uDTimer.h"
#include "controls/uTranslateControls.h"
#include "lang/uDictionary.h"
#include "messages/uMsg.h"
#include "sound/uSounds.h"
#include "values/uDateTime.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// The queue keeps every message of the run; it is never shortened.
std::vector<TIgnore> Queue;
// Set by an answer given with ButtonAll down and kept for later messages until another such answer
// or ResetMessageQueue. An answer without ButtonAll does not end it.
TIgnoreAll RememberedMode = iaNone;
// Owned here: ShowMessage deletes it after use, while ShowMessages leaves it hidden for reuse
// until the next message or FreeMessageWindow.
TfMsgDlg* fMsgDlg = nullptr;
// Tick counts (ms) of the last sign of interest and of the last countdown tick.
uint32_t LastInterest = 0;
// Elapsed time is measured up to this tick, not up to the present moment, so it moves in steps of
// the timer.
uint32_t LastTimerTick = 0;

// Unsigned, so that a countdown across the wrap of the tick count goes on.
int64_t TicksSinceInterest() { return uint32_t(LastTimerTick - LastInterest); }

constexpr int Margin = 8;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 8;
constexpr int ButtonMinWidth = 81;
constexpr int ButtonExitWidth = 100;
constexpr int ButtonAllWidth = 130;
constexpr int MemoTop = 58;
constexpr int PanelCreatedWidth = 107;
constexpr int TimeLeftWidth = 100;
constexpr int CreatedLeft = 324;
constexpr int MemoExtraHeight = 6;
constexpr int ScrollBarAllowance = 20;
constexpr int WorkAreaReserve = 128;

QIcon LevelIcon(TMessageLevel Level)
{
    QStyle* Style = QApplication::style();
    switch (Level) {
    case mlConfirmation: return Style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case mlDebug: return Style->standardIcon(QStyle::SP_ComputerIcon);
    case mlInformation: return Style->standardIcon(QStyle::SP_MessageBoxInformation);
    case mlWarning: return Style->standardIcon(QStyle::SP_MessageBoxWarning);
    case mlError: return Style->standardIcon(QStyle::SP_MessageBoxCritical);
    case mlFatalError: {
        // An application without an icon of its own falls back to a standard one.
        const QIcon Application = QApplication::windowIcon();
        return Application.isNull() ? Style->standardIcon(QStyle::SP_DesktopIcon) : Application;
    }
    case mlNone: break;
    }
    return {};
}

void PlayLevelSound(TMessageLevel Level)
{
    switch (Level) {
    case mlConfirmation: PlayWindowsSound(ssSystemQuestion); break;
    case mlDebug:
    case mlInformation:
    case mlWarning: PlayWindowsSound(ssSystemExclamation); break;
    case mlError:
    case mlFatalError: PlayWindowsSound(ssSystemHand); break;
    case mlNone: break;
    }
}

// Hue 0..1529 on a wheel of six runs of 255 steps: red, yellow, green, cyan,
// blue, magenta and back to red.
QColor WheelColor(int Hue)
{
    // Hue 300 falls in run 1 at step 45 and gives (210, 255, 0), between yellow and green.
    const int Run = Hue / 255;
    const int Step = Hue % 255;
    switch (Run) {
    case 0: return QColor(255, Step, 0);
    case 1: return QColor(255 - Step, 255, 0);
    case 2: return QColor(0, 255, Step);
    case 3: return QColor(0, 255 - Step, 255);
    case 4: return QColor(Step, 0, 255);
    default: return QColor(255, 0, 255 - Step);
    }
}

QColor ParamColor(int Index, const QColor& TextColor)
{
    // Steps of 128 keep neighbouring parameters apart on the wheel; index 12 wraps to hue 6, close
    // to the red of index 0. Averaging with the text colour ties the result to the palette: on
    // black text, index 0 becomes (127, 0, 0).
    const QColor Hue = WheelColor(Index * 128 % 1530);
    return QColor((TextColor.red() + Hue.red()) / 2, (TextColor.green() + Hue.green()) / 2,
                  (TextColor.blue() + Hue.blue()) / 2);
}

QString MessageText(const TIgnore& Message)
{
    // System error texts come already in the user's language.
    return Message.Text.startsWith(QLatin1String("Error Code")) ? Message.Text : TranslateText(Message.Text);
}

bool IsAnswered(const TIgnore& Message) { return Message.Res != -1; }

// Unanswered and not given up: its caller waits, or it was never shown.
bool IsOpen(const TIgnore& Message) { return !IsAnswered(Message) && !Message.Dismissed; }

// Queues the message and shows it; runs on the GUI thread.
int ShowMessage(const QString& Text, const QStringList& Params, bool Retry, TMessageLevel MsgType,
                const QStringList& Buttons, uint16_t TimeLeft)
{
    // Searched from the newest, so the latest remembered answer counts. The parameters are not
    // compared: the same text about another file gets the same answer. Such a repeat is not
    // queued.
    if (RememberedMode == iaSame)
        for (auto Item = Queue.rbegin(); Item != Queue.rend(); ++Item)
            if (Item->Ignore != iaNone && Item->Retry == Retry && Item->MsgType == MsgType && Item->Text == Text)
                return Item->Res;
    // Queued before deciding whether to show it, so a suppressed message can still be read later
    // with ShowMessages. It starts unanswered, with Res at -1.
    Queue.push_back({MsgType, Retry, iaNone, Text, Params, -1, Buttons, Now(), TimeLeft, false});
    // An index, not a reference: further messages may arrive while the window is open, and the
    // vector may then move its items.
    const size_t Own = Queue.size() - 1;
    // Under iaAll nothing is shown. With the window already open the caller gets -1 at once, and
    // the window reaches the message once the current one is answered.
    if (RememberedMode == iaAll || (fMsgDlg && fMsgDlg->isVisible()))
        return -1;
    PlayLevelSound(MsgType);
    if (!fMsgDlg)
        fMsgDlg = new TfMsgDlg;
    // Blocks until the window closes, so the deletion below comes after its last use.
    fMsgDlg->ShowQueue();
    delete fMsgDlg;
    fMsgDlg = nullptr;
    // The answer to this message, also when the user paged elsewhere or the
    // window went on to other messages before it closed.
    return Queue[Own].Res;
}
} // namespace

int MsgDlgEx(const QString& Text, const QStringList& Params, bool Retry, TMessageLevel MsgType,
             const QStringList& Buttons, uint16_t TimeLeft)
{
    QCoreApplication* Application = QCoreApplication::instance();
    // Widgets need a QApplication. The cast also gives null when there is no application object at
    // all.
    if (!qobject_cast<QApplication*>(Application)) {
        // No windows can exist: a tool without GUI still reports its messages.
        std::fprintf(stderr, "%s\n", qUtf8Printable(ReplaceParam(Text, Params)));
        return -1;
    }
    return ShowMessage(Text, Params, Retry, MsgType, Buttons, TimeLeft);
}

void ShowMessages()
{
    if (Queue.empty()) {
        // This notice enters the queue itself, so a following call finds it there.
        MsgDlg(QStringLiteral("No message found."), mlInformation, {mbOK});
        return;
    }
    if (fMsgDlg && fMsgDlg->isVisible()) {
        fMsgDlg->activateWindow();
        return;
    }
    if (!fMsgDlg)
        fMsgDlg = new TfMsgDlg;
    fMsgDlg->ShowQueue();
}

const std::vector<TIgnore>& MessageQueue() { return Queue; }

void FreeMessageWindow()
{
    delete fMsgDlg;
    fMsgDlg = nullptr;
}

void ResetMessageQueue()
{
    // An open window indexes the queue from its handlers, so this belongs to times when none is
    // open.
    Queue.clear();
    RememberedMode = iaNone;
}

// ---- TfMsgDlg

TfMsgDlg::TfMsgDlg(QWidget* Parent) : TDForm(Parent)
{
    setObjectName(QStringLiteral("fMsgDlg"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(439, 135);

    const auto Named = [](auto* Control, const char* Name) {
        Control->setObjectName(QLatin1String(Name));
        return Control;
    };
    Bevel1 = Named(new QFrame(this), "Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 160, 44);
    LabelMessage = Named(new QLabel(this), "LabelMessage");
    LabelMessage->setGeometry(14, 10, 100, 16);
    ButtonLeft = Named(new TDButton(this), "ButtonLeft");
    ButtonLeft->setText(QStringLiteral("<"));
    ButtonLeft->setGeometry(14, 26, 22, 22);
    EditIndex = Named(new TDEdit(this), "EditIndex");
    EditIndex->setGeometry(38, 26, 40, 22);
    LabelX = Named(new QLabel(QStringLiteral("/"), this), "LabelX");
    LabelX->setGeometry(80, 29, 8, 16);
    PanelCount = Named(new TDEdit(this), "PanelCount");
    PanelCount->setReadOnly(true);
    // The number fields have no labels of their own.
    EditIndex->setAccessibleName(QStringLiteral("Message Number"));
    PanelCount->setAccessibleName(QStringLiteral("Message Count"));
    PanelCount->setGeometry(90, 26, 40, 22);
    ButtonRight = Named(new TDButton(this), "ButtonRight");
    ButtonRight->setText(QStringLiteral(">"));
    ButtonRight->setGeometry(132, 26, 22, 22);
    Image = Named(new QLabel(this), "Image");
    Image->setGeometry(176, 14, 32, 32);
    LabelTimeLeft = Named(new QLabel(this), "LabelTimeLeft");
    LabelTimeLeft->setGeometry(216, 10, 100, 16);
    PanelTimeLeft = Named(new QLabel(this), "PanelTimeLeft");
    PanelTimeLeft->setGeometry(216, 28, 100, 16);
    LabelCreated = Named(new QLabel(this), "LabelCreated");
    LabelCreated->setGeometry(324, 10, 107, 16);
    PanelCreated = Named(new QLabel(this), "PanelCreated");
    PanelCreated->setGeometry(324, 28, PanelCreatedWidth, 16);
    MemoMsg = Named(new QTextEdit(this), "MemoMsg");
    MemoMsg->setReadOnly(true);
    MemoMsg->setAccessibleName(QStringLiteral("Message Text"));
    MemoMsg->setGeometry(8, MemoTop, 423, 56);
    // Margins chosen so that the box needs its lines plus 6 pixels.
    MemoMsg->setFrameStyle(QFrame::Box | QFrame::Plain);
    MemoMsg->setLineWidth(1);
    MemoMsg->document()->setDocumentMargin(2);
    ButtonExit = Named(new TDButton(this), "ButtonExit");
    ButtonAll = Named(new TDButton(this), "ButtonAll");
    ButtonAll->SetAutoChange(true);

    Timer1 = new TDTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Stays off until ShowQueue has chosen an item, since the tick handler reads the current
    // message.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(1000);
    Timer1->SetOnTimer([this](TDTimer*) { Timer1Timer(); });

    // The argument is the direction: 0 goes to the older message, 1 to the newer.
    connect(ButtonLeft, &QPushButton::clicked, this, [this] { ButtonLeftClick(0); });
    connect(ButtonRight, &QPushButton::clicked, this, [this] { ButtonLeftClick(1); });
    connect(EditIndex, &QLineEdit::textChanged, this, &TfMsgDlg::EditIndexChange);
    connect(ButtonExit, &QPushButton::clicked, this, &TfMsgDlg::ButtonExitClick);

    setMouseTracking(true);
    // Reaches nested widgets too, such as the memo's viewport, which gets the mouse events over
    // the text. Answer buttons do not exist yet and are watched when UpdateButtons makes them.
    for (QWidget* Control : findChildren<QWidget*>())
        WatchInput(Control);
    UpdateShiftCaptions();
    // Its texts come from the dictionary as each message is shown; this lets
    // an open window follow a change of language.
    if (Dictionary)
        TranslateForm(*Dictionary, this);
}

void TfMsgDlg::WatchInput(QWidget* Control)
{
    // Shift, mouse moves and label clicks count wherever they happen in the window.
    Control->setMouseTracking(true);
    Control->installEventFilter(this);
}

void TfMsgDlg::ShowQueue()
{
    PanelCount->setText(NumberToText(int32_t(Queue.size())));
    LastInterest = GetTickCount32();
    // Equal tick counts mean that no time has passed, so the countdown starts at its full length.
    LastTimerTick = LastInterest;
    // Starts at the newest message; the older ones are reached by paging.
    FActItem = int(Queue.size()) - 1;
    FDisplayed.assign(Queue.size(), false);
    DisplayItem();
    UpdateTimeLeft();
    Timer1->SetEnabled(true);

    const QRect WorkArea = screen()->availableGeometry();
    move(WorkArea.center() - QPoint(width() / 2, height() / 2));
    ShowModal();
    // Whatever was seen and left unanswered is over; answering a later
    // message must not bring it back.
    for (size_t i = 0; i < FDisplayed.size(); ++i)
        if (FDisplayed[i] && !IsAnswered(Queue[i]))
            Queue[i].Dismissed = true;
}

void TfMsgDlg::DisplayItem()
{
    const TIgnore& Message = Queue[size_t(FActItem)];
    // The queue may have grown since the window opened, and the new items count as not yet
    // displayed.
    if (FDisplayed.size() < Queue.size())
        FDisplayed.resize(Queue.size(), false);
    FDisplayed[size_t(FActItem)] = true;
    {
        // Without the blocker, setting the number would call EditIndexChange, which displays the
        // item again from within this method.
        const QSignalBlocker Quiet(EditIndex);
        EditIndex->setText(NumberToText(FActItem + 1));
    }
    PanelCreated->setText(DateTimeToText(Message.DateTime, 0, ofDisplay));
    SetCaption(TranslateText(MessageLevelName(Message.MsgType)));
    const QIcon Icon = LevelIcon(Message.MsgType);
    Image->setPixmap(Icon.isNull() ? QPixmap() : Icon.pixmap(32, 32));
    LabelMessage->setText(TranslateText(QStringLiteral("Message")));
    LabelTimeLeft->setText(TranslateText(QStringLiteral("Time to Close:")));
    LabelCreated->setText(TranslateText(QStringLiteral("Created:")));
    // The order matters from here: UpdateLayout measures the header, the visible buttons and the
    // memo, so all three must be filled first.
    PlaceHeader();
    UpdateButtons(Message);
    FillMemo(Message);
    UpdateShiftCaptions();
    UpdateLayout();
    // Shows how this message was answered. An unanswered one has iaNone, so a press of ButtonAll
    // does not carry over to the next message.
    ButtonAll->SetDown(Message.Ignore != iaNone);
}

void TfMsgDlg::PlaceHeader()
{
    // The countdown's and the creation's columns as wide as their texts.
    const auto Column = [](QLabel* Label, QLabel* Panel, int Left, int Least) {
        const int Width = std::max({Least, Label->sizeHint().width(), Panel->sizeHint().width()});
        Label->setGeometry(Left, Label->y(), Width, Label->height());
        Panel->setGeometry(Left, Panel->y(), Width, Panel->height());
        return Left + Width;
    };
    // The countdown column starts at 216, and with its least width of 100 the creation column
    // lands at 324. A countdown text 140 wide moves it to 364.
    const int TimeRight = Column(LabelTimeLeft, PanelTimeLeft, LabelTimeLeft->x(), TimeLeftWidth);
    Column(LabelCreated, PanelCreated, std::max(TimeRight + Margin, CreatedLeft), PanelCreatedWidth);
}

void TfMsgDlg::UpdateButtons(const TIgnore& Message)
{
    const size_t Count = size_t(Message.Buttons.size());
    // Buttons are made once and reused by later messages; surplus ones are hidden below. Tag is
    // the button's position and becomes the message's answer.
    while (FButtons.size() < Count) {
        const int Tag = int(FButtons.size());
        auto* Button = new TDButton(this);
        Button->setObjectName(QStringLiteral("Button") + QString::number(Tag));
        connect(Button, &QPushButton::clicked, this, [this, Tag] { AnswerClick(Tag); });
        WatchInput(Button);
        FButtons.push_back(Button);
    }
    // A dismissed message counts as open here too and can still be answered, although its showing
    // has ended.
    const bool Open = !IsAnswered(Message);
    QWidget* Previous = ButtonAll;
    for (size_t i = 0; i < FButtons.size(); ++i) {
        TDButton* Button = FButtons[i];
        if (i >= Count) {
            Button->hide();
            continue;
        }
        const QString Caption = TranslateText(Message.Buttons[qsizetype(i)]);
        Button->setText(Caption);
        Button->resize(std::max(ButtonMinWidth, Button->SizeFor(Caption).width()), ButtonHeight);
        // Marks the answer given earlier; a Res of -1 matches no button.
        Button->SetDown(int(i) == Message.Res);
        Button->setEnabled(Open);
        Button->show();
        setTabOrder(Previous, Button);
        Previous = Button;
    }
    ButtonAll->setEnabled(Open);
    // The answer buttons follow the navigation and ButtonAll.
    setTabOrder(ButtonLeft, EditIndex);
    setTabOrder(EditIndex, ButtonRight);
    setTabOrder(ButtonRight, ButtonAll);
}

void TfMsgDlg::FillMemo(const TIgnore& Message)
{
    std::vector<qsizetype> Inserted;
    MemoMsg->setPlainText(ReplaceParam(MessageText(Message), Message.Param, &Inserted));
    const QColor TextColor = MemoMsg->palette().color(QPalette::Text);
    QTextCursor Cursor(MemoMsg->document());
    for (size_t i = 0; i < Inserted.size(); ++i) {
        // A parameter that the text never names has no place to highlight.
        if (Inserted[i] < 0)
            continue;
        // The first call sets the anchor and the second extends the selection. For "File %1
        // missing" with a.txt the position is 6, and characters 6 up to 11 are formatted, without
        // the quotes.
        Cursor.setPosition(int(Inserted[i]));
        Cursor.setPosition(int(Inserted[i] + Message.Param[qsizetype(i)].size()), QTextCursor::KeepAnchor);
        QTextCharFormat Format;
        Format.setFontWeight(QFont::Bold);
        Format.setForeground(ParamColor(int(i), TextColor));
        Cursor.mergeCharFormat(Format);
    }
}

void TfMsgDlg::UpdateLayout()
{
    const QFontMetrics Metrics(MemoMsg->font());
    // Counts the text's own line breaks; lines that wrap because the screen is too narrow are not
    // included.
    const qsizetype LineCount = MemoMsg->document()->blockCount();
    // Measured as laid out without wrapping, bold parameters and the box's
    // margins included.
    const std::unique_ptr<QTextDocument> Unwrapped(MemoMsg->document()->clone());
    Unwrapped->setTextWidth(-1);
    const int Widest = int(std::ceil(Unwrapped->idealWidth()));
    // Wide enough for either caption, so that Shift changes no place.
    const auto CaptionsWidth = [](TDButton* Button, int Least, const char* Normal, const char* Shifted) {
        return std::max({Least, Button->SizeFor(TranslateText(QLatin1String(Normal))).width(),
                         Button->SizeFor(TranslateText(QLatin1String(Shifted))).width()});
    };
    const int ExitWidth = CaptionsWidth(ButtonExit, ButtonExitWidth, "&Close Program", "Terminate");
    const int AllWidth = CaptionsWidth(ButtonAll, ButtonAllWidth, "&Use Answer for All", "Never Show");
    int RowWidth = Margin + ExitWidth + ButtonGap + AllWidth + ButtonGap;
    for (TDButton* Button : FButtons)
        if (!Button->isHidden())
            RowWidth += Button->width() + ButtonGap;
    const int MemoLeft = MemoMsg->x();
    // The widest of the header, the text and the button row decides.
    int Width = std::max({PanelCreated->geometry().right() + 1 + Margin, Widest + MemoLeft + 12, RowWidth});

    const int LineHeight = Metrics.lineSpacing();
    // Short texts still get three lines: at a line height of 15, two lines give 3 * 15 + 6 = 51
    // pixels.
    int BoxHeight = int(std::max<qsizetype>(LineCount, 3)) * LineHeight + MemoExtraHeight;
    const QRect WorkArea = screen()->availableGeometry();
    const int Frame = (frameGeometry().width() - width()) / 2;
    // The division drops a partial line. With 912 pixels available and a line height of 15 it
    // gives 60 lines, so 906 pixels.
    const int Fitting = (WorkArea.height() - 2 * Frame - WorkAreaReserve) / LineHeight * LineHeight + MemoExtraHeight;
    if (BoxHeight > Fitting) {
        BoxHeight = Fitting;
        MemoMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Makes up for the width that the scroll bar takes from the text.
        Width += ScrollBarAllowance;
    } else {
        MemoMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // Applied last, so that the scroll bar's allowance cannot push the window beyond the work
    // area.
    Width = std::min(Width, WorkArea.width() - 2 * Frame);

    MemoMsg->setGeometry(MemoLeft, MemoTop, Width - MemoLeft - Margin, BoxHeight);
    const int RowTop = MemoTop + BoxHeight + Margin;
    ButtonExit->setGeometry(Margin, RowTop, ExitWidth, ButtonHeight);
    ButtonAll->setGeometry(Margin + ExitWidth + ButtonGap, RowTop, AllWidth, ButtonHeight);
    int Right = Width - Margin;
    // Placed from the last button leftwards, which keeps the first answer leftmost and the row
    // aligned to the right edge.
    for (auto Button = FButtons.rbegin(); Button != FButtons.rend(); ++Button) {
        if ((*Button)->isHidden())
            continue;
        (*Button)->move(Right - (*Button)->width(), RowTop);
        Right -= (*Button)->width() + ButtonGap;
    }
    setFixedSize(Width, RowTop + ButtonHeight + Margin);
}

void TfMsgDlg::LanguageChanged()
{
    // Without a valid item, as after the queue was emptied, there is nothing to redraw.
    if (FActItem >= 0 && size_t(FActItem) < Queue.size())
        DisplayItem();
}

void TfMsgDlg::UpdateTimeLeft()
{
    const TIgnore& Message = Queue[size_t(FActItem)];
    // Zero means that the message does not close by itself.
    if (Message.TimeLeft == 0) {
        PanelTimeLeft->clear();
        return;
    }
    // The last tick before the window closes would otherwise show "-0:00".
    const int64_t Left = int64_t(Message.TimeLeft) * 1000 - TicksSinceInterest() - 1;
    PanelTimeLeft->setText(DurationToText(std::max<int64_t>(Left, 0), dlMinutes, 0, false, ofDisplay));
}

void TfMsgDlg::UpdateShiftCaptions()
{
    ButtonAll->setText(TranslateText(ShiftDown ? QStringLiteral("Never Show") : QStringLiteral("&Use Answer for All")));
    ButtonExit->setText(TranslateText(ShiftDown ? QStringLiteral("Terminate") : QStringLiteral("&Close Program")));
    // The captions came new from the dictionary.
    AssignAccelerators(this);
}

void TfMsgDlg::AnswerClick(int Tag)
{
    TIgnore& Message = Queue[size_t(FActItem)];
    Message.Res = Tag;
    // Shift decides the reach: iaSame answers repeats of this message, iaAll silences every later
    // one.
    if (ButtonAll->Down()) {
        Message.Ignore = ShiftDown ? iaAll : iaSame;
        RememberedMode = Message.Ignore;
    } else {
        Message.Ignore = iaNone;
    }
    // An answered message must not close the window by timeout when the user pages back to it.
    Message.TimeLeft = 0;
    // Goes to the oldest open message, not the next in order. With item 0 answered, 1 dismissed
    // and 2 open, item 2 is shown.
    const auto Open = std::find_if(Queue.begin(), Queue.end(), IsOpen);
    if (Open == Queue.end()) {
        close();
        return;
    }
    FActItem = int(Open - Queue.begin());
    DisplayItem();
    UpdateTimeLeft();
}

void TfMsgDlg::PressReturn()
{
    // The focused button comes before the first answer, so Enter also works on the navigation and
    // exit buttons.
    if (QAbstractButton* Focused = FocusedPushButton(); Focused && Focused->isEnabled())
        Focused->click();
    else if (!FButtons.empty() && !FButtons.front()->isHidden() && FButtons.front()->isEnabled())
        FButtons.front()->click();
    else
        // An answered message: nothing to choose, the window just closes.
        close();
}

void TfMsgDlg::FormShow()
{
    // On an answered message the text has the focus, so that Enter closes
    // rather than pressing whichever button would get it.
    if (!FButtons.empty() && FButtons.front()->isVisible() && FButtons.front()->isEnabled())
        FButtons.front()->setFocus();
    else
        MemoMsg->setFocus();
}

void TfMsgDlg::FormHide()
{
    Timer1->SetEnabled(false);
}

void TfMsgDlg::FormClick()
{
    // Interest in the message: it no longer closes by itself.
    Queue[size_t(FActItem)].TimeLeft = 0;
    UpdateTimeLeft();
}

void TfMsgDlg::KeyInterest()
{
    // With no countdown running there is nothing to stop, and keys need no redraw.
    if (Queue[size_t(FActItem)].TimeLeft != 0)
        FormClick();
}

void TfMsgDlg::FormKeyDown(int Key)
{
    // A key press may arrive through both the event filter and keyPressEvent, and a held key
    // repeats. The check lets the captions change once.
    if (Key == Qt::Key_Shift && !ShiftDown) {
        ShiftDown = true;
        UpdateShiftCaptions();
    }
}

void TfMsgDlg::FormKeyUp(int Key)
{
    if (Key == Qt::Key_Shift && ShiftDown) {
        ShiftDown = false;
        UpdateShiftCaptions();
    }
}

void TfMsgDlg::FormMouseMove()
{
    // Uses the last tick, not the present time. A moment 5 ms after that tick would make the
    // unsigned difference 4294967291 and close the window as long overdue.
    LastInterest = LastTimerTick;
    UpdateTimeLeft();
}

void TfMsgDlg::Timer1Timer()
{
    LastTimerTick = GetTickCount32();
    UpdateTimeLeft();
    const TIgnore& Message = Queue[size_t(FActItem)];
    // The timer may step a little early: the tick due at the end closes it,
    // not the one a second later.
    const int64_t LastTickDue = int64_t(Message.TimeLeft) * 1000 - Timer1->Interval() / 2;
    // For 10 seconds the closing tick is due from 9500 ms on, so one arriving at 9990 is enough.
    // Without the test for zero, a message with no limit would be due at -500 and close at once.
    // Closing this way leaves Res at -1.
    if (Message.TimeLeft != 0 && TicksSinceInterest() >= LastTickDue)
        close();
}

// Halts the countdown for the whole showing, whichever message is displayed; the next ShowQueue
// starts it again.
void TfMsgDlg::LabelTimeLeftClick() { Timer1->SetEnabled(false); }

void TfMsgDlg::ButtonLeftClick(int Tag)
{
    const int Next = FActItem + (Tag == 0 ? -1 : 1);
    // At either end of the queue the button does nothing; there is no wrap from last to first.
    if (Next < 0 || Next >= int(Queue.size()))
        return;
    FActItem = Next;
    DisplayItem();
    UpdateTimeLeft();
}

void TfMsgDlg::EditIndexChange()
{
    try {
        // The field counts from 1 and the queue from 0. The current number goes in as the default,
        // and 1 and the queue's size as the limits.
        FActItem = TextToInteger(EditIndex->text(), ifDisplay, 1, FActItem + 1, int32_t(Queue.size()), 1, nullptr) - 1;
    } catch (const EConvertError& E) {
        // Qt cannot carry an exception out of a handler; the number stays as typed.
        LogException(E, this);
        return;
    }
    DisplayItem();
    UpdateTimeLeft();
}

void TfMsgDlg::ButtonExitClick()
{
    // Ending the program normally needs a running event loop with other windows
    // than this one; otherwise, and on request, the process ends at once.
    const QWidgetList Windows = QApplication::topLevelWidgets();
    // Other dialogs do not count as a main window, because their window type is not Qt::Window.
    const bool HasMainWindow = std::any_of(Windows.begin(), Windows.end(), [this](QWidget* Window) {
        return Window != this && Window->isVisible() && Window->windowType() == Qt::Window;
    });
    // This window's modal loop is one level, so a level of 2 or more means that another loop runs
    // beneath it and can be left by quit().
    if (ShiftDown || !HasMainWindow || QThread::currentThread()->loopLevel() < 2) {
        // _Exit runs no destructors or exit handlers and flushes no C streams, so buffered output
        // would be lost without this call.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    close();
    // Every window is closed as by the user (any may refuse); then the main
    // loop returns and the program's end stores its settings.
    QApplication::closeAllWindows();
    const QWidgetList Left = QApplication::topLevelWidgets();
    // One window that refused to close keeps the program running.
    if (std::none_of(Left.begin(), Left.end(), [](QWidget* Window) { return Window->isVisible(); }))
        QCoreApplication::quit();
}

bool TfMsgDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
        // The event is passed on afterwards, so the control that has the focus still gets its key.
        FormKeyDown(static_cast<QKeyEvent*>(Event)->key());
        break;
    case QEvent::ShortcutOverride:
        // Every key, an accelerator too, comes here first wherever the focus is.
        KeyInterest();
        break;
    case QEvent::KeyRelease:
        FormKeyUp(static_cast<QKeyEvent*>(Event)->key());
        break;
    case QEvent::MouseMove:
        FormMouseMove();
        break;
    case QEvent::MouseButtonPress:
        if (Watched == LabelTimeLeft || Watched == PanelTimeLeft) {
            LabelTimeLeftClick();
            // The press ends here. Passed on by the label, it would reach mousePressEvent, where
            // FormClick sets TimeLeft to 0 and clears the remaining time from view.
            return true;
        }
        break;
    default:
        break;
    }
    return TDForm::eventFilter(Watched, Event);
}

void TfMsgDlg::showEvent(QShowEvent* Event)
{
    TDForm::showEvent(Event);
    FormShow();
}

void TfMsgDlg::hideEvent(QHideEvent* Event)
{
    TDForm::hideEvent(Event);
    FormHide();
}

void TfMsgDlg::keyPressEvent(QKeyEvent* Event)
{
    // Comes first because Enter and Escape return early below.
    KeyInterest();
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        PressReturn();
        return;
    }
    if (Event->key() == Qt::Key_Escape) {
        // The last answer button is the cancel button; on an answered
        // message it is greyed and the window just closes.
        for (auto Button = FButtons.rbegin(); Button != FButtons.rend(); ++Button)
            if (!(*Button)->isHidden()) {
                // The search stops at the last visible button, whether it can be pressed or not;
                // an earlier answer is never chosen by Escape.
                if ((*Button)->isEnabled())
                    (*Button)->click();
                else
                    close();
                return;
            }
        return;
    }
    FormKeyDown(Event->key());
    TDForm::keyPressEvent(Event);
}

void TfMsgDlg::keyReleaseEvent(QKeyEvent* Event)
{
    FormKeyUp(Event->key());
    TDForm::keyReleaseEvent(Event);
}

void TfMsgDlg::mouseMoveEvent(QMouseEvent* Event)
{
    FormMouseMove();
    TDForm::mouseMoveEvent(Event);
}

void TfMsgDlg::mousePressEvent(QMouseEvent* Event)
{
    // A press that gets this far stops the countdown of the shown message for good, while a mouse
    // move just restarts it.
    FormClick();
    TDForm::mousePressEvent(Event);
}
