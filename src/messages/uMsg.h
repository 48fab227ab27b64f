#pragma once
// The message API: every message to the user is logged at its level and shown
// in the message window.

#include "messages/uTypes.h"

#include <array>
#include <functional>
#include <vector>

class QObject;

// Display names of the levels ("Fatal Error") and captions of the buttons
// ("&Yes"), filled by InitMessages at start.
extern std::array<QString, MessageLevelCount> MsgTypeNames;
extern std::array<QString, DlgBtnCount> DlgBtnNames;
void InitMessages();

// "%n" replaced by parameter n in single quotes, where n is the whole number
// after the "%" ("%10" is never "%1" and a "0") and names a parameter; any
// other "%" stays. One pass from left to right: the text of a parameter is
// never searched. The log and the message window both fill texts this way.
// Inserted, when given, gets the position of each parameter's last
// insertion (inside its quotes), -1 for one not inserted.
QString ReplaceParam(const QString& Text, const QStringList& Params, std::vector<qsizetype>* Inserted = nullptr);

void Information(const QString& Text, const QStringList& Params = {});
void Warning(const QString& Text, const QStringList& Params = {});
void ErrorMsg(const QString& Text, const QStringList& Params = {});
// The system's text of an error code; nothing for 0.
void ErrorMsg(int32_t ErrorCode);
// Retry and Ignore; true unless the user chose Ignore.
bool ErrorMsgRetry(const QString& Text);
// The chosen button, mbCancel when the question went unanswered.
TDlgBtn Confirmation(const QString& Text, TDlgButtons Buttons);
TDlgBtn MsgDlg(const QString& Text, const QStringList& Params, TMessageLevel MsgType, TDlgButtons Buttons);
TDlgBtn MsgDlg(const QString& Text, TMessageLevel MsgType, TDlgButtons Buttons);

// A failed file operation: the error text and the file name.
void IOError(const QString& FileName, int32_t ErrorCode);
void IOErrorMessage(const QString& FileName, const QString& ErrorText);
// The same as a Retry/Ignore question; true only when the user chose Retry.
bool IOErrorRetry(const QString& FileName, int32_t ErrorCode);
bool IOErrorMessageRetry(const QString& FileName, const QString& ErrorText);

// Runs Operation (0 on success, else an error code) again while it fails and
// the user chooses Retry; true once it succeeded. The question is the file
// error of FileName, or the text that ErrorText makes of the code.
bool RetryWhileFailing(const std::function<int()>& Operation, const QString& FileName);
bool RetryWhileFailing(const std::function<int()>& Operation, const std::function<QString(int)>& ErrorText);

// "Error Code 2 - No such file or directory"; a code the system does not
// know ends in " - ".
QString ErrorCodeToStr(int32_t ErrorCode);

// Writes a caught exception to the log at mlFatalError, naming the class of
// Sender when given; nothing is shown.
void LogException(const Exception& E, const QObject* Sender = nullptr);

// Shows a message and returns the position of the chosen button, or -1
// without an answer. The message window installs itself at start. It is
// called on the GUI thread: a worker's message waits there for its answer.
// Without a presenter a message goes to standard error, unanswered.
using TMsgPresenter = std::function<int(const QString& Text, const QStringList& Params, bool Retry,
                                        TMessageLevel MsgType, const QStringList& Buttons, uint16_t TimeLeft)>;
void SetMsgPresenter(TMsgPresenter Presenter);

// Tests answer messages through this presenter in place of the one installed
// at start: it gets what would be shown and returns the button position (or
// -1). An empty hook hands the messages back to the installed presenter.
using TMsgDlgAnswerHook = std::function<int(const QString& Text, const QStringList& Params,
                                            TMessageLevel MsgType, const QStringList& Buttons)>;
void SetMsgDlgAnswerHook(TMsgDlgAnswerHook Hook);

// Tests see each line the message functions hand to the main log.
using TMsgLogHook = std::function<void(const QString& Line, TMessageLevel Level)>;
void SetMsgLogHook(TMsgLogHook Hook);

// A level by its display name in any letter case ("debug"); "0..." is
// mlNone; anything else mlInformation.
TMessageLevel ParseMessageLevel(const QString& Text);
