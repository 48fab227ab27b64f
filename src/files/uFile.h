#pragma once
// TFile: the one class through which the program reads and writes files,
// with byte-order-mark handling, buffered lines and protected rewriting.

#include "platform/uPosixFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

enum TFileMode : uint8_t { fmReadOnly, fmRewrite, fmAppend, fmReadAndWrite };
constexpr int FileModeCount = fmReadAndWrite + 1;

// The ordinal of a charset is its row in ByteOrderMarks, and recognition
// tries the rows in this order.
enum TFileCharset : uint8_t {
    fcAnsi, fcUTF8, fcUTF16BE, fcUTF16LE, fcUTF32BE, fcUTF32LE, fcUTF7a, fcUTF7b, fcUTF7c, fcUTF7d,
    fcUTF1, fcUTFEBCDIC, fcSCSU, fcBOCU1, fcBOCU1b, fcGB18030
};
constexpr int FileCharsetCount = fcGB18030 + 1;

// Each mark with its length, since some hold zero bytes.
inline constexpr std::array<std::string_view, FileCharsetCount> ByteOrderMarks = {{
    {"", 0}, {"\xEF\xBB\xBF", 3}, {"\xFE\xFF", 2}, {"\xFF\xFE", 2}, {"\x00\x00\xFE\xFF", 4},
    {"\xFF\xFE\x00\x00", 4}, {"+/v8", 4}, {"+/v9", 4}, {"+/v+", 4}, {"+/v/", 4}, {"\xF7\x64\x4C", 3},
    {"\xDD\x73\x66\x73", 4}, {"\x0E\xFE\xFF", 3}, {"\xFB\xEE\x28", 3}, {"\xFB\xEE\x28\xFF", 4},
    {"\x84\x31\x95\x33", 4}}};

// "Read Only", "Rewrite", "Append", "Read And Write"; built at start.
extern QString FileModeNames[FileModeCount];
void InitFileModeNames();

// Flags of Open: the sequential-scan hint that every caller passes, and the
// framework's own bit that neither looks for nor writes a byte order mark.
constexpr uint32_t FILE_FLAG_NO_BOM = 8;
constexpr uint32_t FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;
constexpr uint32_t FILE_FLAG_NO_BUFFERING = 0x20000000;

// Program-wide transfer counters, kept by the run statistics.
extern uint32_t ReadCount;
extern uint64_t ReadBytes;
extern uint32_t WriteCount;
extern uint64_t WriteBytes;

// Removes from Folder the copies of protected rewrites left by processes
// that no longer run.
void RemoveStaleProtectedCopies(const QString& Folder);

class TFile {
public:
    TFile() = default;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    ~TFile();

    TFileCharset Charset = fcUTF8;         // of the open file; chosen before Open to write
    TFileCharset DefaultCharset = fcAnsi;  // taken for a file without a byte order mark
    bool DeleteAfterClose = false;

    bool Protection() const { return FProtection; }
    void SetProtection(bool Value) { FProtection = Value; }
    THandle Handle() const { return FHandle; }
    bool Opened() const { return FHandle != InvalidHandle; }
    const QString& FileName() const { return FFileName; }
    // The file actually opened: the temporary copy of a protected rewrite.
    const QString& TempFileName() const { return FTempFileName; }
    TFileMode Mode() const { return FMode; }
    int64_t FilePos() const { return FFilePos; }
    int64_t FileSize() const { return FFileSize; }

    bool Open(const QString& FileName, TFileMode Mode, uint32_t Flags = FILE_FLAG_SEQUENTIAL_SCAN);
    bool Close(bool ChangeDate = true, bool Forced = false);

    bool Seek(int64_t Pos);
    bool SeekBegin() { return Seek(0); }
    bool SeekEnd() { return Seek(FFileSize); }
    bool BlockRead(void* Buf, uint32_t Count);
    bool BlockWrite(const void* Buf, uint32_t Count);
    bool FillWrite(uint32_t Count);

    bool ReadlnNoConversion(QByteArray& Line);
    bool Readln(QByteArray& Line);
    bool Readln(QString& Line);
    // Reads a line onto the end of Text, with no copy between.
    bool ReadlnAppend(QString& Text);
    bool WriteNoConversion(const char* Line, int32_t LineLength);
    bool WriteNoConversion(const QByteArray& Line) { return WriteNoConversion(Line.constData(), int32_t(Line.size())); }
    bool Write(const QByteArray& Line);
    bool Write(const QString& Line);
    bool Writeln(const QByteArray& Line);
    bool Writeln(const QString& Line);

    bool Truncate();
    bool FlushFileBuffers();
    bool Eof() const { return FFilePos >= FFileSize; }
    bool Lock(int64_t From, int64_t Count);
    bool UnLock(int64_t From, int64_t Count);

    // A new name in the temporary folder for a copy of FileName, in the form
    // that RemoveStaleProtectedCopies knows.
    static QString ProtectedCopyName(const QString& FileName);

private:
    bool ErrorRetry(int Error) const;
    bool Protected() const;
    bool OpenHandle(uint32_t Flags);
    void InitBuffer();
    void AllocBuffer();
    bool SaveBuffer();
    bool LoadWindow();
    bool DecodeCommonLine(QString& Text, qsizetype At);
    bool DecodeLineInWindow(QString& Text, qsizetype At);
    bool ReadlnOnto(QString& Text, qsizetype At);
    bool ReadlnConverting(QString& Text, qsizetype At);
    void ReadPrefix();
    bool WritePrefix();
    bool AfterOpen(uint32_t Flags);
    bool FinishProtected(bool Saved);
    bool EncodeLine(const QString& Line, QByteArray& Bytes);
    bool EncodeLine(const QByteArray& Line, QByteArray& Bytes);
    void UnsupportedCharset() const;

    bool FProtection = true;
    // The copy lacks data: a write failed, or the old content of a
    // read-and-write target could not be copied. It never replaces the target.
    bool FIncomplete = false;
    THandle FHandle = InvalidHandle;
    QString FFileName;
    QString FTempFileName;
    TFileMode FMode = fmReadOnly;
    // The buffer window holds the data positions FBufStart to FBufEnd
    // (inclusive), exactly as they are (or will be) in the file; a write
    // window starts empty and grows with the bytes written into it.
    QByteArray FBuffer;
    int64_t FBufStart = INT64_MAX;
    int64_t FBufEnd = 0;
    int64_t FBufferSize = FileBlockSize;
    bool FNeedSaveBuffer = false;
    int64_t FFileBegin = 0; // byte order mark in front of the data
    int64_t FFilePos = 0;
    int64_t FFileSize = 0;
    QByteArray FLine;    // raw bytes of a line read into a string
    QByteArray FEncoded; // bytes of a line being written
};
