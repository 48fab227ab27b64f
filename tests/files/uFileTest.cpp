/*
 * Drives TFile through real files in a temporary folder and compares what comes back: lines,
 * positions, bytes on disk and the messages shown. Input is usually written straight to disk,
 * opened with TFile and read; for output the charset is set before Open, because Open already
 * writes the mark, and the disk is compared after Close. A protected rewrite works on a temporary
 * copy that replaces the target at a normal Close, so that order matters. Messages are answered by
 * a hook and recorded, which lets the tests check failures without a user.
 */
#include "FileTestFixture.h"

#include "files/uFile.h"
#include "messages/uMsgDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the test data
// only group bytes: "EFBBBF C5A1" gives five bytes.
QByteArray Hex(const char* Text) { return QByteArray::fromHex(Text); }

class TFileTest : public FileTestFixture {
protected:
    // All lines of a file, read as strings.
    QStringList ReadLines(const QByteArray& Content, TFileCharset* Charset = nullptr)
    {
        // The content goes through a real file, and each call overwrites in.txt, so a test may
        // call this repeatedly with different bytes.
        Folder.Write(QStringLiteral("in.txt"), Content);
        TFile File;
        EXPECT_TRUE(File.Open(Folder.File(QStringLiteral("in.txt")), fmReadOnly));
        // Read after Open, which sets the charset from the mark it finds.
        if (Charset)
            *Charset = File.Charset;
        QStringList Lines;
        QString Line;
        // An empty file is at its end at once and gives an empty list. A break at the very end
        // adds no further line: "a\nb\n" gives two lines, not three.
        while (!File.Eof()) {
            EXPECT_TRUE(File.Readln(Line));
            Lines += Line;
        }
        // Reading past the end must fail rather than deliver another empty line.
        EXPECT_FALSE(File.Readln(Line));
        EXPECT_TRUE(File.Close());
        return Lines;
    }
};

TEST_F(TFileTest, ByteOrderMarks)
{
    struct TCase {
        const char* Content;
        TFileCharset Charset;
        // Bytes left behind the mark. FFFE000061000000 has eight bytes; it matches the two-byte
        // UTF-16LE mark before the longer UTF-32LE one, so six remain as data.
        int64_t DataSize;
    };
    const TCase Cases[] = {
        {"61", fcAnsi, 1}, {"EFBBBF61", fcUTF8, 1}, {"FEFF0061", fcUTF16BE, 2}, {"FFFE6100", fcUTF16LE, 2},
        {"0000FEFF00000061", fcUTF32BE, 4}, {"FFFE000061000000", fcUTF16LE, 6} /* the first match wins */,
        {"2B2F763861", fcUTF7a, 1}, {"2B2F763961", fcUTF7b, 1}, {"2B2F762B61", fcUTF7c, 1},
        {"2B2F762F61", fcUTF7d, 1}, {"F7644C61", fcUTF1, 1}, {"DD73667361", fcUTFEBCDIC, 1},
        {"0EFEFF61", fcSCSU, 1}, {"FBEE2861", fcBOCU1, 1}, {"FBEE28FF61", fcBOCU1, 2} /* first match */,
        {"8431953361", fcGB18030, 1},
        // Shorter than a mark, or its mere start: no mark.
        {"", fcAnsi, 0}, {"EF", fcAnsi, 1}, {"EFBB", fcAnsi, 2}, {"FF", fcAnsi, 1}, {"2B2F76", fcAnsi, 3},
        {"EFBBBF", fcUTF8, 0}, {"FEFF", fcUTF16BE, 0}, {"FBEE28", fcBOCU1, 0},
    };
    for (const TCase& Case : Cases) {
        Folder.Write(QStringLiteral("bom"), Hex(Case.Content));
        TFile File;
        ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("bom")), fmReadOnly)) << Case.Content;
        EXPECT_EQ(File.Charset, Case.Charset) << Case.Content;
        EXPECT_EQ(File.FileSize(), Case.DataSize) << Case.Content;
        // Position 0 is the first byte behind the mark, so callers need not know the length of the
        // mark.
        EXPECT_EQ(File.FilePos(), 0) << Case.Content;
        EXPECT_EQ(File.Eof(), Case.DataSize == 0) << Case.Content;
        QByteArray Data(int(Case.DataSize), 0);
        // For the cases without data this asks for zero bytes, which must succeed even at the end
        // of the file.
        EXPECT_TRUE(File.BlockRead(Data.data(), uint32_t(Data.size())));
        EXPECT_EQ(Data, Hex(Case.Content).right(Case.DataSize)) << "data after the mark";
        File.Close();
    }
    EXPECT_TRUE(Answers.Shown().empty());
}

TEST_F(TFileTest, DefaultCharsetAndNoBomFlag)
{
    Folder.Write(QStringLiteral("f"), Hex("EFBBBF C5A1"));
    TFile File;
    File.DefaultCharset = fcUTF8;
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("f")), fmReadOnly, FILE_FLAG_NO_BOM));
    EXPECT_EQ(File.FileSize(), 5) << "the mark is data when it is not looked for";
    File.Close();
    Folder.Write(QStringLiteral("g"), Hex("C5A1"));
    // The second file has no mark and its open looks for one, so UTF-8 has to come from
    // DefaultCharset, which was set once for both opens.
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("g")), fmReadOnly));
    EXPECT_EQ(File.Charset, fcUTF8);
    QString Line;
    File.Readln(Line);
    EXPECT_EQ(Line, QStringLiteral(u"š"));
}

// LF ends a line and CR is dropped wherever it stands, so "a\rb\r" is the single line "ab". The
// bytes 9A and 9E are not valid UTF-8 by themselves; such a line without a mark is read in the old
// Windows code page, where they are š and ž.
TEST_F(TFileTest, LineEndings)
{
    struct TCase {
        const char* Name;
        QByteArray Content;
        QStringList Lines;
    };
    const TCase Cases[] = {
        {"CR LF", "a\r\nb", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"empty line", "a\n\nb", {"a", "", "b"}},
        {"lone CR inside a line", "a\rb\n", {"ab"}},
        {"CR only", "a\rb\r", {"ab"}},
        {"empty file", "", {}},
        {"only a break", "\r\n", {""}},
        {"UTF-8", Hex("EFBBBF C5A1 0D0A 41"), {QStringLiteral(u"š"), "A"}},
        {"ANSI of an old install", Hex("9A 0A 9E"), {QStringLiteral(u"š"), QStringLiteral(u"ž")}},
        {"UTF-16LE CR LF", Hex("FFFE 6100 0D00 0A00 6101 0A00"), {"a", QStringLiteral(u"š")}},
        {"UTF-16LE LF", Hex("FFFE 6100 0A00 6101"), {"a", QStringLiteral(u"š")}},
        // 0A 0D is the character U+0D0A, not a break; 0D 0A spans two units.
        {"UTF-16LE units only", Hex("FFFE 0A0D 0D0A 0A00"), {QStringLiteral(u"\u0D0A\u0A0D")}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ReadLines(Case.Content), Case.Lines) << Case.Name;
}

TEST_F(TFileTest, LongLinesAndBufferWindowEdges)
{
    // The edge cases below are built around this buffer size in bytes. If the buffer of TFile gets
    // another size, they would still pass but no longer touch an edge, so the two must change
    // together.
    constexpr int Window = 131072;
    const QByteArray Long300(300, 'x');
    const QByteArray Long200k(200000, 'y');
    EXPECT_EQ(ReadLines(Long300 + "\n" + Long200k + "\r\nz"),
              (QStringList{QString::fromLatin1(Long300), QString::fromLatin1(Long200k), "z"}));
    // With a mark, data positions start behind it: the LF is the window's last byte.
    const QByteArray Exact(Window - 1, 'e');
    EXPECT_EQ(ReadLines(Hex("EFBBBF") + Exact + "\nnext"), (QStringList{QString::fromLatin1(Exact), "next"}));
    // CR as the last byte of one window, LF the first of the next.
    const QByteArray BeforeCr(Window - 1, 'c');
    EXPECT_EQ(ReadLines(BeforeCr + "\r\nnext"), (QStringList{QString::fromLatin1(BeforeCr), "next"}));
    // A line spanning three windows, multi-byte characters cut at the edges.
    QByteArray Wide;
    // Each round adds three bytes, two for ř and one for a. With the x in front, byte 131072 of
    // the data is byte 131071 of Wide; 131071 % 3 is 1, the second byte of a ř, so the first
    // window edge cuts that character in two.
    while (Wide.size() < 3 * Window)
        Wide += QStringLiteral(u"ř").toUtf8() + "a";
    EXPECT_EQ(ReadLines("x" + Wide + "\n"), QStringList{QString::fromUtf8("x" + Wide)});
    // UTF-16LE line break unit as the last unit of a window.
    QByteArray Units = Hex("FFFE");
    // 65535 units take 131070 bytes, so the LF unit fills bytes 131070 and 131071, the last two of
    // the window, and b starts the next one. The mark does not count.
    for (int i = 0; i < Window / 2 - 1; ++i)
        Units += Hex("6100");
    Units += Hex("0A00 6200");
    TFileCharset Charset;
    const QStringList Lines = ReadLines(Units, &Charset);
    EXPECT_EQ(Charset, fcUTF16LE);
    EXPECT_EQ(Lines, (QStringList{QString(Window / 2 - 1, u'a'), "b"}));
}

TEST_F(TFileTest, ReadlnIntoBytes)
{
    Folder.Write(QStringLiteral("f"), Hex("EFBBBF 61C5A1 0D0A 62"));
    TFile File;
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("f")), fmReadOnly));
    QByteArray Line;
    EXPECT_TRUE(File.ReadlnNoConversion(Line));
    // The UTF-8 bytes arrive unchanged; only the mark and the line break are removed.
    EXPECT_EQ(Line, Hex("61C5A1"));
    EXPECT_TRUE(File.Readln(Line));
    // A last line without a break still counts as read; the call after it is the one that fails.
    EXPECT_EQ(Line, "b");
    EXPECT_FALSE(File.Readln(Line));
}

TEST_F(TFileTest, UnsupportedCharsetLinesAreEmptyWithAWarning)
{
    Folder.Write(QStringLiteral("f"), Hex("FEFF 0061 000A"));
    TFile File;
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("f")), fmReadOnly));
    QString Line = QStringLiteral("old");
    // The call succeeds because a line was there, but the text cannot be converted. The old value
    // must be cleared so that the caller does not take it for the line just read.
    EXPECT_TRUE(File.Readln(Line));
    EXPECT_EQ(Line, QString());
    EXPECT_EQ(ShownTexts(), QStringList{"Unsupported charset in file %1"});
    File.Close();
    File.Charset = fcUTF32LE;
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("w")), fmRewrite));
    // The refused text does not spoil the file: Close still succeeds and puts the four bytes of
    // the mark in place.
    EXPECT_FALSE(File.Write(QStringLiteral("x")));
    EXPECT_TRUE(File.Close());
    EXPECT_EQ(Folder.Read(QStringLiteral("w")), Hex("FFFE0000")) << "only the mark";
}

// Write lines through the API, compare the bytes on disk, read them back.
TEST_F(TFileTest, ByteExactRoundTrips)
{
    // The set covers accented letters, an empty line and a character beyond U+FFFF, which takes
    // four bytes in UTF-8 (F09F9880) and a surrogate pair in UTF-16LE (3DD8 00DE).
    const QStringList Lines = {QStringLiteral(u"Příliš"), QString(), QStringLiteral(u"€ \U0001F600")};
    struct TCase {
        TFileCharset Charset;
        QByteArray Bytes;
    };
    const QByteArray Utf8 = Hex("50C599C3AD6C69C5A1 0D0A 0D0A E282AC20F09F9880 0D0A");
    // fcAnsi writes the same UTF-8 bytes as fcUTF8, just without the mark. Reading them back works
    // because valid UTF-8 is recognised in a file without a mark.
    const TCase Cases[] = {
        {fcAnsi, Utf8},
        {fcUTF8, Hex("EFBBBF") + Utf8},
        {fcUTF16LE, Hex("FFFE 50005901ED006C006900610 1 0D000A00 0D000A00 AC202000 3DD800DE 0D000A00")},
    };
    for (const TCase& Case : Cases) {
        TFile File;
        File.Charset = Case.Charset;
        ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("rt.txt")), fmRewrite));
        for (const QString& Line : Lines)
            EXPECT_TRUE(File.Writeln(Line));
        EXPECT_TRUE(File.Close());
        EXPECT_EQ(Folder.Read(QStringLiteral("rt.txt")).toHex(' '), Case.Bytes.toHex(' ')) << int(Case.Charset);
        EXPECT_EQ(ReadLines(Folder.Read(QStringLiteral("rt.txt"))), Lines) << int(Case.Charset);
    }
    EXPECT_TRUE(Answers.Shown().empty());
}

TEST_F(TFileTest, RewriteMarksAndEmptyWrites)
{
    const QString Name = Folder.File(QStringLiteral("x.txt"));
    struct TCase {
        TFileCharset Charset;
        uint32_t Flags;
        QByteArray Bytes;
    };
    const TCase Cases[] = {
        {fcUTF8, FILE_FLAG_SEQUENTIAL_SCAN, Hex("EFBBBF 61")},
        {fcAnsi, FILE_FLAG_SEQUENTIAL_SCAN, "a"},
        {fcUTF8, FILE_FLAG_NO_BOM, "a"},
        {fcUTF16LE, FILE_FLAG_NO_BOM, Hex("6100")},
    };
    for (const TCase& Case : Cases) {
        TFile File;
        File.Charset = Case.Charset;
        ASSERT_TRUE(File.Open(Name, fmRewrite, Case.Flags));
        // An empty string is a successful write that adds nothing, neither bytes nor a break.
        EXPECT_TRUE(File.Write(QString()));
        EXPECT_TRUE(File.Write(QStringLiteral("a")));
        // FileSize leaves out the mark: EFBBBF 61 is four bytes on disk but has size 1. With
        // FILE_FLAG_NO_BOM no mark is written, so nothing is subtracted, and the UTF-16LE case has
        // size 2.
        EXPECT_EQ(File.FileSize(), Case.Bytes.size() - (Case.Flags & FILE_FLAG_NO_BOM ? 0 : int(ByteOrderMarks[Case.Charset].size())));
        EXPECT_TRUE(File.Close());
        EXPECT_EQ(Folder.Read(QStringLiteral("x.txt")).toHex(), Case.Bytes.toHex());
    }
}

TEST_F(TFileTest, WritelnInUtf16LeEndsWithCrLfUnits)
{
    TFile File;
    File.Charset = fcUTF16LE;
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("u.txt")), fmRewrite));
    // The bytes are widened to UTF-16 units, and so is the break: 0D00 0A00. Plain 0D0A bytes
    // would read back as one character, U+0A0D.
    File.Writeln(QByteArray("ab"));
    File.Close();
    EXPECT_EQ(Folder.Read(QStringLiteral("u.txt")).toHex(), "fffe610062000d000a00");
}

TEST_F(TFileTest, AppendAddsAMarkOnlyToAnEmptyFile)
{
    Folder.Write(QStringLiteral("old.txt"), "old\r\n");
    Folder.Write(QStringLiteral("empty.txt"), "");
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    const TCase Cases[] = {
        {"old.txt", "old\r\nnew\r\n"}, {"empty.txt", Hex("EFBBBF") + "new\r\n"}, {"new.txt", Hex("EFBBBF") + "new\r\n"}};
    for (const TCase& Case : Cases) {
        TFile File;
        // No charset is set, so a new TFile writes the UTF-8 mark where the file is empty or
        // missing. In old.txt a mark would land in the middle of the text and become data.
        ASSERT_TRUE(File.Open(Folder.File(QString::fromLatin1(Case.Name)), fmAppend));
        File.Writeln(QStringLiteral("new"));
        EXPECT_TRUE(File.Close());
        EXPECT_EQ(Folder.Read(QString::fromLatin1(Case.Name)), Case.Bytes) << Case.Name;
    }
}

TEST_F(TFileTest, ProtectedRewriteReplacesTheTargetOnlyAtANormalClose)
{
    const QString Target = Folder.File(QStringLiteral("x.txt"));
    Folder.Write(QStringLiteral("x.txt"), "old");
    // Group read is set so that the check after Close can tell whether the target's own
    // permissions survived the replacement.
    QFile::setPermissions(Target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    {
        TFile File;
        ASSERT_TRUE(File.Open(Target, fmRewrite));
        EXPECT_TRUE(File.TempFileName().startsWith(TempFolder + QStringLiteral("~x.txt."))) << qPrintable(File.TempFileName());
        // 300000 bytes fill more than two buffer windows, so data has to leave the buffer before
        // Close. Neither that nor the flush may touch the target.
        File.Write(QByteArray(300000, 'n'));
        EXPECT_TRUE(File.FlushFileBuffers());
        EXPECT_EQ(Folder.Read(QStringLiteral("x.txt")), "old");
        EXPECT_TRUE(File.Close());
    }
    EXPECT_EQ(Folder.Read(QStringLiteral("x.txt")), Hex("EFBBBF") + QByteArray(300000, 'n'));
    // Qt also reports the User bits, which describe the current user's access; here that user is
    // the owner, so they repeat the Owner bits.
    EXPECT_EQ(QFileInfo(Target).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                   QFileDevice::ReadGroup);
    EXPECT_TRUE(QDir(TempFolder).entryList({QStringLiteral("~x.txt*")}, QDir::Files).isEmpty());
    QString Copy;
    {
        TFile File;
        ASSERT_TRUE(File.Open(Target, fmRewrite));
        Copy = File.TempFileName();
        File.Write(QStringLiteral("lost"));
        // Destroyed while open: a forced close.
    }
    // The destructor must not publish a rewrite that nobody closed, as its content may be
    // incomplete.
    EXPECT_EQ(Folder.Read(QStringLiteral("x.txt")), Hex("EFBBBF") + QByteArray(300000, 'n'));
    EXPECT_EQ(ShownTexts(), QStringList{"Forcing close of file %1."});
    EXPECT_TRUE(QFile::exists(Copy)) << "the forced close leaves the copy";
}

TEST_F(TFileTest, RewritesOfSameNamedFilesKeepTheirOwnCopies)
{
    ASSERT_TRUE(QDir().mkpath(Folder.File(QStringLiteral("a"))) && QDir().mkpath(Folder.File(QStringLiteral("b"))));
    TFile First, Second;
    First.Charset = Second.Charset = fcAnsi;
    ASSERT_TRUE(First.Open(Folder.File(QStringLiteral("a/same.txt")), fmRewrite));
    ASSERT_TRUE(Second.Open(Folder.File(QStringLiteral("b/same.txt")), fmRewrite));
    // Both targets have the same base name, so a copy named by that alone would be shared, and the
    // two rewrites would overwrite each other.
    EXPECT_NE(First.TempFileName(), Second.TempFileName());
    First.Write(QStringLiteral("first"));
    Second.Write(QStringLiteral("second"));
    // Closed in the opposite order to opening, while the first rewrite is still open: this Close
    // may move only its own copy.
    EXPECT_TRUE(Second.Close());
    EXPECT_TRUE(First.Close());
    EXPECT_EQ(Folder.Read(QStringLiteral("a/same.txt")), "first");
    EXPECT_EQ(Folder.Read(QStringLiteral("b/same.txt")), "second");
}

TEST_F(TFileTest, UnprotectedRewriteWritesInPlace)
{
    const QString Target = Folder.File(QStringLiteral("x.txt"));
    Folder.Write(QStringLiteral("x.txt"), "old content");
    TFile File;
    File.SetProtection(false);
    File.Charset = fcAnsi;
    ASSERT_TRUE(File.Open(Target, fmRewrite));
    // Without protection the working file is the target itself, so changes show there before
    // Close.
    EXPECT_EQ(File.TempFileName(), Target);
    File.Write(QStringLiteral("new"));
    EXPECT_TRUE(File.FlushFileBuffers());
    // The old bytes must be cut off at Open; otherwise the three new ones would leave "new
    // content".
    EXPECT_EQ(Folder.Read(QStringLiteral("x.txt")), "new");
    File.Close();
}

TEST_F(TFileTest, ReadAndWriteChangesBytesInTheMiddle)
{
    Folder.Write(QStringLiteral("rw.txt"), Hex("EFBBBF") + "0123456789\nline2\n");
    TFile File;
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("rw.txt")), fmReadAndWrite));
    EXPECT_EQ(File.Charset, fcUTF8);
    // Positions start behind the mark, so this is byte 6 on disk. Writing "ab" replaces the digits
    // 3 and 4 and leaves the position at 5, where the next Readln starts.
    ASSERT_TRUE(File.Seek(3));
    EXPECT_TRUE(File.Write(QStringLiteral("ab")));
    QString Line;
    File.Readln(Line);
    EXPECT_EQ(Line, "56789");
    File.Readln(Line);
    EXPECT_EQ(Line, "line2");
    ASSERT_TRUE(File.Seek(0));
    File.Readln(Line);
    EXPECT_EQ(Line, "012ab56789") << "written bytes read back";
    EXPECT_TRUE(File.Close());
    EXPECT_EQ(Folder.Read(QStringLiteral("rw.txt")), Hex("EFBBBF") + "012ab56789\nline2\n");
}

TEST_F(TFileTest, BlockTransfersFillSeekAndTruncate)
{
    // The counters are global and other tests add to them, so only the difference from here is
    // checked.
    const uint32_t Reads = ReadCount;
    const uint64_t Written = WriteBytes;
    TFile File;
    File.Charset = fcAnsi;
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("b.bin")), fmReadAndWrite));
    EXPECT_TRUE(File.FillWrite(300000));
    EXPECT_EQ(File.FilePos(), 300000);
    EXPECT_TRUE(File.FillWrite(0));
    EXPECT_TRUE(File.Seek(10));
    EXPECT_TRUE(File.BlockWrite("abc", 3));
    // Bytes 9 to 13 are one zero from the fill, then abc, then another zero, which shows that the
    // write changed just its three bytes.
    EXPECT_TRUE(File.Seek(9));
    char Got[5] = {};
    EXPECT_TRUE(File.BlockRead(Got, 5));
    EXPECT_EQ(QByteArray(Got, 5), QByteArray("\0abc\0", 5));
    EXPECT_TRUE(File.Seek(12));
    // Cuts at the current position: ten zeros and "ab" stay, and the c at position 12 goes.
    EXPECT_TRUE(File.Truncate());
    EXPECT_EQ(File.FileSize(), 12);
    EXPECT_TRUE(File.Seek(10));
    // A short read fails, yet it consumes what is there: the position moves from 10 to 12, and the
    // message gives both counts.
    EXPECT_FALSE(File.BlockRead(Got, 5)) << "only two bytes are left";
    EXPECT_EQ(File.FilePos(), 12);
    EXPECT_EQ(ShownTexts(), QStringList{"Reading only 2 bytes/5 bytes from " + File.TempFileName()});
    EXPECT_TRUE(File.Close());
    EXPECT_EQ(Folder.Read(QStringLiteral("b.bin")), QByteArray("\0\0\0\0\0\0\0\0\0\0ab", 12));
    EXPECT_GT(ReadCount, Reads);
    // 300000 filled bytes plus the three of abc. This is a lower bound, so further writes by the
    // class do not break the test.
    EXPECT_GE(WriteBytes - Written, 300003u);
}

TEST_F(TFileTest, OpenRetryAndIgnore)
{
    const QString Missing = Folder.File(QStringLiteral("missing.txt"));
    TFile File;
    // The fixture's answer does not retry, so Open gives up after a single question and the object
    // stays closed and usable for the next attempt.
    EXPECT_FALSE(File.Open(Missing, fmReadOnly));
    EXPECT_FALSE(File.Opened());
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Answers.Shown()[0].Buttons, (QStringList{"&Retry", "&Ignore"}));
    EXPECT_TRUE(Answers.Shown()[0].Params.contains(Missing));

    // Retry after the file has come: the second attempt opens it.
    int Questions = 0;
    SetMsgDlgAnswerHook([&](const QString&, const QStringList&, TMessageLevel, const QStringList& Buttons) {
        ++Questions;
        Folder.Write(QStringLiteral("missing.txt"), "here");
        // The hook answers with the index of the button, looked up by its text so that the order
        // of the buttons does not matter.
        return int(Buttons.indexOf(QStringLiteral("&Retry")));
    });
    EXPECT_TRUE(File.Open(Missing, fmReadOnly));
    // The lambda holds Questions by reference, so it must not stay installed after this test ends.
    InstallUnexpectedMessageHook();
    EXPECT_EQ(Questions, 1);
    EXPECT_EQ(File.FileSize(), 4);
    EXPECT_TRUE(File.Close());
}

TEST_F(TFileTest, CloseTwiceAndOpenWhileOpen)
{
    Folder.Write(QStringLiteral("a"), "a");
    Folder.Write(QStringLiteral("b"), "bb");
    TFile File;
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("a")), fmReadOnly));
    // Opening again closes the first file with a message and then goes on; size 2 proves that the
    // second file is the open one.
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("b")), fmReadOnly));
    EXPECT_EQ(File.FileSize(), 2);
    EXPECT_TRUE(File.Close());
    EXPECT_FALSE(File.Close());
    // The text for a file still open at the next Open differs from the destructor's "Forcing close
    // of file %1.".
    EXPECT_EQ(ShownTexts(), (QStringList{"Forcing close file %1.", "Cannot again close file %1."}));
}

TEST_F(TFileTest, DeleteAfterClose)
{
    Folder.Write(QStringLiteral("d"), "d");
    TFile File;
    File.DeleteAfterClose = true;
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("d")), fmReadOnly));
    EXPECT_TRUE(File.Close());
    EXPECT_FALSE(QFile::exists(Folder.File(QStringLiteral("d"))));
}

TEST_F(TFileTest, LockIsSeenByAnotherProcess)
{
    Folder.Write(QStringLiteral("l"), "0123456789");
    TFile File;
    // With protection the lock would sit on the temporary copy, while the child probes the target
    // by its name.
    File.SetProtection(false);
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("l")), fmReadAndWrite, FILE_FLAG_NO_BOM));
    ASSERT_TRUE(File.Lock(2, 4));
    const auto LockedInChild = [&](int64_t From) {
        // The probe needs another process: fcntl locks belong to a process, which does not
        // conflict with its own locks, and a child does not inherit them. Opening and closing the
        // file in the parent would also drop the parent's lock.
        const pid_t Child = fork();
        if (Child == 0) {
            const int Handle = open(QFile::encodeName(Folder.File(QStringLiteral("l"))).constData(), O_RDWR);
            struct flock Probe = {};
            Probe.l_type = F_WRLCK;
            Probe.l_whence = SEEK_SET;
            Probe.l_start = From;
            Probe.l_len = 1;
            // F_GETLK places no lock. It sets l_type to F_UNLCK if the range is free and otherwise
            // describes the lock in the way.
            fcntl(Handle, F_GETLK, &Probe);
            // _exit ends the child without running the test program's exit handlers or flushing
            // its inherited output buffers a second time.
            _exit(Probe.l_type == F_UNLCK ? 0 : 1);
        }
        int Status = 0;
        waitpid(Child, &Status, 0);
        return WEXITSTATUS(Status) == 1;
    };
    EXPECT_TRUE(LockedInChild(3));
    // Lock(2, 4) covers bytes 2 to 5, so 3 lies inside and 6 is the first byte behind it.
    EXPECT_FALSE(LockedInChild(6));
    ASSERT_TRUE(File.UnLock(2, 4));
    EXPECT_FALSE(LockedInChild(3));
}

TEST(FileModeNamesTest, DisplayNames)
{
    // The whole array is compared, so a name that is added, removed or moved fails here.
    EXPECT_EQ(QStringList(std::begin(FileModeNames), std::end(FileModeNames)),
              (QStringList{"Read Only", "Rewrite", "Append", "Read And Write"}));
}

} // namespace
