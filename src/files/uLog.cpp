#include "files/uLog.h"

#include "files/uCharset.h"
#include "files/uEscape.h"
#include "files/uFiles.h"
#include "files/uParams.h"
#include "messages/uMsg.h"
#include "platform/uClock.h"
#include "platform/uPosixPath.h"
#include "values/uDateTime.h"
#include "values/uOutputFormat.h"

#include <QCoreApplication>
#include <QStringEncoder>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

std::atomic<TLog*> MainLog = nullptr;

const QString LogHeaderLine = QStringLiteral(";Local Date Time\tType\tMessage\r\n");

namespace {
constexpr int FileNameAttempts = 9;
const QString LineEnd = QStringLiteral("\r\n");
// What a new or empty log file starts with: byte order mark and header.
const QByteArray FileHead = QByteArrayLiteral("\xEF\xBB\xBF") + EncodeUtf8(LogHeaderLine);

// Calls of MainLogAdd and MainLogAccepts in progress on any thread: the log
// is freed only when there are none.
std::atomic<int> MainLogUsers = 0;

class TMainLogUse {
public:
    TMainLogUse() { ++MainLogUsers; }
    ~TMainLogUse() { --MainLogUsers; }
    TMainLogUse(const TMainLogUse&) = delete;
    TMainLogUse& operator=(const TMainLogUse&) = delete;
};

// Set while this thread writes a log entry: the file's own debug lines and
// reports must not come back into the log (they would recurse, and the write
// lock is held).
thread_local bool WritingLog = false;

class TWritingLog {
public:
    TWritingLog() : FOuter(WritingLog) { WritingLog = true; }
    ~TWritingLog() { WritingLog = FOuter; }
    TWritingLog(const TWritingLog&) = delete;
    TWritingLog& operator=(const TWritingLog&) = delete;

private:
    bool FOuter;
};

// Writes the UTF-8 bytes of Text, as EncodeUtf8 gives them, to Out, which
// has room for three bytes per code unit; returns the end of the bytes.
char* PutUtf8(char* Out, QStringView Text)
{
    thread_local QStringEncoder Encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    return Encoder.appendToBuffer(Out, Text);
}

// DateTimeToText costs more than the write of an entry; within one second
// only the three digits of the milliseconds change, so the rest is kept.
class TTimeStamps {
public:
    // The UTF-8 text of Value, valid until the next call.
    QByteArrayView Text(TDateTime Value);

private:
    int64_t FSecond = -1;
    QByteArray FText; // the last stamp, ending with its milliseconds in FSecond
};

QByteArrayView TTimeStamps::Text(TDateTime Value)
{
    constexpr double LastDay = 2958466; // 10000-01-01
    if (!(Value >= 1 && Value < LastDay)) {
        FSecond = -1;
        FText = EncodeUtf8(DateTimeToText(Value, 3, ofIO));
        return FText;
    }
    // Rounded as DateTimeToText rounds: to the nearest millisecond of the day.
    const double Days = std::trunc(Value);
    const int64_t Milliseconds = int64_t(Days) * MSecsPerDay + int64_t(std::nearbyint((Value - Days) * MSecsPerDay));
    if (Milliseconds / 1000 != FSecond) {
        FSecond = Milliseconds / 1000;
        FText = EncodeUtf8(DateTimeToText(Value, 3, ofIO));
        return FText;
    }
    const int Fraction = int(Milliseconds % 1000);
    char* const Digits = FText.data() + FText.size() - 3;
    Digits[0] = char('0' + Fraction / 100);
    Digits[1] = char('0' + Fraction / 10 % 10);
    Digits[2] = char('0' + Fraction % 10);
    return FText;
}

thread_local TTimeStamps TimeStamps;

// AddEscape with non-ASCII kept changes only the control characters and the
// backslash, each by itself: their escapes (the backslash's last) in UTF-8,
// and the most bytes a code unit becomes.
struct TEscapes {
    std::array<QByteArray, 33> Text;
    qsizetype MostBytes = 3; // of UTF-8
};

const TEscapes& Escapes()
{
    static const TEscapes Table = [] {
        TEscapes Built;
        for (size_t k = 0; k < Built.Text.size(); ++k) {
            Built.Text[k] = EncodeUtf8(AddEscape(QString(QChar(k < 32 ? char16_t(k) : u'\\')), true));
            Built.MostBytes = std::max(Built.MostBytes, Built.Text[k].size());
        }
        return Built;
    }();
    return Table;
}

// Writes Line as AddEscape(Line, true) in UTF-8 gives it to Out, which has
// room for Escapes().MostBytes per code unit, in one pass: ASCII goes
// straight, the runs of other characters through the encoder. Returns the
// end of the bytes.
char* PutEscaped(char* Out, QStringView Line)
{
    const TEscapes& Table = Escapes();
    const char16_t* In = Line.utf16();
    const char16_t* const End = In + Line.size();
    while (In < End) {
#ifdef __SSE2__
        // Plain ASCII (32 to 127 but the backslash) eight characters at a time.
        while (End - In >= 8) {
            const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In));
            const __m128i Outside = _mm_or_si128(_mm_subs_epu16(Units, _mm_set1_epi16(0x7F)),
                                                 _mm_subs_epu16(_mm_set1_epi16(32), Units));
            const int Plain = _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi16(Units, _mm_set1_epi16('\\')),
                                                                 _mm_cmpeq_epi16(Outside, _mm_setzero_si128())));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(Out), _mm_packus_epi16(Units, Units));
            const int Count = Plain == 0xFFFF ? 8 : __builtin_ctz(unsigned(~Plain)) / 2;
            In += Count;
            Out += Count;
            if (Count < 8)
                break;
        }
        if (In == End)
            break;
#endif
        const char16_t Code = *In;
        if (Code >= 0x80) {
            const char16_t* Run = In;
            while (In < End && *In >= 0x80)
                ++In;
            Out = PutUtf8(Out, QStringView(Run, In));
            continue;
        }
        ++In;
        if (Code >= 32 && Code != u'\\') {
            *Out++ = char(Code);
            continue;
        }
        const QByteArray& Escape = Table.Text[Code < 32 ? Code : 32];
        Out = std::copy(Escape.begin(), Escape.end(), Out);
    }
    return Out;
}

QString FileExtension(const QString& FileName) { return FileName.mid(DelFileExt(FileName).size()); }

// Writes the type letter of Level, up to three bytes.
char* PutTypeLetter(char* Out, TMessageLevel Level)
{
    if (Level < MessageLevelCount && !MsgTypeNames[Level].isEmpty())
        Out = PutUtf8(Out, QStringView(MsgTypeNames[Level]).first(1));
    return Out;
}

QString ExpandOldLogCode(const QString& Code)
{
    QString Expanded;
    for (const QChar C : Code) {
        if (C == u'S')
            Expanded += QStringLiteral("Started");
        else if (C == u'F')
            Expanded += QStringLiteral("Finished");
        else
            Expanded += C;
    }
    return Expanded;
}

// Both fields are escaped, so that whatever the old line held stays one
// entry of three fields.
QString ConvertOldLogLine(const QString& Line)
{
    const qsizetype Tab = Line.indexOf(u'\t');
    const QString Code = Tab < 0 ? Line : Line.left(Tab);
    const QString DateTime = Tab < 0 ? QString() : Line.mid(Tab + 1);
    return AddEscape(DateTime, true) + QStringLiteral("\tI\t") + AddEscape(ExpandOldLogCode(Code), true) + LineEnd;
}

QString OldLogFileName(const QString& InternalName) { return WorkFolder + InternalName + QStringLiteral(".log"); }

// An older release kept the log beside the executable. A log already in
// the current place is never overwritten: the old file then stays as it is.
void TakeOverOldLog(const QString& InternalName)
{
    const QString OldName = OldLogFileName(InternalName);
    if (!PathIsFile(OldName) || SameFileName(OldName, MainLogFileName) || PathIsFile(MainLogFileName))
        return;
    QString Text;
    if (!ReadStringFromFile(OldName, Text))
        return;
    if (IsOldLogText(Text)) {
        if (WriteStringToFile(MainLogFileName, ConvertOldLogText(Text), false, fcUTF8))
            FileDelete(OldName);
    } else
        FileMove(OldName, MainLogFileName);
}

void SetMainLogLevel(const QString& Value)
{
    if (TLog* const Log = MainLog.load())
        Log->SetLoggingLevel(ParseMessageLevel(Value));
}
} // namespace

bool IsOldLogText(const QString& Text) { return !Text.isEmpty() && !Text.startsWith(u';'); }

QString ConvertOldLogText(const QString& OldText)
{
    QString Text = LogHeaderLine;
    // Lines end at CR, LF or CR LF; empty lines are dropped, so a break at
    // either character is enough.
    qsizetype Start = 0;
    while (Start < OldText.size()) {
        qsizetype End = Start;
        while (End < OldText.size() && OldText[End] != u'\r' && OldText[End] != u'\n')
            ++End;
        if (End > Start)
            Text += ConvertOldLogLine(OldText.sliced(Start, End - Start));
        Start = End + 1;
    }
    return Text;
}

TLog::TLog(const QString& FileName, TMessageLevel LogLevel, bool DirectWrite, const QString& ProgramVersion)
    : FFileName(FileName), FDirectWrite(DirectWrite), FLoggingLevel(LogLevel), FLastFollow(CoarseSteadyNanoseconds())
{
    if (!OpenWithFallbackNames())
        return;
    PrepareFile(true);
    Add(QStringLiteral("Started Version ") + ProgramVersion, mlInformation);
}

TLog::~TLog()
{
    Add(QStringLiteral("Finished"), mlInformation);
    if (Opened())
        Flush();
    FFile.Close();
    FFileName.clear();
}

void TLog::SetFollowInterval(std::chrono::steady_clock::duration Value)
{
    const std::lock_guard Lock(FWriteLock);
    FFollowInterval = Value;
}

bool TLog::Opened() const
{
    const std::lock_guard Lock(FWriteLock);
    return FFile.Opened();
}

bool TLog::OpenAsking(const QString& Name)
{
    return RetryWhileFailing([&] { return FFile.Open(Name); }, Name);
}

bool TLog::OpenWithFallbackNames()
{
    for (int Attempt = 1; Attempt <= FileNameAttempts; ++Attempt) {
        if (OpenAsking(FFileName))
            return true;
        if (Attempt < FileNameAttempts)
            FFileName = AddAfterName(FFileName, QString::number(Attempt));
    }
    return false;
}

// Under the file's lock, as another process may be starting at the same time
// or may have moved the file aside meanwhile: follows the name to the file
// it names now, moves a large file to a name with the date of its last
// change (unless that name is taken), and gives an empty file its byte order
// mark and header. Asks nothing: the lock would hold other processes up.
void TLog::PrepareFile(bool Rotate)
{
    constexpr int Rounds = 4; // a move aside, and others moving it meanwhile
    for (int Round = 0; Round < Rounds && FFile.Opened(); ++Round) {
        // Without a lock (a file system that has none) it goes on unlocked.
        FFile.LockExclusive();
        if (FFile.MovedAway(FFileName)) {
            if (FFile.Reopen(FFileName) != 0)
                break;
            FTorn = false; // the torn line stays in the file moved aside
            continue;
        }
        int64_t Size = 0, WriteTime = 0;
        if (FFile.Status(Size, WriteTime) != 0)
            break;
        if (Rotate && Size > LogRotationSize) {
            Rotate = false;
            const QString ArchiveName = DelFileExt(FFileName) + u'_'
                                        + DateToText(FileTimeToLocal(WriteTime), ofIO) + FileExtension(FFileName);
            // Renamed under the lock and never over a file, so that no archive
            // is lost when two copies start together.
            if (RenameNoReplace(FFileName, ArchiveName) == 0)
                continue;
        }
        // A failure here shows at the next entry, which asks.
        bool Torn;
        if (Size == 0)
            FFile.Append(FileHead.constData(), size_t(FileHead.size()), Torn);
        break;
    }
    FFile.Unlock();
}

void TLog::Add(const QString& Line, TMessageLevel MessageLevel)
{
    if (MessageLevel >= LoggingLevel())
        Add(Now(), Line, MessageLevel);
}

void TLog::Add(TDateTime LogTime, const QString& Line, TMessageLevel MessageLevel)
{
    if (MessageLevel < LoggingLevel())
        return;
    // The whole entry in UTF-8, written once into a buffer that the next
    // entry of this thread reuses: time stamp, tab, type letter, tab,
    // escaped message, line end.
    thread_local QByteArray Entry;
    const QByteArrayView Stamp = TimeStamps.Text(LogTime);
    Entry.resize(Stamp.size() + 1 + 3 + 1 + Escapes().MostBytes * Line.size() + 2);
    char* Out = std::copy(Stamp.begin(), Stamp.end(), Entry.data());
    *Out++ = '\t';
    Out = PutTypeLetter(Out, MessageLevel);
    *Out++ = '\t';
    Out = PutEscaped(Out, Line);
    *Out++ = '\r';
    *Out++ = '\n';
    Entry.truncate(Out - Entry.constData());
    WriteLine(Entry);
}

// Direct write gives each entry one write of its own, so that nothing is
// lost when the process dies.
void TLog::WriteLine(const QByteArray& Entry)
{
    if (FDirectWrite) {
        WriteBytes(Entry);
        return;
    }
    const std::lock_guard Lock(FWriteLock);
    if (FFile.Opened())
        FData += Entry;
}

void TLog::WriteBytes(const QByteArray& Bytes)
{
    // The file's own reports (the question below) must not come back into
    // the log: they would recurse.
    const TWritingLog Writing;
    for (;;) {
        QString Name;
        int Error;
        {
            const std::lock_guard Lock(FWriteLock);
            if (!FFile.Opened())
                return;
            // Another process moved the file aside at its start: go on in
            // the new one. Looked at now and then, as a look costs more than
            // the write; entries made meanwhile end the archive, whole.
            const int64_t Now = CoarseSteadyNanoseconds();
            if (std::chrono::nanoseconds(Now - FLastFollow) >= FFollowInterval) {
                FLastFollow = Now;
                if (FFile.MovedAway(FFileName))
                    PrepareFile(false);
            }
            // Whole or not at all: a part that stayed of an earlier one is
            // ended first, so that this one starts a line of its own.
            const QByteArray Piece = FTorn ? QByteArray("\r\n" + Bytes) : Bytes;
            bool Torn;
            Error = FFile.Append(Piece.constData(), size_t(Piece.size()), Torn);
            FTorn = Error == 0 ? false : FTorn || Torn;
            if (Error == 0)
                return;
            Name = FFileName;
        }
        // Asked without the lock: a worker's question waits for the GUI
        // thread, which may be waiting for the lock with an entry of its own.
        if (!IOErrorRetry(Name, Error))
            return;
    }
}

void TLog::Flush()
{
    QByteArray Collected;
    {
        const std::lock_guard Lock(FWriteLock);
        Collected.swap(FData);
    }
    if (!Collected.isEmpty())
        WriteBytes(Collected);
    const std::lock_guard Lock(FWriteLock);
    if (FFile.Opened())
        FFile.Sync();
}

void CreateMainLog(const QString& InternalName, const QString& ProgramVersion)
{
    FolderCreate(FolderOf(MainLogFileName));
    TakeOverOldLog(InternalName);
    MainLog = new TLog(MainLogFileName, mlInformation, true, ProgramVersion);
    RegisterLogParam(SetMainLogLevel);
}

void FreeMainLog()
{
    TLog* const Log = MainLog.exchange(nullptr);
    // A worker still inside an entry may be waiting for this thread to show
    // its question: events are served until every entry is done.
    while (MainLogUsers.load() > 0) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    delete Log;
}

void MainLogAdd(const QString& Line, TMessageLevel MessageLevel)
{
    if (WritingLog)
        return;
    const TMainLogUse Use;
    if (TLog* const Log = MainLog.load())
        Log->Add(Line, MessageLevel);
}

bool MainLogAccepts(TMessageLevel MessageLevel)
{
    if (WritingLog)
        return false;
    const TMainLogUse Use;
    const TLog* const Log = MainLog.load();
    return Log && MessageLevel >= Log->LoggingLevel();
}
