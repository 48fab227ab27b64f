#include "lang/uCSVFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

QStringList Record(const QByteArray& Line, int32_t ColumnCount)
{
    TCSVFile File(ColumnCount);
    File.OpenBuffer(Line);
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

TEST(CSVFile, SkipsEmptyLinesAndRemarksAcrossLineEnds)
{
    TCSVFile File(2);
    File.OpenBuffer("# remark;x\r\n\r\nOpen;Otevřít\n\n#Close;Zavřít\rSave;Uložit\r\n\n");
    EXPECT_FALSE(File.Eof());
    EXPECT_EQ(File.ReadLine(), QStringList({"Open", "Otevřít"}));
    EXPECT_EQ(File.ReadLine(), QStringList({"Save", "Uložit"}));
    EXPECT_EQ(File.LineIndex(), 2);
    // Only skipped lines are left: the record comes back empty and the end is reached.
    EXPECT_FALSE(File.Eof());
    EXPECT_EQ(File.ReadLine(), QStringList({"", ""}));
    EXPECT_TRUE(File.Eof());
    EXPECT_EQ(File.LineIndex(), 2);
}

TEST(CSVFile, AcceptsRemarksWhenAsked)
{
    TCSVFile File(0);
    File.AcceptRemark = true;
    File.OpenBuffer("#a;b\n");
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
        EXPECT_EQ(Record(Case.Bytes, 2), QStringList({"Save", "Uložit"})) << Case.Name;
}

TEST(CSVFile, NothingOpenReadsNothing)
{
    TCSVFile File(2);
    EXPECT_TRUE(File.Eof());
    EXPECT_TRUE(File.ReadLine().isEmpty());
    File.OpenBuffer("a;b\n");
    EXPECT_TRUE(File.Close());
    EXPECT_TRUE(File.Eof());
    EXPECT_TRUE(File.ReadLine().isEmpty());
}

TEST(CSVFile, ReadsAFileAndReportsAMissingOne)
{
    TTestFolder Folder;
    Folder.Write("German.csv", "Open\tÖffnen\n");
    TCSVFile File(2);
    ASSERT_TRUE(File.Open(Folder.File("German.csv")));
    EXPECT_EQ(File.ReadLine(), QStringList({"Open", "Öffnen"}));

    TMessageAnswers Answers("&Ignore");
    EXPECT_FALSE(File.Open(Folder.File("Missing.csv")));
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Answers.Shown()[0].Level, mlError);
    EXPECT_TRUE(Answers.Shown()[0].Params.contains(Folder.File("Missing.csv")));
    EXPECT_TRUE(File.Eof());
}

} // namespace
