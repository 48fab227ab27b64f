#pragma once
// The message window: every message of the run is queued with its answer and
// shown in one window that can page through them, reuse answers and close
// itself after a countdown.

#include "controls/uDForm.h"
#include "messages/uMsg.h"

#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QTextEdit;
class TDButton;
class TDEdit;
class TDTimer;

enum TIgnoreAll : uint8_t { iaNone, iaSame, iaAll };

// One queued message with its answer.
struct TIgnore {
    TMessageLevel MsgType = mlNone;
    bool Retry = false;
    TIgnoreAll Ignore = iaNone;
    QString Text;          // untranslated, with its placeholders
    QStringList Param;     // for "%1", "%2", ...
    int32_t Res = -1;      // position of the chosen button, -1 while unanswered
    QStringList Buttons;
    double DateTime = 0;   // when it was queued (days since 1899-12-30)
    uint16_t TimeLeft = 0; // seconds until it closes by itself; 0 = never
    // Shown, then closed without an answer (timed out, window closed): its
    // caller has gone, so it is not offered again; it stays in the history.
    bool Dismissed = false;
};

// Queues a message, shows it when needed and returns the position of the
// chosen button, or -1 when there was no answer. The message API's presenter:
// it runs on the GUI thread, where the API brings a worker's message.
int MsgDlgEx(const QString& Text, const QStringList& Params, bool Retry, TMessageLevel MsgType,
             const QStringList& Buttons, uint16_t TimeLeft);

// Opens the window on the queue of this run.
void ShowMessages();

// The messages of this run, oldest first.
const std::vector<TIgnore>& MessageQueue();

// Frees the window kept by ShowMessages; at the end of the run.
void FreeMessageWindow();

// Tests start each case from an empty queue without remembered answers.
void ResetMessageQueue();

class TfMsgDlg : public TDForm {
    Q_OBJECT
public:
    explicit TfMsgDlg(QWidget* Parent = nullptr);

    QFrame* Bevel1;
    QLabel* LabelMessage;
    TDButton* ButtonLeft;
    TDButton* ButtonRight;
    TDEdit* EditIndex;
    QLabel* LabelX;
    TDEdit* PanelCount;
    TDButton* ButtonExit;
    TDButton* ButtonAll;
    QLabel* Image;
    QLabel* LabelTimeLeft;
    QLabel* PanelTimeLeft;
    QLabel* LabelCreated;
    QLabel* PanelCreated;
    QTextEdit* MemoMsg;
    TDTimer* Timer1;

    // Shows the queue from its newest message until the window closes.
    void ShowQueue();
    int ActItem() const { return FActItem; }
    const std::vector<TDButton*>& AnswerButtons() const { return FButtons; }

    void FormShow();
    void FormHide();
    void FormClick();
    // A key pressed anywhere in the window is interest as a click is.
    void KeyInterest();
    void FormKeyDown(int Key);
    void FormKeyUp(int Key);
    void FormMouseMove();
    void Timer1Timer();
    void LabelTimeLeftClick();
    void ButtonLeftClick(int Tag);
    void EditIndexChange();
    void ButtonExitClick();

protected:
    void LanguageChanged() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    void WatchInput(QWidget* Control);
    void DisplayItem();
    void UpdateButtons(const TIgnore& Message);
    void FillMemo(const TIgnore& Message);
    void PlaceHeader();
    void UpdateLayout();
    void UpdateTimeLeft();
    void UpdateShiftCaptions();
    void AnswerClick(int Tag);
    void PressReturn();

    int FActItem = 0;
    bool ShiftDown = false;
    // The messages displayed during the current showing.
    std::vector<bool> FDisplayed;
    std::vector<TDButton*> FButtons;
    // Running while the window is shown modally.
};
