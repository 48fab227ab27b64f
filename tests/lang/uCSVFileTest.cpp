#include "lang/uCSVFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A file of the given bytes in a fresh folder, open for reading.
class TCSVTestFile {
public:
    TCSVTestFile(const QByteArray& Bytes, int32_t ColumnCount) : File(ColumnCount)
    {
        Folder.Write("Test.csv", Bytes);
        EXPECT_TRUE(File.Open(Folder.File("Test.csv")));
    }

    TTestFolder Folder;
    TCSVFile File;
};

// The first record of a file of the given bytes; the reader closes its file
// when it goes, so nothing is reported.
QStringList FileRecord(const QByteArray& Bytes, int32_t ColumnCount)
{
    TMessageAnswers Answers;
    const QStringList Fields = TCSVTestFile(Bytes, ColumnCount).File.ReadLine();
    EXPECT_TRUE(Answers.Shown().empty()) << Answers.Shown()[0].Text.toStdString();
    return Fields;
}

// The first record of a text.
QStringList Record(const char* Text, int32_t ColumnCount)
{
    TCSVFile File(ColumnCount);
    File.OpenText(QString::fromUtf8(Text));
    return File.ReadLine();
}

struct TFieldCase {
    const char* Line;
    int32_t ColumnCount;
    QStringList Fields;
};

TEST(CSVFile, SplitsFieldsAtSeparatorsOutsideQuotes)
{
    const TFieldCase Cases[] = {
        {"a,b;c\td", 0, {"a", "b", "c", "d"}},
        {"\"Save as\";\"Uložit jako\"", 2, {"Save as", "Uložit jako"}},
        {"\"x;y,z\"\tw", 0, {"x;y,z", "w"}},
        {"\"say \"\"hi\"\"\";q", 0, {"say \"hi\"", "q"}},
        {"ab\"c;d\"ef;g", 0, {"abc;def", "g"}},    // a quote inside a field starts quoting too
        {"\"open;to the end", 0, {"open;to the end"}}, // unclosed quotes run to the line's end
        {"a;", 0, {"a", ""}},
        {";b", 2, {"", "b"}},
        {"one", 2, {"one", ""}},
        {"a;b;c", 2, {"a", "b"}},
        {" Answer ; Odpověď", 2, {" Answer ", " Odpověď"}}, // blanks are text
    };
    for (const TFieldCase& Case : Cases)
        EXPECT_EQ(Record(Case.Line, Case.ColumnCount), Case.Fields) << Case.Line;
}

// A text and a file of it give the same records.
TEST(CSVFile, SkipsEmptyLinesAndRemarksAcrossLineEnds)
{
    // A CR alone ends no line: it is dropped.
    const char* const Text = "# remark;x\r\n\r\nOpen;Otevřít\n\n#Close;Zavřít\nSave;Ulo\ržit\r\n\n";
    TCSVTestFile Test(Text, 2);
    TCSVFile InMemory(2);
    InMemory.OpenText(QString::fromUtf8(Text));
    for (TCSVFile* File : {&InMemory, &Test.File}) {
        SCOPED_TRACE(File == &InMemory ? "text" : "file");
        EXPECT_FALSE(File->Eof());
        EXPECT_EQ(File->ReadLine(), QStringList({"Open", "Otevřít"}));
        EXPECT_EQ(File->ReadLine(), QStringList({"Save", "Uložit"}));
        EXPECT_EQ(File->LineIndex(), 2);
        // Only skipped lines are left: the record comes back empty and the end is reached.
        EXPECT_FALSE(File->Eof());
        EXPECT_EQ(File->ReadLine(), QStringList({"", ""}));
        EXPECT_TRUE(File->Eof());
        EXPECT_EQ(File->LineIndex(), 2);
    }
}

TEST(CSVFile, AcceptsRemarksWhenAsked)
{
    TCSVFile File(0);
    File.OpenText(QStringLiteral("#a;b\n"));
    File.AcceptRemark = true;
    EXPECT_EQ(File.ReadLine(), QStringList({"#a", "b"}));
}

TEST(CSVFile, RecognisesTheCharset)
{
    struct TCharsetCase {
        const char* Name;
        QByteArray Bytes;
    };
    const TCharsetCase Cases[] = {
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBFSave;Ulo\xC5\xBEit\n")},
        {"UTF-8 without BOM", QByteArray("Save;Ulo\xC5\xBEit\n")},
        {"windows-1250", QByteArray("Save;Ulo\x9Eit\n")},
        {"UTF-16LE", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"Save;Uložit\n"), 24)},
    };
    for (const TCharsetCase& Case : Cases)
        EXPECT_EQ(FileRecord(Case.Bytes, 2), QStringList({"Save", "Uložit"})) << Case.Name;
}

TEST(CSVFile, NothingOpenReadsNothing)
{
    TCSVFile File(2);
    EXPECT_TRUE(File.Eof());
    EXPECT_TRUE(File.ReadLine().isEmpty());
    EXPECT_TRUE(File.Close());

    TCSVTestFile Test("a;b\n", 2);
    File.OpenText(QStringLiteral("a;b\n"));
    for (TCSVFile* Closed : {&File, &Test.File}) {
        EXPECT_TRUE(Closed->Close());
        EXPECT_TRUE(Closed->Eof());
        EXPECT_TRUE(Closed->ReadLine().isEmpty());
    }
}

TEST(CSVFile, ReportsAMissingFile)
{
    TTestFolder Folder;
    TCSVFile File(2);
    TMessageAnswers Answers("&Ignore");
    EXPECT_FALSE(File.Open(Folder.File("Missing.csv")));
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Answers.Shown()[0].Level, mlError);
    EXPECT_TRUE(Answers.Shown()[0].Params.contains(Folder.File("Missing.csv")));
    EXPECT_TRUE(File.Eof());
}

} // namespace
