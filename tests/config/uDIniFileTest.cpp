// The INI engine: loading rules, the exact file layout, typed values and the
// save that leaves an unchanged file alone.

#include "config/uDIniFile.h"

#include "support/TestSupport.h"

#include <QDate>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cmath>
#include <memory>

namespace {
// Expected file bytes are written as this UTF-8 byte order mark plus text. A file loaded without
// the mark gains it on the first save that really writes, and a file that is left alone keeps its
// bytes without it.
const QByteArray Bom("\xEF\xBB\xBF");

// An engine over a file of a fresh folder.
class IniFile : public testing::Test {
protected:
    QString Name() const { return Folder.File(QStringLiteral("Test.ini")); }
    void WriteFile(const QByteArray& Content) const { Folder.Write(QStringLiteral("Test.ini"), Content); }
    QByteArray FileBytes() const { return Folder.Read(QStringLiteral("Test.ini")); }
    bool FileExists() const { return QFileInfo::exists(Name()); }
    // The engine is built on the first call, so a test can put the file in place beforehand. After
    // Close() the next call builds another engine, which takes its values from the disk; that pair
    // of calls is how a test checks what was really stored.
    TDIniFile& Ini()
    {
        if (!FIni)
            FIni = std::make_unique<TDIniFile>(Name());
        return *FIni;
    }
    // Frees the engine, which saves it when changed.
    void Close() { FIni.reset(); }

    TTestFolder Folder;
    // Initialised from Folder, so it must stay declared after it.
    TTempFolderGuard Temp{Folder.Path()};

private:
    // Declared last so that it is destroyed first: the engine may still save while it goes away,
    // and that save needs both the test folder and the redirected temporary folder.
    std::unique_ptr<TDIniFile> FIni;
};

// Sets the file's modification time far into the past, so that any later
// write shows whatever the file system's time resolution.
void AgeFile(const QString& FileName)
{
    const utimbuf Old{946684800, 946684800};
    // A failed ASSERT returns from this helper only, which is why the helper must return void; the
    // calling test goes on.
    ASSERT_EQ(utime(QFile::encodeName(FileName).constData(), &Old), 0);
}

// Gives -1 when the file cannot be examined, which can never equal the time set by AgeFile.
int64_t ModifiedSeconds(const QString& FileName)
{
    struct stat Info;
    return stat(QFile::encodeName(FileName).constData(), &Info) == 0 ? int64_t(Info.st_mtime) : -1;
}

// Dates are day counts from 30 December 1899, with the time of day as the fraction: 1 January 1900
// is 2 and 1 May 2011 is 40664.
double DateValue(int Year, int Month, int Day) { return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day))); }
} // namespace

TEST_F(IniFile, LoadsAndSavesTheExampleFileByteForByte)
{
    // The line a=1 stands before the first header, so it belongs to no section and is gone after
    // the save. The bare x is a key with an empty value and comes back as "x=".
    WriteFile("a=1\r\n[S]\r\nk=v=w\r\nx\r\n\r\n[S]\r\nk=2\r\n");
    EXPECT_EQ(Ini().SectionCount(), 2);
    EXPECT_EQ(Ini().GetSectionName(0), QStringLiteral("S"));
    EXPECT_EQ(Ini().GetSectionName(1), QStringLiteral("S"));
    // Only the first equals sign splits a line, so the value keeps its own one.
    EXPECT_EQ(Ini().ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("v=w"));
    EXPECT_TRUE(Ini().ValueExists(QStringLiteral("S"), QStringLiteral("x")));
    EXPECT_EQ(Ini().ReadString(QStringLiteral("S"), QStringLiteral("x"), QStringLiteral("d")), QString());
    EXPECT_FALSE(Ini().ValueExists(QStringLiteral("S"), QStringLiteral("a")));
    // Access by index reaches the second S, which a lookup by name does not, as it stops at the
    // first.
    EXPECT_EQ(Ini().GetKeyValue(1, 0), QStringLiteral("2"));

    Ini().WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v=w")); // marks it changed
    Close();
    EXPECT_EQ(FileBytes(), Bom + "\r\n[S]\r\nk=v=w\r\nx=\r\n\r\n[S]\r\nk=2\r\n");
}

TEST_F(IniFile, EveryLineEndLoadsAlike)
{
    // The last text mixes the styles. Its "\n\r" may count as one line end or as two: blank lines
    // are not kept, so the saved text is the same.
    const char* const Texts[] = {"[A]\rk=1\r\r[B]\rm=2", "[A]\nk=1\n\n[B]\nm=2\n", "[A]\r\nk=1\r\n\r\n[B]\r\nm=2\r\n",
                                 "[A]\r\nk=1\n\r[B]\rm=2\r\n"};
    for (const char* Text : Texts) {
        // The braces matter: with QString() in their place this line would declare a function, not
        // an object.
        TDIniFile Model(QString{});
        Model.LoadFromText(QString::fromLatin1(Text));
        EXPECT_EQ(Model.SaveToText(), QStringLiteral("\r\n[A]\r\nk=1\r\n\r\n[B]\r\nm=2\r\n")) << Text;
    }
}

TEST_F(IniFile, SectionHeadersLoseOnlyTheirBrackets)
{
    // An opening bracket at the start makes a header, and one closing bracket is cut only from the
    // very end. So "[Main" still names Main, "[Main] x" keeps its inner bracket, and "[[x]]" loses
    // one pair and gives "[x]".
    const struct {
        const char* Line;
        const char* Name;
    } Cases[] = {{"[Main]", "Main"}, {"[Main", "Main"}, {"[Main] x", "Main] x"}, {"[]", ""}, {"[[x]]", "[x]"}};
    for (const auto& Case : Cases) {
        TDIniFile Model(QString{});
        Model.LoadFromText(QString::fromLatin1(Case.Line));
        ASSERT_EQ(Model.SectionCount(), 1) << Case.Line;
        EXPECT_EQ(Model.GetSectionName(0), QString::fromLatin1(Case.Name)) << Case.Line;
    }
}

TEST_F(IniFile, NamesAreExactAndCaseSensitive)
{
    TDIniFile Model(QString{});
    Model.LoadFromText(u"[S]\nk=1\nValue = 3\n");
    EXPECT_EQ(Model.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(Model.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    // The key of the line "Value = 3" runs up to the equals sign and so ends in a space. Asking
    // for "Value" without it finds nothing and gives the default 7.
    EXPECT_EQ(Model.ReadNum(QStringLiteral("S"), QStringLiteral("Value"), int32_t(7)), 7);
    EXPECT_EQ(Model.ReadString(QStringLiteral("S"), QStringLiteral("Value "), QString()), QStringLiteral(" 3"));
    // The stored text is " 3"; the integer reader skips the leading space that ReadString hands
    // over.
    EXPECT_EQ(Model.ReadNum(QStringLiteral("S"), QStringLiteral("Value "), int32_t(7)), 3);
}

TEST_F(IniFile, RepeatedNamesStayAndLookupsFindTheFirst)
{
    WriteFile("[S]\r\nk=1\r\nk=2\r\n[T]\r\n[S]\r\nk=3\r\n");
    // Changes the first k of the first S and leaves the other two k lines alone. The write to the
    // unknown section New then appends that section at the end.
    Ini().WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("one"));
    Ini().WriteString(QStringLiteral("New"), QStringLiteral("n"), QStringLiteral("x"));
    QStringList Lines;
    Ini().ReadSection(QStringLiteral("S"), Lines);
    // The k=3 of the second S is not listed: sections of the same name are not merged.
    EXPECT_EQ(Lines, QStringList({QStringLiteral("k=one"), QStringLiteral("k=2")}));
    Close();
    EXPECT_EQ(FileBytes(), Bom + "\r\n[S]\r\nk=one\r\nk=2\r\n\r\n[T]\r\n\r\n[S]\r\nk=3\r\n\r\n[New]\r\nn=x\r\n");
}

TEST_F(IniFile, RemovingTheFirstOfARepeatedNameFindsTheNext)
{
    TDIniFile Model(QString{});
    Model.LoadFromText(u"[S]\nk=1\nj=2\nk=3\n[T]\nt=1\n[S]\nk=4\n");
    Model.DeleteValue(QStringLiteral("S"), QStringLiteral("k"));
    EXPECT_EQ(Model.ReadString(QStringLiteral("S"), QStringLiteral("k"), QString()), QStringLiteral("3"));
    // Traced by index: k, j, k becomes j, k after the first deletion, so j moves from 1 to 0. The
    // second deletion leaves j alone, and the k added below lands at 1. Any index held across a
    // deletion is out of date.
    EXPECT_EQ(Model.GetValueIndex(0, QStringLiteral("j")), 0);
    Model.DeleteValue(QStringLiteral("S"), QStringLiteral("k"));
    EXPECT_FALSE(Model.ValueExists(QStringLiteral("S"), QStringLiteral("k")));
    Model.AddValue(0, QStringLiteral("k"));
    EXPECT_EQ(Model.GetValueIndex(0, QStringLiteral("k")), 1);

    // Removes only the first S. T moves up to index 0, and the later S, now at index 1, answers
    // lookups by that name with its 4.
    Model.DeleteSection(QStringLiteral("S"));
    EXPECT_EQ(Model.GetSectionIndex(QStringLiteral("T")), 0);
    EXPECT_EQ(Model.GetSectionIndex(QStringLiteral("S")), 1);
    EXPECT_EQ(Model.ReadString(QStringLiteral("S"), QStringLiteral("k"), QString()), QStringLiteral("4"));
    // Emptying drops the keys but keeps the header, so the section still has to be deleted to
    // disappear.
    Model.EmptySection(QStringLiteral("S"));
    EXPECT_FALSE(Model.ValueExists(QStringLiteral("S"), QStringLiteral("k")));
    Model.DeleteSection(QStringLiteral("S"));
    EXPECT_FALSE(Model.SectionExists(QStringLiteral("S")));
    EXPECT_EQ(Model.SaveToText(), QStringLiteral("\r\n[T]\r\nt=1\r\n"));
}

TEST_F(IniFile, ModelOperationsKeepTheOrder)
{
    TDIniFile Model(QString{});
    Model.LoadFromText(u"[A]\na=1\nb=2\nc=3\n[B]\nx=1\n[C]\ny=2\n");
    Model.DeleteValue(QStringLiteral("A"), QStringLiteral("b"));
    Model.DeleteSection(QStringLiteral("B"));
    Model.EmptySection(QStringLiteral("C"));
    // AddValue takes a section index, not a name, and the new key starts with an empty value,
    // saved as "z=".
    Model.AddValue(Model.GetSectionIndex(QStringLiteral("C")), QStringLiteral("z"));
    // Deleting a section or key that does not exist changes nothing.
    Model.DeleteSection(QStringLiteral("Missing"));
    Model.DeleteValue(QStringLiteral("A"), QStringLiteral("missing"));
    EXPECT_EQ(Model.SaveToText(), QStringLiteral("\r\n[A]\r\na=1\r\nc=3\r\n\r\n[C]\r\nz=\r\n"));
    EXPECT_EQ(Model.GetSection(QStringLiteral("B")), nullptr);
    // A section index of -1 is accepted and gives "not found" or an empty name.
    EXPECT_EQ(Model.GetValueIndex(-1, QStringLiteral("a")), -1);
    EXPECT_EQ(Model.GetSectionName(-1), QString());
    // The old entry shows that ReadSection clears the list even when the section is missing, so a
    // caller never keeps lines from an earlier read.
    QStringList Lines{QStringLiteral("old")};
    Model.ReadSection(QStringLiteral("Missing"), Lines);
    EXPECT_TRUE(Lines.isEmpty());
}

TEST_F(IniFile, AnEmptyModelIsOneLineEnd)
{
    TDIniFile Model(QString{});
    // The saved text starts with a line end even without sections. The first section follows it
    // directly, with no second blank line.
    EXPECT_EQ(Model.SaveToText(), QStringLiteral("\r\n"));
    Model.AddSection(QStringLiteral("Empty"));
    EXPECT_EQ(Model.SaveToText(), QStringLiteral("\r\n[Empty]\r\n"));
}

TEST_F(IniFile, IntegersAreReadLeniently)
{
    // Commas are dropped, leading blanks skipped and signs combined, so "+-+7" is -7. Reading
    // stops at the first other character: "12 34" gives 12, and "- 3" gives 0 because the blank
    // follows the sign. Values out of range stop at the limit: 4294967297 gives INT32_MAX, where
    // wrapping to 32 bits would give 1.
    const struct {
        const char* Stored;
        int32_t Value;
    } Cases[] = {{"1,024", 1024},  {"1,234,567", 1234567}, {"--5", 5},        {" \t12px", 12}, {"abc", 0},
                 {"+-+7", -7},     {"-2147483648", INT32_MIN}, {"4294967297", INT32_MAX}, {"-4294967297", INT32_MIN},
                 {"12 34", 12},    {"- 3", 0}};
    for (const auto& Case : Cases) {
        TDIniFile Model(QString{});
        Model.LoadFromText(QStringLiteral("[S]\nk=") + QString::fromLatin1(Case.Stored));
        // The default 99 is absent from the table, so "abc" giving 0 shows that unreadable text
        // counts as zero and does not fall back to the default.
        EXPECT_EQ(Model.ReadNum(QStringLiteral("S"), QStringLiteral("k"), int32_t(99)), Case.Value) << Case.Stored;
    }
    TDIniFile Model(QString{});
    Model.LoadFromText(u"[S]\nempty=\nbig=9223372036854775807\n");
    // Empty text is treated like a missing key and gives the default, unlike text without digits.
    EXPECT_EQ(Model.ReadNum(QStringLiteral("S"), QStringLiteral("empty"), int32_t(99)), 99);
    EXPECT_EQ(Model.ReadNum(QStringLiteral("S"), QStringLiteral("missing"), int64_t(99)), 99);
    EXPECT_EQ(Model.ReadNum(QStringLiteral("S"), QStringLiteral("big"), int64_t(0)), INT64_MAX);
}

TEST_F(IniFile, IntegersAndBooleansAreWrittenPlain)
{
    Ini().WriteNum(QStringLiteral("S"), QStringLiteral("i"), int32_t(-1234567));
    Ini().WriteNum(QStringLiteral("S"), QStringLiteral("min"), INT64_MIN);
    Ini().WriteNum(QStringLiteral("S"), QStringLiteral("max"), INT64_MAX);
    Ini().WriteBool(QStringLiteral("S"), QStringLiteral("t"), true);
    Ini().WriteBool(QStringLiteral("S"), QStringLiteral("f"), false);
    Close();
    EXPECT_EQ(FileBytes(), Bom + "\r\n[S]\r\ni=-1234567\r\nmin=-9223372036854775808\r\nmax=9223372036854775807\r\n"
                                 "t=1\r\nf=0\r\n");
    // Close() dropped the engine, so both limits are parsed from the file here.
    EXPECT_EQ(Ini().ReadNum(QStringLiteral("S"), QStringLiteral("min"), int64_t(0)), INT64_MIN);
    EXPECT_EQ(Ini().ReadNum(QStringLiteral("S"), QStringLiteral("max"), int64_t(0)), INT64_MAX);
}

TEST_F(IniFile, BooleansReadAsIntegers)
{
    TDIniFile Model(QString{});
    Model.LoadFromText(u"[S]\none=1\nminus=-1\ntrue=true\nzero=0\nempty=\n");
    EXPECT_TRUE(Model.ReadBool(QStringLiteral("S"), QStringLiteral("one"), false));
    EXPECT_TRUE(Model.ReadBool(QStringLiteral("S"), QStringLiteral("minus"), false));
    // The word "true" has no digits, so it reads as the integer 0 and gives false, even against a
    // default of true. Any nonzero number, such as -1, is true.
    EXPECT_FALSE(Model.ReadBool(QStringLiteral("S"), QStringLiteral("true"), true));
    EXPECT_FALSE(Model.ReadBool(QStringLiteral("S"), QStringLiteral("zero"), true));
    EXPECT_TRUE(Model.ReadBool(QStringLiteral("S"), QStringLiteral("empty"), true));
    EXPECT_TRUE(Model.ReadBool(QStringLiteral("S"), QStringLiteral("missing"), true));
}

TEST_F(IniFile, RealsRoundTripAndBadTextGivesTheDefault)
{
    const long double Values[] = {1234.5L, 0.1L, 1000, -0.0625L, 3.25e-5L};
    for (const long double Value : Values) {
        Ini().WriteNum(QStringLiteral("R"), QStringLiteral("v"), Value);
        // Both sides are narrowed to double, so digits beyond double precision do not count.
        EXPECT_EQ(double(Ini().ReadNum(QStringLiteral("R"), QStringLiteral("v"), 0.0L)), double(Value)) << double(Value);
    }
    Ini().WriteNum(QStringLiteral("R"), QStringLiteral("v"), 1234.5L);
    EXPECT_EQ(Ini().ReadString(QStringLiteral("R"), QStringLiteral("v"), QString()), QStringLiteral("1234.5"));
    Ini().WriteNum(QStringLiteral("R"), QStringLiteral("v"), 1000.0L);
    EXPECT_EQ(Ini().ReadString(QStringLiteral("R"), QStringLiteral("v"), QString()), QStringLiteral("1000"));
    // A double setting is stored as its own shortest text, not its widened binary error.
    double Setting = 0.7;
    // The last argument gives the direction: true stores Setting, false loads into it. Setting is
    // cleared in between, so the 0.7 checked afterwards can only come from the stored text.
    Ini().RWNum(QStringLiteral("R"), QStringLiteral("v"), Setting, true);
    EXPECT_EQ(Ini().ReadString(QStringLiteral("R"), QStringLiteral("v"), QString()), QStringLiteral("0.7"));
    Setting = 0;
    Ini().RWNum(QStringLiteral("R"), QStringLiteral("v"), Setting, false);
    EXPECT_EQ(Setting, 0.7);

    Ini().WriteString(QStringLiteral("R"), QStringLiteral("grouped"), QStringLiteral("1,234.5"));
    Ini().WriteString(QStringLiteral("R"), QStringLiteral("empty"), QString());
    Ini().WriteString(QStringLiteral("R"), QStringLiteral("bad"), QStringLiteral("abc"));
    EXPECT_EQ(Ini().ReadNum(QStringLiteral("R"), QStringLiteral("grouped"), 0.0L), 1234.5L);
    EXPECT_EQ(Ini().ReadNum(QStringLiteral("R"), QStringLiteral("empty"), 7.5L), 7.5L);
    EXPECT_EQ(Ini().ReadNum(QStringLiteral("R"), QStringLiteral("missing"), 7.5L), 7.5L);
    // A hand-edited number that does not read gives the default and says where.
    TMessageAnswers Answers;
    EXPECT_EQ(Ini().ReadNum(QStringLiteral("R"), QStringLiteral("bad"), 7.5L), 7.5L);
    // An ASSERT, because the lines below index the first message. The parameters are the bad text,
    // the key, the section and the default used, in that order.
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Answers.Shown()[0].Level, mlWarning);
    EXPECT_EQ(Answers.Shown()[0].Params, QStringList({"abc", "bad", "R", "7.5"}));
}

TEST_F(IniFile, DatesAndTimesUseTheMachineForms)
{
    const double Date = DateValue(2011, 5, 1);
    // 12:34:56.789 is 45296.789 seconds, divided by the 86400 of a day.
    const double Time = (12 * 3600 + 34 * 60 + 56.789) / 86400;
    Ini().WriteDate(QStringLiteral("D"), QStringLiteral("date"), Date);
    // A zero date is stored as empty text, and empty text reads as the caller's default; that is
    // why "nodate" gives 5 below and not 0.
    Ini().WriteDate(QStringLiteral("D"), QStringLiteral("nodate"), 0);
    Ini().WriteTime(QStringLiteral("D"), QStringLiteral("noon"), 0.5);
    Ini().WriteTime(QStringLiteral("D"), QStringLiteral("time"), (8 * 3600 + 30 * 60 + 5.25) / 86400);
    Ini().WriteDateTime(QStringLiteral("D"), QStringLiteral("both"), Date + Time);
    Ini().WriteDateTime(QStringLiteral("D"), QStringLiteral("never"), 0);
    QStringList Lines;
    Ini().ReadSection(QStringLiteral("D"), Lines);
    EXPECT_EQ(Lines, QStringList({QStringLiteral("date=2011-05-01"), QStringLiteral("nodate="),
                                  QStringLiteral("noon=12:00:00"), QStringLiteral("time=08:30:05.25"),
                                  QStringLiteral("both=2011-05-01 12:34:56.789"), QStringLiteral("never=")}));

    EXPECT_EQ(Ini().ReadDate(QStringLiteral("D"), QStringLiteral("date"), 5), Date);
    EXPECT_EQ(Ini().ReadDate(QStringLiteral("D"), QStringLiteral("nodate"), 5), 5);
    EXPECT_EQ(Ini().ReadTime(QStringLiteral("D"), QStringLiteral("noon"), 5), 0.5);
    // Adding a day count near 40664 to a fraction rounds, so equality is not asked for. The
    // tolerance of 1e-9 days is about 0.09 milliseconds, finer than the stored milliseconds.
    EXPECT_NEAR(Ini().ReadDateTime(QStringLiteral("D"), QStringLiteral("both"), 5), Date + Time, 1e-9);
}

TEST_F(IniFile, DateTimeReadsAMissingKeyAsNever)
{
    TDIniFile Model(QString{});
    Model.LoadFromText(u"[D]\nempty=\ntilde=~\n");
    // ReadDateTime differs from its two siblings: a missing key gives 0 whatever the default, just
    // as "~" does, and only an empty value gives the default. ReadDate returns the default for a
    // missing key.
    EXPECT_EQ(Model.ReadDateTime(QStringLiteral("D"), QStringLiteral("missing"), 5), 0);
    EXPECT_EQ(Model.ReadDateTime(QStringLiteral("D"), QStringLiteral("tilde"), 5), 0);
    EXPECT_EQ(Model.ReadDateTime(QStringLiteral("D"), QStringLiteral("empty"), 5), 5);
    EXPECT_EQ(Model.ReadDate(QStringLiteral("D"), QStringLiteral("missing"), 5), 5);
    EXPECT_EQ(Model.ReadTime(QStringLiteral("D"), QStringLiteral("empty"), 0.25), 0.25);
}

TEST_F(IniFile, ReadsDoNotCreateAMissingFileAndTheFirstSaveDoes)
{
    EXPECT_EQ(Ini().ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    // A read counts as loaded even when there was no file, yet it does not mark the engine as
    // changed, so Close() writes nothing.
    EXPECT_TRUE(Ini().InMemory());
    Close();
    EXPECT_FALSE(FileExists());

    // RWData(true) saves at once, without waiting for the engine to be freed, and creates the file
    // although the model is empty.
    Ini().RWData(true);
    EXPECT_EQ(FileBytes(), Bom + "\r\n");
}

TEST_F(IniFile, AnUnchangedSaveLeavesTheFileAlone)
{
    Ini().WriteNum(QStringLiteral("S"), QStringLiteral("k"), int32_t(1));
    Ini().RWData(true);
    EXPECT_TRUE(Ini().FileSaved());
    // Ageing the file after the first save makes any rewrite visible, even one with identical
    // bytes.
    AgeFile(Name());
    Ini().RWData(true);
    Ini().RWData(true);
    EXPECT_EQ(ModifiedSeconds(Name()), 946684800);

    Ini().WriteNum(QStringLiteral("S"), QStringLiteral("k"), int32_t(1)); // same value: same content
    Close();
    EXPECT_EQ(ModifiedSeconds(Name()), 946684800);
}

TEST_F(IniFile, ChangesWithoutAWriteDoNotReachTheFile)
{
    WriteFile("[S]\r\nk=1\r\nm=2\r\n");
    // Deleting a key or adding a section alters only the model in memory: FileSaved() stays true
    // and Close() skips the save. Only the Write calls seen in the other tests make it due.
    Ini().DeleteValue(QStringLiteral("S"), QStringLiteral("k"));
    Ini().AddSection(QStringLiteral("T"));
    EXPECT_TRUE(Ini().FileSaved());
    Close();
    EXPECT_EQ(FileBytes(), QByteArray("[S]\r\nk=1\r\nm=2\r\n"));
}

TEST_F(IniFile, TheFirstWriteLoadsTheFileAndIsSaved)
{
    WriteFile(Bom + "[Old]\r\nkeep=1\r\n");
    // The write is the first call on this engine, so it has to load the file before adding the
    // key; otherwise the save would replace the file and lose the section Old.
    Ini().WriteString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_FALSE(Ini().FileSaved());
    Close();
    EXPECT_EQ(FileBytes(), Bom + "\r\n[Old]\r\nkeep=1\r\n\r\n[New]\r\nk=v\r\n");
}

TEST_F(IniFile, ANewFileNameReadsAgain)
{
    WriteFile("[S]\r\nk=1\r\n");
    Folder.Write(QStringLiteral("Other.ini"), "[S]\r\nk=2\r\n");
    EXPECT_EQ(Ini().ReadNum(QStringLiteral("S"), QStringLiteral("k"), int32_t(0)), 1);
    // Changing the name drops what was loaded, and the next read loads the other file.
    Ini().SetFileName(Folder.File(QStringLiteral("Other.ini")));
    EXPECT_FALSE(Ini().InMemory());
    EXPECT_EQ(Ini().ReadNum(QStringLiteral("S"), QStringLiteral("k"), int32_t(0)), 2);
}

TEST_F(IniFile, TextsAreKeptAsTheyAre)
{
    TDIniFile Model(QString{});
    // Blanks around key and value, quotes and semicolons are plain text here. Even a line starting
    // with a semicolon is an ordinary key, named ";x".
    Model.LoadFromText(u"[Ř]\r\n  key  =  \"quoted\" ; not a comment  \r\n;x=1\r\n");
    EXPECT_EQ(Model.ReadString(QStringLiteral("Ř"), QStringLiteral("  key  "), QString()),
              QStringLiteral("  \"quoted\" ; not a comment  "));
    EXPECT_EQ(Model.ReadString(QStringLiteral("Ř"), QStringLiteral(";x"), QString()), QStringLiteral("1"));
}
