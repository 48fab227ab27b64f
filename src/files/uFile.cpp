#include "files/uFile.h"

#include "files/uCharset.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "messages/uMsg.h"
#include "messages/uTypes.h"
#include "platform/uEnvironment.h"
#include "platform/uPosixPath.h"
#include "values/uOutputFormat.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

QString FileModeNames[FileModeCount];

uint32_t ReadCount = 0;
uint64_t ReadBytes = 0;
uint32_t WriteCount = 0;
uint64_t WriteBytes = 0;

namespace {
constexpr int64_t NoWindow = INT64_MAX;

void LogDebug(const QString& Line)
{
    MainLogAdd(Line, mlDebug);
}

QString ModeName(TFileMode Mode) { return Mode < FileModeCount ? FileModeNames[Mode] : QString::number(Mode); }

TAccess ModeAccess(TFileMode Mode)
{
    switch (Mode) {
    case fmReadOnly: return TAccess::Read;
    case fmRewrite:
    case fmAppend: return TAccess::Write;
    case fmReadAndWrite: break;
    }
    return TAccess::ReadWrite;
}

// Appends the bytes from Start to Stop to Line, leaving out every CR.
void AppendWithoutCr(QByteArray& Line, const char* Start, const char* Stop)
{
    while (Start < Stop) {
        const char* Cr = static_cast<const char*>(std::memchr(Start, '\r', size_t(Stop - Start)));
        const char* End = Cr ? Cr : Stop;
        Line.append(Start, End - Start);
        Start = Cr ? Cr + 1 : Stop;
    }
}

void AppendUtf16Le(QByteArray& Bytes, QStringView Text)
{
    if (Text.isEmpty()) // an empty line may have no data to copy from at all
        return;
    const qsizetype At = Bytes.size();
    Bytes.resize(At + 2 * Text.size());
    qToLittleEndian<char16_t>(Text.utf16(), Text.size(), Bytes.data() + At);
}
} // namespace

void InitFileModeNames()
{
    const char* const Names[FileModeCount] = {"fmReadOnly", "fmRewrite", "fmAppend", "fmReadAndWrite"};
    for (int Mode = 0; Mode < FileModeCount; ++Mode)
        FileModeNames[Mode] = EnumMemberDisplayName(Names[Mode]);
}

TFile::~TFile()
{
    if (Opened()) {
        Warning(QStringLiteral("Forcing close of file %1."), {FTempFileName});
        Close(true, true);
    }
}

bool TFile::ErrorRetry(int Error) const { return IOErrorRetry(FTempFileName, Error); }

bool TFile::Protected() const { return FProtection && (FMode == fmRewrite || FMode == fmReadAndWrite); }

void TFile::InitBuffer()
{
    FBuffer = QByteArray();
    FBufferSize = FileBlockSize;
    FBufStart = NoWindow;
    FBufEnd = 0;
    FNeedSaveBuffer = false;
}

namespace {
std::atomic<uint32_t> ProtectedCopyCount{0};
}

// The copy carries the target's own name, so that a leftover of a crash says
// what it belongs to, and a number of this process and this copy: the
// temporary folder is shared by every file and every run of the user, and two
// rewrites of files with the same name must not take each other's copy.
QString TFile::ProtectedCopyName(const QString& FileName)
{
    return TempFolder + u'~' + FileName.mid(FileName.lastIndexOf(u'/') + 1) + u'.' + QString::number(ProcessId())
           + u'-' + QString::number(ProtectedCopyCount++);
}

void RemoveStaleProtectedCopies(const QString& Folder)
{
    static const QRegularExpression CopyName(QStringLiteral("^~.+\\.(\\d+)-\\d+$"));
    std::vector<TFolderEntry> Entries;
    PathListFolder(Folder, Entries);
    for (const TFolderEntry& Entry : Entries) {
        const QRegularExpressionMatch Match = CopyName.match(Entry.Name);
        if (Entry.Folder || !Match.hasMatch() || ProcessRuns(Match.capturedView(1).toLongLong()))
            continue;
        // Programs starting side by side sweep the same folder: a copy that
        // another one removed first is gone, as wanted.
        const QString Copy = Folder + Entry.Name;
        if (const int Error = PathDelete(Copy); Error != 0 && Error != ENOENT)
            IOError(Copy, Error);
    }
}

void TFile::AllocBuffer()
{
    if (FBuffer.size() != FBufferSize)
        FBuffer.resize(qsizetype(FBufferSize));
}

bool TFile::Open(const QString& FileName, TFileMode Mode, uint32_t Flags)
{
    if (Opened()) {
        Warning(QStringLiteral("Forcing close file %1."), {FileName});
        Close();
    }
    FFileName = FileName;
    FFilePos = 0;
    FMode = Mode;
    FIncomplete = false;
    InitBuffer();
    if (Protected()) {
        FTempFileName = ProtectedCopyName(FileName);
        const QString Target = ExpandPath(FileName);
        // Without the old content the copy must never replace the target.
        FIncomplete = Mode == fmReadAndWrite && PathIsFile(Target) && !FileCopy(Target, FTempFileName, false);
    } else
        FTempFileName = ExpandPath(FileName);
    if (MainLogAccepts(mlDebug))
        LogDebug(QStringLiteral("Opening for ") + ModeName(Mode) + u' ' + FTempFileName);
    if (!OpenHandle(Flags))
        return false;
    FFileSize = GetFileSizeOf(FHandle);
    FFileBegin = 0;
    if (FFileSize >= 0 && AfterOpen(Flags))
        return true;
    // A file that could not be prepared is not handed out half-made.
    HandleClose(FHandle);
    FHandle = InvalidHandle;
    return false;
}

bool TFile::OpenHandle(uint32_t Flags)
{
    const bool Create = FMode != fmReadOnly;
    if (!RetryWhileFailing([&] { return HandleOpen(FTempFileName, ModeAccess(FMode), Create, FHandle); }, FTempFileName))
        return false;
    if (Flags & FILE_FLAG_SEQUENTIAL_SCAN)
        HandleSequentialHint(FHandle);
    return true;
}

bool TFile::AfterOpen(uint32_t Flags)
{
    const bool Bom = !(Flags & FILE_FLAG_NO_BOM);
    switch (FMode) {
    case fmReadOnly:
    case fmReadAndWrite:
        if (Bom && !(Flags & FILE_FLAG_NO_BUFFERING))
            ReadPrefix();
        return true;
    case fmRewrite:
        return Truncate() && (!Bom || WritePrefix());
    case fmAppend:
        if (FFileSize > 0)
            return SeekEnd();
        return !Bom || WritePrefix();
    }
    return true;
}

void TFile::ReadPrefix()
{
    char Prefix[4] = {' ', ' ', ' ', ' '};
    BlockRead(Prefix, uint32_t(std::min<int64_t>(4, FFileSize)));
    Charset = DefaultCharset;
    for (int c = fcUTF8; c < FileCharsetCount; ++c) {
        const std::string_view Mark = ByteOrderMarks[size_t(c)];
        if (std::memcmp(Prefix, Mark.data(), Mark.size()) == 0) {
            Charset = TFileCharset(c);
            FFileBegin = int64_t(Mark.size());
            FFileSize -= FFileBegin;
            break;
        }
    }
    SeekBegin();
}

// The mark is not part of the data: positions and the size of a written file
// count from behind it, as for a file that is read.
bool TFile::WritePrefix()
{
    const std::string_view Mark = ByteOrderMarks[Charset];
    if (Mark.empty())
        return true;
    if (!BlockWrite(Mark.data(), uint32_t(Mark.size())))
        return false;
    FFileBegin = int64_t(Mark.size());
    FFilePos = 0;
    FFileSize = 0;
    return true;
}

bool TFile::Seek(int64_t Pos)
{
    if (!RetryWhileFailing([&] { return HandleSeek(FHandle, FFileBegin + Pos); }, FTempFileName))
        return false;
    FFilePos = Pos;
    return true;
}

bool TFile::BlockRead(void* Buf, uint32_t Count)
{
    size_t Total = 0;
    for (;;) {
        size_t Done;
        const int Error = HandleRead(FHandle, static_cast<char*>(Buf) + Total, Count - Total,
                                     FFileBegin + FFilePos + int64_t(Total), Done);
        Total += Done;
        if (Error == 0 || Done > 0) {
            ++ReadCount;
            ReadBytes += Done;
        }
        if (Error == 0)
            break;
        if (!ErrorRetry(Error)) {
            FFilePos += int64_t(Total);
            return false;
        }
    }
    FFilePos += int64_t(Total);
    if (Total == Count) {
        if (MainLogAccepts(mlDebug))
            LogDebug(QStringLiteral("Reading ") + SizeToText(int64_t(Total), ofIO) + QStringLiteral(" from ") +
                     FTempFileName);
        return true;
    }
    Warning(QStringLiteral("Reading only ") + SizeToText(int64_t(Total), ofIO) + u'/' + SizeToText(Count, ofIO) +
            QStringLiteral(" from ") + FTempFileName);
    return false;
}

// A write stops short only on an error that the user ignored: that is a
// failure, since the file now lacks data.
bool TFile::BlockWrite(const void* Buf, uint32_t Count)
{
    size_t Total = 0;
    for (;;) {
        size_t Done;
        const int Error = HandleWrite(FHandle, static_cast<const char*>(Buf) + Total, Count - Total,
                                      FFileBegin + FFilePos + int64_t(Total), Done);
        Total += Done;
        if (Error == 0 || Done > 0) {
            ++WriteCount;
            WriteBytes += Done;
        }
        if (Error == 0)
            break;
        if (!ErrorRetry(Error)) {
            FFilePos += int64_t(Total);
            FIncomplete = true;
            Warning(QStringLiteral("Writing only ") + SizeToText(int64_t(Total), ofIO) + u'/' + SizeToText(Count, ofIO) +
                    QStringLiteral(" to ") + FTempFileName);
            return false;
        }
    }
    FFilePos += int64_t(Total);
    if (MainLogAccepts(mlDebug))
        LogDebug(QStringLiteral("Writing ") + SizeToText(int64_t(Total), ofIO) + QStringLiteral(" to ") + FTempFileName);
    return true;
}

bool TFile::FillWrite(uint32_t Count)
{
    const uint32_t BlockSize = uint32_t(std::min<int64_t>(Count, FileBlockSize));
    const std::unique_ptr<char[]> Zeros(new char[BlockSize]());
    for (uint32_t Left = Count; Left > 0;) {
        const uint32_t Piece = std::min(Left, BlockSize);
        if (!BlockWrite(Zeros.get(), Piece))
            return false;
        Left -= Piece;
    }
    return true;
}

bool TFile::SaveBuffer()
{
    if (!FNeedSaveBuffer)
        return true;
    const int64_t Pos = FFilePos;
    FFilePos = FBufStart;
    const int64_t Count = std::min(FBufEnd, FFileSize - 1) - FBufStart + 1;
    const bool Saved = Count <= 0 || BlockWrite(FBuffer.constData(), uint32_t(Count));
    FFilePos = Pos;
    if (Saved)
        FNeedSaveBuffer = false;
    return Saved;
}

// Reads the aligned window around FFilePos. A file that delivers less than
// its size ends where the data stopped, so that readers reach Eof.
bool TFile::LoadWindow()
{
    if (!SaveBuffer())
        return false;
    const int64_t Pos = FFilePos;
    FBufStart = Pos / FBufferSize * FBufferSize;
    FBufEnd = std::min(FBufStart + FBufferSize - 1, FFileSize - 1);
    FFilePos = FBufStart;
    const bool Read = BlockRead(FBuffer.data(), uint32_t(FBufEnd - FBufStart + 1));
    if (!Read) {
        FFileSize = std::min(FFileSize, FFilePos);
        FBufStart = NoWindow;
    }
    FFilePos = Pos;
    return Read;
}

bool TFile::ReadlnNoConversion(QByteArray& Line)
{
    Line.resize(0);
    if (Eof())
        return false;
    AllocBuffer();
    if (Line.capacity() < 256)
        Line.reserve(256);
    const bool Utf16 = Charset == fcUTF16LE;
    while (!Eof()) {
        if (FFilePos < FBufStart || FFilePos > FBufEnd) {
            if (!LoadWindow())
                return false;
            continue;
        }
        const char* Data = FBuffer.constData();
        const int64_t Stop = std::min(FBufEnd, FFileSize - 1) - FBufStart + 1;
        int64_t p = FFilePos - FBufStart;
        if (!Utf16) {
            const char* Lf = static_cast<const char*>(std::memchr(Data + p, '\n', size_t(Stop - p)));
            const int64_t End = Lf ? Lf - Data : Stop;
            AppendWithoutCr(Line, Data + p, Data + End);
            FFilePos += End - p;
            if (Lf) {
                ++FFilePos;
                return true;
            }
            continue;
        }
        // Only a whole 0A 00 or 0D 00 unit is a line break.
        int64_t Run = p;
        while (p < Stop) {
            const char c = Data[p];
            if ((p & 1) == 0 && p + 1 < Stop && Data[p + 1] == 0 && (c == '\n' || c == '\r')) {
                Line.append(Data + Run, p - Run);
                p += 2;
                Run = p;
                FFilePos = FBufStart + p;
                if (c == '\n')
                    return true;
            } else
                ++p;
        }
        Line.append(Data + Run, p - Run);
        FFilePos = FBufStart + p;
    }
    return true;
}

void TFile::UnsupportedCharset() const { Warning(QStringLiteral("Unsupported charset in file %1"), {FFileName}); }

bool TFile::Readln(QByteArray& Line)
{
    const bool Result = ReadlnNoConversion(Line);
    if (Charset == fcUTF8)
        Line = StringToAnsi(DecodeUtf8(Line));
    else if (Charset != fcAnsi) {
        Line.resize(0);
        UnsupportedCharset();
    }
    return Result;
}

// The common case: the line is valid text that ends with LF or CR LF in the
// buffer window. Its bytes are decoded where they are, onto Text behind its
// first At code units, in one pass that finds the break too. Inlined, as it
// runs for every line; any other line goes to DecodeLineInWindow, so that
// this stays small.
[[gnu::always_inline]] inline bool TFile::DecodeCommonLine(QString& Text, qsizetype At)
{
    if (Eof() || FFilePos < FBufStart || FFilePos > FBufEnd)
        return false;
    const char* const Data = FBuffer.constData();
    const char* const Start = Data + (FFilePos - FBufStart);
    const qsizetype Left = qsizetype(std::min(FBufEnd, FFileSize - 1) - FFilePos + 1);
    // A longer line than the room goes the other way, which grows it.
    const qsizetype Room = FreeTextRoom(Text, At);
    const qsizetype Units = std::min(Left, std::max<qsizetype>(Room - 1, 256));
    if (Room <= Units)
        GrowTextRoom(Text, At, Units + 1);
    // Text owns its memory alone now: data() would only check that again.
    char16_t* const Begin = reinterpret_cast<char16_t*>(Text.data_ptr().data()) + At;
    char16_t* Out = Begin;
    const char* const Next = DecodeLineAndBreak(Start, Start + Units, Out);
    if (!Next)
        return false;
    SetTextSize(Text, At + (Out - Begin));
    FFilePos += Next - Start;
    return true;
}

// Any other line that ends in the buffer window, or where the file ends
// there: a CR in it, invalid bytes, no LF. Its bytes are decoded where they
// are, onto Text behind its first At code units; the search for the line's
// end is part of decoding.
bool TFile::DecodeLineInWindow(QString& Text, qsizetype At)
{
    if (Eof() || FFilePos < FBufStart || FFilePos > FBufEnd)
        return false;
    const char* const Data = FBuffer.constData();
    const char* const Stop = Data + (std::min(FBufEnd, FFileSize - 1) - FBufStart + 1);
    const char* const Start = Data + (FFilePos - FBufStart);
    // The line fits in the room Text has, or comes again with twice the
    // room; one more code unit for the terminating zero.
    qsizetype Room = FreeTextRoom(Text, At);
    qsizetype Units = std::min<qsizetype>(Stop - Start, std::max<qsizetype>(Room - 1, 256));
    char16_t* Begin;
    char16_t* Out;
    const char* End;
    for (;;) {
        if (Room <= Units) {
            GrowTextRoom(Text, At, Units + 1);
            Room = Units + 1;
        }
        Begin = reinterpret_cast<char16_t*>(Text.data()) + At;
        Out = Begin;
        bool Valid;
        End = DecodeLine(Start, Start + Units, Out, Charset == fcAnsi, Valid);
        if (End < Start + Units || Start + Units == Stop)
            break;
        Units = std::min<qsizetype>(Stop - Start, 2 * Units);
    }
    qsizetype Breaks = 0;
    if (End == Stop) {
        if (FBufStart + (Stop - Data) < FFileSize) // the line goes on in the next window
            return false;
    } else if (*End == '\n')
        Breaks = 1;
    else if (End + 1 < Stop && End[1] == '\n')
        Breaks = 2;
    else if (End + 1 < Stop || FBufStart + (Stop - Data) < FFileSize) // a CR inside the line, or maybe before the next window's LF
        return false;
    else
        Breaks = 1; // a CR at the end of the file
    SetTextSize(Text, At + (Out - Begin));
    FFilePos += (End - Start) + Breaks;
    return true;
}

[[gnu::always_inline]] inline bool TFile::ReadlnOnto(QString& Text, qsizetype At)
{
    if ((Charset == fcUTF8 || Charset == fcAnsi) && (DecodeCommonLine(Text, At) || DecodeLineInWindow(Text, At)))
        return true;
    return ReadlnConverting(Text, At);
}

// Any other line: its bytes are collected first, then converted.
bool TFile::ReadlnConverting(QString& Text, qsizetype At)
{
    const bool Result = ReadlnNoConversion(FLine);
    switch (Charset) {
    case fcAnsi: AnsiToString(FLine, Text, At); break;
    case fcUTF8: DecodeUtf8(FLine, Text, At); break;
    case fcUTF16LE: Utf16LeToString(FLine, Text, At); break;
    default:
        Text.resize(At);
        UnsupportedCharset();
    }
    return Result;
}

bool TFile::Readln(QString& Line) { return ReadlnOnto(Line, 0); }

bool TFile::ReadlnAppend(QString& Text) { return ReadlnOnto(Text, Text.size()); }

bool TFile::WriteNoConversion(const char* Line, int32_t LineLength)
{
    AllocBuffer();
    for (int32_t k = 0; k < LineLength;) {
        // Bytes join the window only next to what it already holds, so that
        // it never carries a gap of stale bytes into the file.
        const bool InWindow = FFilePos >= FBufStart && FFilePos <= FBufEnd + 1 && FFilePos < FBufStart + FBufferSize;
        if (!InWindow) {
            if (!SaveBuffer())
                return false;
            FBufStart = FFilePos;
            FBufEnd = FFilePos - 1;
        }
        const int64_t Count = std::min<int64_t>(LineLength - k, FBufStart + FBufferSize - FFilePos);
        std::memcpy(FBuffer.data() + (FFilePos - FBufStart), Line + k, size_t(Count));
        FNeedSaveBuffer = true;
        FFilePos += Count;
        FBufEnd = std::max(FBufEnd, FFilePos - 1);
        FFileSize = std::max(FFileSize, FFilePos);
        k += int32_t(Count);
    }
    return true;
}

bool TFile::EncodeLine(const QString& Line, QByteArray& Bytes)
{
    switch (Charset) {
    case fcAnsi: Bytes += StringToAnsi(Line); return true;
    case fcUTF8: Bytes += EncodeUtf8(Line); return true;
    case fcUTF16LE: AppendUtf16Le(Bytes, Line); return true;
    default: UnsupportedCharset(); return false;
    }
}

bool TFile::EncodeLine(const QByteArray& Line, QByteArray& Bytes)
{
    if (Charset == fcAnsi) {
        Bytes += Line;
        return true;
    }
    return EncodeLine(AnsiToString(Line), Bytes);
}

bool TFile::Write(const QByteArray& Line)
{
    if (Line.isEmpty())
        return true;
    FEncoded.resize(0);
    return EncodeLine(Line, FEncoded) && WriteNoConversion(FEncoded);
}

bool TFile::Write(const QString& Line)
{
    if (Line.isEmpty())
        return true;
    FEncoded.resize(0);
    return EncodeLine(Line, FEncoded) && WriteNoConversion(FEncoded);
}

bool TFile::Writeln(const QByteArray& Line)
{
    FEncoded.resize(0);
    return EncodeLine(Line, FEncoded) && EncodeLine(QStringLiteral("\r\n"), FEncoded) && WriteNoConversion(FEncoded);
}

bool TFile::Writeln(const QString& Line)
{
    FEncoded.resize(0);
    return EncodeLine(Line, FEncoded) && EncodeLine(QStringLiteral("\r\n"), FEncoded) && WriteNoConversion(FEncoded);
}

bool TFile::Truncate()
{
    if (!RetryWhileFailing([&] { return HandleTruncate(FHandle, FFileBegin + FFilePos); }, FTempFileName))
        return false;
    FFileSize = FFilePos;
    FBufEnd = std::min(FBufEnd, FFilePos - 1);
    return true;
}

bool TFile::FlushFileBuffers()
{
    if (!SaveBuffer())
        return false;
    return RetryWhileFailing([&] { return HandleSync(FHandle); }, FTempFileName);
}

bool TFile::Lock(int64_t From, int64_t Count)
{
    return RetryWhileFailing([&] { return HandleLock(FHandle, From, Count, FMode != fmReadOnly); }, FTempFileName);
}

bool TFile::UnLock(int64_t From, int64_t Count)
{
    return RetryWhileFailing([&] { return HandleUnLock(FHandle, From, Count); }, FTempFileName);
}

bool TFile::Close(bool ChangeDate, bool Forced)
{
    if (!Opened()) {
        Warning(QStringLiteral("Cannot again close file %1."), {FTempFileName});
        return false;
    }
    if (MainLogAccepts(mlDebug))
        LogDebug(QStringLiteral("Closing ") + FTempFileName);
    bool Saved = SaveBuffer();
    InitBuffer();
    if (ChangeDate && FMode != fmReadOnly)
        HandleTouch(FHandle);
    // close() is never repeated on Linux: the handle is gone either way.
    if (const int Error = HandleClose(FHandle)) {
        IOError(FTempFileName, Error);
        Saved = false;
    }
    FHandle = InvalidHandle;
    if (Protected() && !Forced)
        return FinishProtected(Saved && !FIncomplete);
    if (DeleteAfterClose)
        FileDelete(ExpandPath(FFileName));
    return Saved;
}

// Puts the temporary copy in the target's place. The target is replaced
// atomically, and only by complete data: after a failed write it stays as
// it was.
bool TFile::FinishProtected(bool Saved)
{
    const QString Target = ExpandPath(FFileName);
    bool Replaced = false;
    if (Saved) {
        if (!PathIsFolder(FolderOf(Target)))
            IOError(FFileName, ENOENT);
        else
            Replaced = DeleteAfterClose || FileReplace(FTempFileName, Target, ProtectedCopyName(FFileName));
    }
    // A copy that could not replace its target stays, so nothing is lost.
    if (Replaced || !Saved)
        FileDelete(FTempFileName);
    return Replaced;
}
