/*
 * Carries messages to the user: it logs a line where the kind of message calls for it, has a
 * presenter show the text with its buttons, and turns the position of the pressed button into an
 * answer. The public functions build captions and parameters and end in Show, which moves the call
 * to the GUI thread, and Present, which picks the presenter. The hooks, the presenter and the name
 * tables are shared by all calls, so InitMessages has to fill the tables before the first message.
 * An answer of -1 means that nobody chose, and each kind of question decides for itself what that
 * stands for.
 */
#include "messages/uMsg.h"

#include "files/uCharTable.h"
#include "files/uLog.h"
#include "platform/uErrorText.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <cstdio>

std::array<QString, MessageLevelCount> MsgTypeNames;
std::array<QString, DlgBtnCount> DlgBtnNames;

namespace {

// An unanswered message closes by itself after this many seconds.
constexpr uint16_t MessageTimeOut = 15;

TMsgLogHook LogHook;
TMsgPresenter Presenter;
TMsgPresenter AnswerPresenter; // a test's, in place of Presenter

// The hook sees the line in addition to the main log, not in place of it.
void Log(const QString& Line, TMessageLevel Level)
{
    if (LogHook)
        LogHook(Line, Level);
    MainLogAdd(Line, Level);
}

// The position in this table is the TDlgBtn value: InitMessages copies by index and MsgDlg casts
// the index back, so the order must follow the enumeration.
const char* const ButtonCaptions[DlgBtnCount] = {
    "OK", "&Yes", "Yes to &All", "&Retry", "&Ignore", "&Abort", "&Delete", "Delete All", "&No", "N&o to All", "Cancel"};

// Runs on the GUI thread.
int Present(const QString& Text, const QStringList& Params, bool Retry, TMessageLevel Level, const QStringList& Captions)
{
    // The test presenter wins while it is set; the installed one stays stored and takes over again
    // once the hook is removed.
    const TMsgPresenter& Current = AnswerPresenter ? AnswerPresenter : Presenter;
    if (!Current) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(ReplaceParam(Text, Params)));
        return -1;
    }
    return Current(Text, Params, Retry, Level, Captions, MessageTimeOut);
}

// The position of the chosen caption, or -1 without an answer.
int Show(const QString& Text, const QStringList& Params, bool Retry, TMessageLevel Level, const QStringList& Captions)
{
    QCoreApplication* Application = QCoreApplication::instance();
    // This test also prevents a deadlock: a blocking queued call from the GUI thread to itself
    // would wait for an event that it can no longer process. Without an application object there
    // is no other thread to go to, so the caller presents the message itself.
    if (!Application || QThread::currentThread() == Application->thread())
        return Present(Text, Params, Retry, Level, Captions);
    // A worker never touches a window: the GUI thread presents the message
    // while the worker waits for the answer.
    int Result = -1;
    // The lambda may hold references to the arguments and Result because the worker is blocked
    // until it has run. Result remains -1 if the call cannot be made.
    QMetaObject::invokeMethod(
        Application, [&] { Result = Present(Text, Params, Retry, Level, Captions); }, Qt::BlockingQueuedConnection);
    return Result;
}

void LevelMessage(const QString& Text, const QStringList& Params, TMessageLevel Level)
{
    // The log gets the filled text, the presenter the raw text and its parameters, so that it can
    // translate the text by its key and mark the parameters.
    Log(ReplaceParam(Text, Params), Level);
    Show(Text, Params, false, Level, {DlgBtnNames[mbOK]});
}

QStringList RetryIgnoreCaptions() { return {DlgBtnNames[mbRetry], DlgBtnNames[mbIgnore]}; }
// These are positions in the list from RetryIgnoreCaptions and have to change together with its
// order.
constexpr int RetryAnswer = 0;
constexpr int IgnoreAnswer = 1;

// The file name goes in as a parameter, so that the window highlights it and
// the error text stays the dictionary key.
QString IOErrorText(const QString& ErrorText) { return ErrorText + QStringLiteral("\n%1"); }
void LogIOError(const QString& FileName, const QString& ErrorText)
{
    Log(ErrorText + QStringLiteral(": ") + FileName, mlError);
}

bool IsErrorTextPadding(QChar C)
{
    return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\v' || C == QChar(0);
}

// Narrows the range from both ends without touching padding inside the text. Text made of padding
// alone ends with First == Last and gives an empty string.
QString TrimmedErrorText(const QString& Text)
{
    qsizetype First = 0;
    qsizetype Last = Text.size();
    while (First < Last && IsErrorTextPadding(Text[First]))
        ++First;
    while (Last > First && IsErrorTextPadding(Text[Last - 1]))
        --Last;
    return Text.mid(First, Last - First);
}

// The system's text in the user's language; empty for a code it does not know.
QString SystemErrorText(int32_t ErrorCode) { return TrimmedErrorText(ErrnoText(ErrorCode)); }

} // namespace

void SetMsgLogHook(TMsgLogHook Hook) { LogHook = std::move(Hook); }

void SetMsgPresenter(TMsgPresenter APresenter) { Presenter = std::move(APresenter); }

void SetMsgDlgAnswerHook(TMsgDlgAnswerHook Hook)
{
    // An empty function wrapped in the lambda below would make AnswerPresenter look set and throw
    // when called, so it is cleared instead.
    if (!Hook) {
        AnswerPresenter = nullptr;
        return;
    }
    // The hook's signature has no room for the Retry flag and the time limit, so both are dropped.
    AnswerPresenter = [Hook = std::move(Hook)](const QString& Text, const QStringList& Params, bool,
                                               TMessageLevel MsgType, const QStringList& Buttons, uint16_t) {
        return Hook(Text, Params, MsgType, Buttons);
    };
}

void InitMessages()
{
    for (int Level = 0; Level < MessageLevelCount; ++Level)
        MsgTypeNames[Level] = MessageLevelName(TMessageLevel(Level));
    for (int Button = 0; Button < DlgBtnCount; ++Button)
        DlgBtnNames[Button] = QString::fromLatin1(ButtonCaptions[Button]);
}

QString ReplaceParam(const QString& Text, const QStringList& Params, std::vector<qsizetype>* Inserted)
{
    // Sized to the parameters up front, so that each index is valid even for a parameter the text
    // does not mention.
    if (Inserted)
        Inserted->assign(size_t(Params.size()), -1);
    QString Result;
    Result.reserve(Text.size());
    qsizetype i = 0;
    while (i < Text.size()) {
        if (Text[i] == u'%') {
            qsizetype End = i + 1;
            while (End < Text.size() && Text[End] >= u'0' && Text[End] <= u'9')
                ++End;
            bool Ok = false;
            // With one parameter, "%10" reads as 10, fails the range test, and is copied character
            // by character. A lone "%" leaves Ok false, and so does a number too large for 64
            // bits.
            const qsizetype N = End > i + 1 ? Text.sliced(i + 1, End - i - 1).toLongLong(&Ok) : 0;
            if (Ok && N >= 1 && N <= Params.size()) {
                // The position is taken after the opening quote: "Cannot open %1" with a.txt gives
                // "Cannot open 'a.txt'" and position 13.
                Result += u'\'';
                if (Inserted)
                    (*Inserted)[size_t(N - 1)] = Result.size();
                Result += Params[N - 1];
                Result += u'\'';
                i = End;
                continue;
            }
        }
        Result += Text[i];
        ++i;
    }
    return Result;
}

void Information(const QString& Text, const QStringList& Params) { LevelMessage(Text, Params, mlInformation); }
void Warning(const QString& Text, const QStringList& Params) { LevelMessage(Text, Params, mlWarning); }
void ErrorMsg(const QString& Text, const QStringList& Params) { LevelMessage(Text, Params, mlError); }

void ErrorMsg(int32_t ErrorCode)
{
    // 0 is the code for success, so callers can pass a result on without testing it first.
    if (ErrorCode != 0)
        ErrorMsg(ErrorCodeToStr(ErrorCode));
}

// Closing the window counts as Retry here: the caller asked because the
// operation can be repeated.
bool ErrorMsgRetry(const QString& Text)
{
    Log(Text, mlError);
    return Show(Text, {}, false, mlError, RetryIgnoreCaptions()) != IgnoreAnswer;
}

TDlgBtn Confirmation(const QString& Text, TDlgButtons Buttons) { return MsgDlg(Text, mlConfirmation, Buttons); }

// Captions and Members grow in step, so the answered position leads back to the button. For mbYes
// and mbNo, answer 1 is the second member, mbNo. An answer of -1 or past the end gives mbCancel,
// even if that button was not offered. Nothing is logged here.
TDlgBtn MsgDlg(const QString& Text, const QStringList& Params, TMessageLevel MsgType, TDlgButtons Buttons)
{
    QStringList Captions;
    QList<TDlgBtn> Members;
    for (int Button = 0; Button < DlgBtnCount; ++Button)
        if (Buttons.Contains(TDlgBtn(Button))) {
            Captions += DlgBtnNames[Button];
            Members += TDlgBtn(Button);
        }
    const int Answer = Show(Text, Params, false, MsgType, Captions);
    return Answer >= 0 && Answer < Members.size() ? Members[Answer] : mbCancel;
}

TDlgBtn MsgDlg(const QString& Text, TMessageLevel MsgType, TDlgButtons Buttons)
{
    return MsgDlg(Text, {}, MsgType, Buttons);
}

void IOError(const QString& FileName, int32_t ErrorCode) { IOErrorMessage(FileName, ErrorCodeToStr(ErrorCode)); }

void IOErrorMessage(const QString& FileName, const QString& ErrorText)
{
    LogIOError(FileName, ErrorText);
    Show(IOErrorText(ErrorText), {FileName}, false, mlError, {DlgBtnNames[mbOK]});
}

bool IOErrorRetry(const QString& FileName, int32_t ErrorCode)
{
    return IOErrorMessageRetry(FileName, ErrorCodeToStr(ErrorCode));
}

namespace {
// Runs Operation at least once. AskRetry receives the latest error code, which may differ from one
// round to the next.
bool RetryWhileAnswered(const std::function<int()>& Operation, const std::function<bool(int)>& AskRetry)
{
    for (;;) {
        const int Error = Operation();
        if (Error == 0)
            return true;
        if (!AskRetry(Error))
            return false;
    }
}
} // namespace

bool RetryWhileFailing(const std::function<int()>& Operation, const QString& FileName)
{
    // IOErrorRetry is true for an explicit Retry alone, so an unanswered question ends the loop
    // with false.
    return RetryWhileAnswered(Operation, [&](int Error) { return IOErrorRetry(FileName, Error); });
}

bool RetryWhileFailing(const std::function<int()>& Operation, const std::function<QString(int)>& ErrorText)
{
    return RetryWhileAnswered(Operation, [&](int Error) { return ErrorMsgRetry(ErrorText(Error)); });
}

// Unanswered counts as Ignore: a file error that nobody answers must not
// make its caller retry for ever.
bool IOErrorMessageRetry(const QString& FileName, const QString& ErrorText)
{
    LogIOError(FileName, ErrorText);
    // The Retry flag is true in this call alone. The message window compares it when it looks for
    // a remembered answer, so an answer to the plain OK form of the same error is not taken for
    // this question.
    return Show(IOErrorText(ErrorText), {FileName}, true, mlError, RetryIgnoreCaptions()) == RetryAnswer;
}

QString ErrorCodeToStr(int32_t ErrorCode)
{
    // The message window recognises system errors by the leading "Error Code" and does not
    // translate them; the two places must keep the same wording.
    return QStringLiteral("Error Code ") + QString::number(ErrorCode) + QStringLiteral(" - ")
           + SystemErrorText(ErrorCode);
}

void LogException(const Exception& E, const QObject* Sender)
{
    // The class name goes in as a parameter and so appears in quotes, as in "... in class
    // 'TfMsgDlg'".
    const QString Line = Sender ? ReplaceParam(E.Message() + QStringLiteral(" in class %1"),
                                               {QString::fromLatin1(Sender->metaObject()->className())})
                                : E.Message();
    Log(Line, mlFatalError);
}

// Compares with MsgTypeNames, so InitMessages must have run. The empty test comes first because
// Text[0] is read later, and the test for "0" precedes the one for single characters, so that "0"
// alone gives mlNone.
TMessageLevel ParseMessageLevel(const QString& Text)
{
    if (Text.isEmpty())
        return mlInformation;
    if (Text.startsWith(u'0'))
        return mlNone;
    if (Text.size() == 1)
        return mlInformation;
    // Brings the text to one capital followed by small letters: "dEBUG" becomes "Debug".
    const QString Name = UpperAscii(Text[0]) + Text.mid(1).toLower();
    for (int Level = 0; Level < MessageLevelCount; ++Level)
        if (MsgTypeNames[Level] == Name)
            return TMessageLevel(Level);
    return mlInformation;
}
