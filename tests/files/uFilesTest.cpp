/*
 * Checks the file helpers against real files in the folder the fixture supplies: path and variable
 * expansion, folder listing, reading and writing whole files, copying, moving and deleting, and
 * the filter texts of file dialogs. The tests put files in place through Folder, call a helper,
 * then compare its result with what is on disk. Where a failure should be reported, Answers holds
 * the messages shown, so a test can count them or demand that there were none. The process
 * environment and EnvironmentVariables are shared by the whole program, so a test that adds to
 * them takes its additions out again.
 */
#include "FileTestFixture.h"

#include "files/uFile.h"
#include "values/uDateTime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>

#include <memory>

namespace {
using namespace Qt::StringLiterals;

class FilesTest : public FileTestFixture {
protected:
    // ReadDir may leave the list longer than the number of names it found, so the result is cut to
    // Count. Names behind Count are spare slots and must not reach a comparison.
    QStringList List(const QString& Path, bool Sorted, bool SubFolders, bool ListFolders, bool ListFiles,
                     const QStringList& Extensions = {})
    {
        TFileNames Names;
        int32_t Count = 0;
        ReadDir(Names, Count, Path, Sorted, SubFolders, ListFolders, ListFiles, Extensions);
        EXPECT_GE(Names.size(), Count);
        return Names.mid(0, Count);
    }
    // The tree covers the cases the listings differ in: an upper-case extension, a hidden file,
    // files one and two levels down, and tmp, a folder with nothing in it.
    void MakeTree()
    {
        for (const char* Name : {"b.csv", "C.CSV", "a.txt", ".hidden.csv", "sub/x.csv", "sub/deep/y.txt", "Dir/z.txt"}) {
            // The parent folder is made first, as sub/deep and the like do not exist yet.
            QDir().mkpath(QFileInfo(Folder.File(QString::fromLatin1(Name))).path());
            Folder.Write(QString::fromLatin1(Name), "x");
        }
        QDir().mkpath(Folder.File(QStringLiteral("tmp")));
    }
    // Relative names in the tests, such as "sub" or "p/q/r", are found only because WorkFolder is
    // the test folder here.
    TFolderAt Work{WorkFolder, Folder.Path()};
};

TEST_F(FilesTest, ExpandPathAndEnvVars)
{
    // These go into the process environment without a call of ReadEnvironmentVariables, so the
    // expansion has to see variables set while the program runs.
    qputenv("TARVIN_TEST_A", "/alpha");
    qputenv("TARVIN_TEST_EMPTY", "");
    EXPECT_EQ(ExpandPath(QString()), WorkFolder);
    EXPECT_EQ(ExpandPath(QStringLiteral("x.txt")), WorkFolder + QStringLiteral("x.txt"));
    EXPECT_EQ(ExpandPath(QStringLiteral("/etc/x")), QStringLiteral("/etc/x"));
    EXPECT_EQ(ExpandPath(QStringLiteral("%TARVIN_TEST_A%/x.txt")), QStringLiteral("/alpha/x.txt"));
    struct TCase {
        const char* Text;
        const char* Expected;
    };
    // Percent signs are paired from left to right. An unknown or an empty variable keeps its text
    // with both signs, and the search goes on behind it: "%TARVIN_TEST_EMPTY%%TARVIN_TEST_A%"
    // keeps the first name and still expands the second. A sign without a partner stays as it is.
    const TCase Cases[] = {
        {"%TARVIN_TEST_A%", "/alpha"},
        {"a%TARVIN_TEST_UNKNOWN%b%TARVIN_TEST_A%c", "a%TARVIN_TEST_UNKNOWN%b/alphac"},
        {"%TARVIN_TEST_EMPTY%%TARVIN_TEST_A%", "%TARVIN_TEST_EMPTY%/alpha"},
        {"100% sure", "100% sure"},
        {"%%TARVIN_TEST_A%", "%%TARVIN_TEST_A%"} /* the empty name took the second "%" */,
        {"%TARVIN_TEST_A%%TARVIN_TEST_A%", "/alpha/alpha"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ExpandEnvVars(QString::fromLatin1(Case.Text)), QString::fromLatin1(Case.Expected)) << Case.Text;
    qunsetenv("TARVIN_TEST_A");
    qunsetenv("TARVIN_TEST_EMPTY");
}

TEST_F(FilesTest, ShortenPathAndExtensions)
{
    // The entry goes to the front, so that erasing the first element below takes out exactly this
    // one. Nothing in between may change the list.
    EnvironmentVariables.insert(EnvironmentVariables.begin(), {QStringLiteral("TARVIN_TEST_ROOT"), QStringLiteral("/srv/root")});
    // A path inside WorkFolder loses that prefix altogether; one under a variable's value gets the
    // variable's name in its place.
    EXPECT_EQ(ShortenPath(WorkFolder + QStringLiteral("Data/a.txt")), QStringLiteral("Data/a.txt"));
    EXPECT_EQ(ShortenPath(QStringLiteral("/srv/root/a.txt")), QStringLiteral("%TARVIN_TEST_ROOT%/a.txt"));
    EnvironmentVariables.erase(EnvironmentVariables.begin());
    struct TCase {
        const char* Name;
        const char* WithoutExt;
        const char* Added;
    };
    // Only the last suffix of the file name counts: a dot in a folder name is no extension, nor is
    // the dot a name begins with. AddAfterName puts its text in front of that suffix, so
    // "c.tar.gz" is split into "c.tar" and ".gz" and becomes "c.tar_1.gz".
    const TCase Cases[] = {
        {"/a/b.txt", "/a/b", "/a/b_1.txt"},
        {"/a.d/b", "/a.d/b", "/a.d/b_1"},
        {"c.tar.gz", "c.tar", "c.tar_1.gz"},
        {"/a/.profile", "/a/.profile", "/a/.profile_1"},
    };
    for (const TCase& Case : Cases) {
        EXPECT_EQ(DelFileExt(QString::fromLatin1(Case.Name)), QString::fromLatin1(Case.WithoutExt));
        EXPECT_EQ(AddAfterName(QString::fromLatin1(Case.Name), QStringLiteral("_1")), QString::fromLatin1(Case.Added));
    }
}

TEST_F(FilesTest, ReadDirUnsortedFiltersAndSubFolders)
{
    MakeTree();
    // An unsorted listing promises no order, so both sides are compared in plain character order.
    // Capitals come first there, which is why "C.CSV" stands before "a.txt" in the expected lists.
    const auto Sorted = [](QStringList Names) {
        Names.sort();
        return Names;
    };
    // The hidden file is missing from the expected names, and without SubFolders nothing below the
    // folder appears.
    EXPECT_EQ(Sorted(List(Folder.Path(), false, false, false, true)), (QStringList{"C.CSV", "a.txt", "b.csv"}));
    // Extensions are given without a dot and match in either case: "CSV" finds b.csv too.
    EXPECT_EQ(Sorted(List(Folder.Path(), false, false, false, true, {"CSV"})), (QStringList{"C.CSV", "b.csv"}));
    // A trailing slash is what tells a folder from a file in the result.
    EXPECT_EQ(Sorted(List(Folder.Path(), false, false, true, false)), (QStringList{"Dir/", "sub/", "tmp/"}));
    // Leaving folders out of the list does not stop the descent into them, and the filter is
    // applied at each depth. Names are relative to the folder asked for.
    EXPECT_EQ(Sorted(List(Folder.Path(), false, true, false, true, {"txt"})),
              (QStringList{"Dir/z.txt", "a.txt", "sub/deep/y.txt"}));
    // Kept unsorted, because the order of a folder and its content is checked as well.
    const QStringList Everything = List(Folder.Path(), false, true, true, true);
    EXPECT_EQ(Sorted(Everything), (QStringList{"C.CSV", "Dir/", "Dir/z.txt", "a.txt", "b.csv", "sub/", "sub/deep/",
                                               "sub/deep/y.txt", "sub/x.csv", "tmp/"}));
    EXPECT_LT(Everything.indexOf("sub/"), Everything.indexOf("sub/x.csv")) << "a folder comes before its content";
    EXPECT_EQ(List(QStringLiteral("sub"), false, false, false, true), QStringList{"x.csv"}) << "relative to WorkFolder";
}

TEST_F(FilesTest, ReadDirSortedInLocaleOrder)
{
    MakeTree();
    // Locale order puts b.csv before C.CSV, unlike the plain character order used in the unsorted
    // test.
    EXPECT_EQ(List(Folder.Path(), true, false, false, true), (QStringList{"a.txt", "b.csv", "C.CSV"}));
    // The filter applies to files only; the three folders are listed although none matches "csv".
    EXPECT_EQ(List(Folder.Path(), true, false, true, true, {"csv"}), (QStringList{"b.csv", "C.CSV", "Dir/", "sub/", "tmp/"}));
    EXPECT_EQ(List(Folder.Path(), true, true, false, true, {"csv"}), (QStringList{"b.csv", "C.CSV", "sub/x.csv"}));
    // Appends behind what the list holds.
    TFileNames Names{QStringLiteral("first")};
    // Count, not the size of the list, says where the next name goes. With one name held, the two
    // new ones take positions 1 and 2 and Count becomes 3.
    int32_t Count = 1;
    ReadDir(Names, Count, Folder.Path() + QStringLiteral("sub"), true, false, true, true);
    // Folders and files share one order, so "deep/" comes before "x.csv" by name and not because
    // it is a folder.
    EXPECT_EQ(Names.mid(0, Count), (QStringList{"first", "deep/", "x.csv"}));
    EXPECT_EQ(Names.size(), 8) << "grown by the framework's rule";
}

// Folders within folders as deep as a path can name are listed without a
// stack that grows with them.
TEST_F(FilesTest, ReadDirListsAVeryDeepTreeOnASmallStack)
{
    // Two characters a level make 3000 in all, which leaves room for the test folder, "tree/" and
    // "end.txt" within the 4096 bytes Linux allows for a path.
    constexpr int Depth = 1500;
    QString Deepest;
    for (int i = 0; i < Depth; ++i)
        Deepest += QStringLiteral("d/");
    ASSERT_TRUE(QDir().mkpath(Folder.File(QStringLiteral("tree/") + Deepest)));
    Folder.Write(QStringLiteral("tree/") + Deepest + QStringLiteral("end.txt"), "x");
    QStringList Listed;
    std::unique_ptr<QThread> Thread(
        QThread::create([&] { Listed = List(Folder.File(QStringLiteral("tree")), false, true, true, true); }));
    // This has to be set before the start to take effect. 128 KiB shared among 1500 levels is
    // about 87 bytes each, too little for a function that calls itself once per level.
    Thread->setStackSize(128 * 1024);
    Thread->start();
    // Listed is filled by the other thread, so it may be read only after the wait has succeeded.
    ASSERT_TRUE(Thread->wait(60000));
    // One name for each of the 1500 folders and one for end.txt.
    ASSERT_EQ(Listed.size(), Depth + 1);
    EXPECT_EQ(Listed.first(), QStringLiteral("d/"));
    EXPECT_EQ(Listed.last(), Deepest + QStringLiteral("end.txt"));
}

TEST_F(FilesTest, ReadDirOfAMissingFolderReports)
{
    EXPECT_EQ(List(Folder.File(QStringLiteral("none")), false, false, false, true), QStringList());
    // An assertion rather than an expectation, since the next line reads the first element.
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Answers.Shown()[0].Level, mlError);
}

TEST_F(FilesTest, WholeFileTextAndBuffers)
{
    const QString Name = Folder.File(QStringLiteral("t.txt"));
    EXPECT_TRUE(WriteStringToFile(Name, QStringLiteral(u"žluť"), false, fcUTF8));
    // The file begins with the UTF-8 byte order mark, which reading takes off again.
    EXPECT_EQ(Folder.Read(QStringLiteral("t.txt")), QByteArray::fromHex("EFBBBF") + QStringLiteral(u"žluť").toUtf8());
    // Appending must not write a second mark, or it would turn up in the middle of the text read
    // back.
    EXPECT_TRUE(WriteStringToFile(Name, QStringLiteral("+"), true, fcUTF8));
    QString Text;
    EXPECT_TRUE(ReadStringFromFile(Name, Text));
    EXPECT_EQ(Text, QStringLiteral(u"žluť+"));
    EXPECT_TRUE(WriteStringToFile(Name, QStringLiteral("a"), false, fcAnsi));
    EXPECT_EQ(Folder.Read(QStringLiteral("t.txt")), "a");
    // A lone 9A is not valid UTF-8 and there is no mark, so the reader has to fall back to a
    // one-byte character set, in which it is "š".
    Folder.Write(QStringLiteral("old.txt"), QByteArray::fromHex("9A"));
    EXPECT_TRUE(ReadStringFromFile(Folder.File(QStringLiteral("old.txt")), Text));
    EXPECT_EQ(Text, QStringLiteral(u"š"));

    // The length is given because the data holds a zero byte, at which a plain C string would end:
    // 3 bytes of mark, the zero and 6 letters make 10.
    const QByteArray Bytes("\xEF\xBB\xBF\0binary", 10);
    EXPECT_TRUE(WriteBufferToFile(Folder.File(QStringLiteral("b.bin")), Bytes.constData(), Bytes.size()));
    EXPECT_EQ(Folder.Read(QStringLiteral("b.bin")), Bytes);
    QByteArray Read;
    // Starts at a value no read can return, so the check below proves that it was set.
    int64_t Count = -1;
    EXPECT_TRUE(ReadBufferFromFile(Folder.File(QStringLiteral("b.bin")), Read, Count));
    EXPECT_EQ(Count, 7) << "the mark is not part of the data";
    EXPECT_EQ(Read, Bytes.mid(3));
    EXPECT_FALSE(ReadStringFromFile(Folder.File(QStringLiteral("none")), Text));
    // Only the missing file was reported; the calls before it succeeded without a message.
    EXPECT_EQ(Answers.Shown().size(), 1u);
}

TEST_F(FilesTest, WholeFileTextKeepsEveryByte)
{
    struct TCase {
        const char* Content;
        QString Text;
    };
    // Zero bytes and CR LF must come through unchanged. The third case mixes C5A1, which is "š" in
    // UTF-8, with a lone 9A: the fallback may cover only the part that is not UTF-8, or the first
    // letter would come out as two. FFFE marks UTF-16 with the low byte first, so 6101 is U+0161.
    const TCase Cases[] = {
        {"61 00 62 0D0A 63", QStringView(u"a\0b\r\nc", 6).toString()},
        {"EFBBBF 61 00 C5A1", QStringView(u"a\0š", 3).toString()},
        {"C5A1 0D0A 9A 0D0A 61", u"š\r\nš\r\na"_s},
        {"FFFE 5B00 6100 5D00 0D00 0A00 6100 3D00 6101", u"[a]\r\na=š"_s},
        {"FFFE 6100 62", u"a"_s}, // the odd last byte is left out
    };
    for (const TCase& Case : Cases) {
        // The spaces in the case texts are only for reading; fromHex skips them.
        Folder.Write(QStringLiteral("t.txt"), QByteArray::fromHex(Case.Content));
        QString Text;
        EXPECT_TRUE(ReadStringFromFile(Folder.File(QStringLiteral("t.txt")), Text)) << Case.Content;
        EXPECT_EQ(Text, Case.Text) << Case.Content;
    }
    EXPECT_TRUE(Answers.Shown().empty());
}

TEST_F(FilesTest, WholeFileTextOfAnUnsupportedCharsetFails)
{
    // FEFF marks UTF-16 with the high byte first, which the reader refuses, unlike the other byte
    // order.
    Folder.Write(QStringLiteral("be.txt"), QByteArray::fromHex("FEFF 0061"));
    QString Text;
    EXPECT_FALSE(ReadStringFromFile(Folder.File(QStringLiteral("be.txt")), Text));
    EXPECT_EQ(Text, QString());
    EXPECT_EQ(ShownTexts(), QStringList{"Unsupported charset in file %1"});
}

TEST_F(FilesTest, UnsupportedCharsetLeavesTheFileAlone)
{
    Folder.Write(QStringLiteral("keep.txt"), "keep");
    // UTF-16 can be read but not written. The refusal has to come before the file is opened for
    // writing, as opening could already empty it.
    EXPECT_FALSE(WriteStringToFile(Folder.File(QStringLiteral("keep.txt")), QStringLiteral("x"), false, fcUTF16LE));
    EXPECT_EQ(Folder.Read(QStringLiteral("keep.txt")), "keep");
    EXPECT_EQ(ShownTexts(), QStringList{"Unsupported charset."});
}

TEST_F(FilesTest, SameContentLeavesTheDateAlone)
{
    const QString Name = Folder.File(QStringLiteral("s.txt"));
    EXPECT_TRUE(WriteStringToFile(Name, QStringLiteral("same"), false, fcUTF8));
    // Three days back, so that any rewrite would show as a clear jump in the date.
    const QDateTime Old = QDateTime::currentDateTime().addDays(-3);
    {
        // The block closes the file before its date is read, so no later close can alter it.
        QFile File(Name);
        ASSERT_TRUE(File.open(QIODevice::ReadWrite));
        ASSERT_TRUE(File.setFileTime(Old, QFileDevice::FileModificationTime));
    }
    const int64_t Before = GetFileModified(Name);
    EXPECT_TRUE(SameFileContent(Name, "same"));
    // One text of the same length and one that is longer, so neither the size nor the common
    // beginning is enough to call them equal.
    EXPECT_FALSE(SameFileContent(Name, "Same"));
    EXPECT_FALSE(SameFileContent(Name, "same!"));
    EXPECT_TRUE(WriteStringToFile(Name, QStringLiteral("same"), false, fcUTF8)) << "written only once";
    EXPECT_EQ(GetFileModified(Name), Before);
    // Local time as days since 1899-12-30: the milliseconds are divided by those of a day, 25569
    // days lead up to 1970-01-01, and the UTC offset is added as a fraction, 3600 seconds being
    // 1/24. The tolerance of 1e-6 days is about 0.09 seconds.
    EXPECT_NEAR(FileTimeToLocal(Before), Old.toMSecsSinceEpoch() / 86400000.0 + 25569 + Old.offsetFromUtc() / 86400.0, 1e-6);
    EXPECT_TRUE(WriteStringToFile(Name, QStringLiteral("other"), false, fcUTF8));
    EXPECT_GT(GetFileModified(Name), Before);
    Folder.Write(QStringLiteral("big"), QByteArray(300000, 'b'));
    EXPECT_TRUE(SameFileContent(Folder.File(QStringLiteral("big")), QByteArray(300000, 'b')));
    // Only the last of 300000 bytes differs, so the comparison must run to the very end.
    EXPECT_FALSE(SameFileContent(Folder.File(QStringLiteral("big")), QByteArray(299999, 'b') + 'c'));
    // A missing file is not the same as empty content, and asking about one shows no message.
    EXPECT_FALSE(SameFileContent(Folder.File(QStringLiteral("none")), QByteArray()));
    EXPECT_TRUE(Answers.Shown().empty());
}

TEST_F(FilesTest, CopyMoveDeleteAndFolders)
{
    const QString A = Folder.File(QStringLiteral("a")), B = Folder.File(QStringLiteral("b"));
    Folder.Write(QStringLiteral("a"), "A");
    Folder.Write(QStringLiteral("b"), "B");
    chmod(QFile::encodeName(B).constData(), 0400);
    // With true an existing target is refused and reported; with false it is replaced.
    EXPECT_FALSE(FileCopy(A, B, true));
    EXPECT_EQ(Folder.Read(QStringLiteral("b")), "B");
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_TRUE(Answers.Shown()[0].Text.contains(QStringLiteral("During copying file")));
    EXPECT_TRUE(FileCopy(A, B, false)) << "a read-only target is replaced";
    EXPECT_EQ(Folder.Read(QStringLiteral("b")), "A");
    EXPECT_EQ(QFileInfo(B).permissions() & QFileDevice::WriteOwner, 0) << "and keeps its permissions";
    EXPECT_TRUE(FileMove(A, Folder.File(QStringLiteral("m"))));
    EXPECT_FALSE(QFile::exists(A));
    EXPECT_FALSE(FileMove(A, B));
    EXPECT_TRUE(FileDelete(B));
    EXPECT_FALSE(FileDelete(B));
    // The refused copy, the second move of a file already gone and the second delete gave one
    // message each.
    EXPECT_EQ(Answers.Shown().size(), 3u);

    const QString Deep = Folder.File(QStringLiteral("p/q/r/"));
    EXPECT_FALSE(FolderCreate(QString()));
    EXPECT_TRUE(FolderCreatePath(Deep));
    EXPECT_TRUE(FolderExistsEx(QStringLiteral("p/q/r")));
    // Creating a folder that is already there counts as success.
    EXPECT_TRUE(FolderCreate(Deep));
    EXPECT_FALSE(FileExistsEx(QStringLiteral("p/q/r")));
    EXPECT_TRUE(FileExistsEx(QStringLiteral("m")));
    // The nearest folder that exists is p/q, returned with its slash; cutting the two characters
    // "r/" off Deep gives the same text.
    EXPECT_EQ(ExistingFolderOf(QStringLiteral("p/q/none/deeper/file.txt")), Deep.left(Deep.size() - 2));
    // A file stands where the parent folder would have to be, so the creation must fail.
    Folder.Write(QStringLiteral("m2"), "");
    EXPECT_FALSE(FolderCreate(Folder.File(QStringLiteral("m2/sub"))));
}

TEST_F(FilesTest, RealAndSameFileNames)
{
    Folder.Write(QStringLiteral("real.txt"), "r");
    // The test folder may itself be reached through a link, so the expected name is resolved
    // completely first.
    const QString Real = QFileInfo(Folder.File(QStringLiteral("real.txt"))).canonicalFilePath();
    ASSERT_TRUE(QFile::link(Real, Folder.File(QStringLiteral("link.txt"))));
    EXPECT_EQ(RealFileName(Folder.File(QStringLiteral("link.txt"))), Real);
    EXPECT_EQ(RealFileName(QStringLiteral("/no/such/file")), QStringLiteral("/no/such/file"));
    EXPECT_TRUE(SameFileName(Folder.File(QStringLiteral("link.txt")), Folder.File(QStringLiteral("./real.txt"))));
    EXPECT_FALSE(SameFileName(Folder.File(QStringLiteral("REAL.txt")), Real));
}

TEST_F(FilesTest, GetFileTimesReportsAMissingFile)
{
    // Set to 1 so that the sum of 0 below shows that a failure clears all three.
    int64_t Creation = 1, Access = 1, Write = 1;
    EXPECT_FALSE(GetFileTimes(Folder.File(QStringLiteral("none")), Creation, Access, Write));
    EXPECT_EQ(Creation + Access + Write, 0);
    EXPECT_EQ(GetFileModified(Folder.File(QStringLiteral("none"))), 0);
    EXPECT_EQ(Answers.Shown().size(), 2u);
    EXPECT_TRUE(GetFileTimes(Folder.Path(), Creation, Access, Write)) << "folders too";
    EXPECT_GT(Write, 0);
}

TEST(FilterTest, Texts)
{
    EXPECT_EQ(AllFilesFilter(), QStringLiteral("All Files (*.*)|*.*"));
    // An extension that contains a dot is taken as a whole file name and gets no "*." in front.
    EXPECT_EQ(MakeFilter(QStringLiteral("Text"), {QStringLiteral("txt"), QStringLiteral("a.b")}),
              QStringLiteral("Text (*.txt;a.b)|*.txt;a.b"));
    // Several types get a leading "Any" entry that joins their patterns; a single type gets none.
    // Without the entry for all files the text ends with a bar.
    EXPECT_EQ(MakeFilters({QStringLiteral("csv"), QStringLiteral("txt")}, {QStringLiteral("Tables"), QStringLiteral("Texts")}),
              QStringLiteral("Any (csv, txt)|*.csv;*.txt|Tables (*.csv)|*.csv|Texts (*.txt)|*.txt|"));
    EXPECT_EQ(MakeFilters({QStringLiteral("csv")}, {QStringLiteral("Tables")}, true),
              QStringLiteral("Tables (*.csv)|*.csv|All Files (*.*)|*.*"));
    // The file dialog shows the patterns once and every file for "*.*".
    EXPECT_EQ(DialogNameFilters(MakeFilters({QStringLiteral("csv"), QStringLiteral("txt")},
                                            {QStringLiteral("Tables"), QStringLiteral("Texts")}, true)),
              QStringList({QStringLiteral("Any (*.csv *.txt)"), QStringLiteral("Tables (*.csv)"),
                           QStringLiteral("Texts (*.txt)"), QStringLiteral("All Files (*)")}));
}

TEST(EnvironmentVariablesTest, ReadInOrder)
{
    // The value contains an equals sign itself, so only the first one may separate name and value.
    qputenv("TARVIN_TEST_ENV", "a=b");
    ReadEnvironmentVariables();
    const auto Found = std::find_if(EnvironmentVariables.begin(), EnvironmentVariables.end(),
                                    [](const TStringPair& Pair) { return Pair.Name == "TARVIN_TEST_ENV"; });
    ASSERT_NE(Found, EnvironmentVariables.end());
    EXPECT_EQ(Found->Value, QStringLiteral("a=b"));
    qunsetenv("TARVIN_TEST_ENV");
    // Read again after the variable is removed, so that later tests do not find it in the shared
    // table.
    ReadEnvironmentVariables();
}

} // namespace
