// Registered settings owners and the read/write family on values.

#include "config/uDIniFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// An owner that records its calls and keeps one setting.
class TOwner {
public:
    // The call log is shared between owners and not owned; it may be null, and must otherwise
    // outlive the owner.
    explicit TOwner(QString Name, std::vector<QString>* Calls = nullptr) : FName(std::move(Name)), FCalls(Calls) {}
    void RWOptions(bool Save)
    {
        if (FCalls)
            FCalls->push_back(FName + (Save ? QStringLiteral(" write") : QStringLiteral(" read")));
        // The same call serves both directions. On a read, Value also acts as the default, so a
        // missing key leaves it as it was.
        MainIniOf->RWNum(QStringLiteral("Owner"), FName, Value, Save);
    }
    // Throws in either direction, so one owner can test errors while registering, saving and
    // unregistering.
    void Failing(bool /*Save*/) { throw EConvertError(QStringLiteral("broken")); }
    // Builds a new object on each call; two of them for the same owner compare equal, so a later
    // call can still find the registered entry.
    TRWOptions Procedure() { return TRWOptions(this, &TOwner::RWOptions); }

    // Must point to the fixture's file before an owner is registered, as RWOptions uses it without
    // a check.
    static inline TDIniFile* MainIniOf = nullptr;
    int32_t Value = 0;

private:
    QString FName;
    std::vector<QString>* FCalls;
};

// Gives each test a fresh folder and INI object, and makes that object the one that TOwner reads
// and writes.
class RegisteredSettings : public testing::Test {
protected:
    RegisteredSettings() : Ini(std::make_unique<TDIniFile>(Folder.File(QStringLiteral("Test.ini"))))
    {
        TOwner::MainIniOf = Ini.get();
    }
    // This body runs before the members are destroyed, so the static pointer is cleared while Ini
    // still exists and never dangles.
    ~RegisteredSettings() override { TOwner::MainIniOf = nullptr; }

    // Loads an INI text in place of the file's content.
    void Load(const QString& Text)
    {
        Ini->FreeData();
        Ini->LoadFromText(Text);
    }
    QString Stored(const QString& Section, const QString& Ident)
    {
        // The marker tells a key that is absent from one stored with an empty value.
        return Ini->ReadString(Section, Ident, QStringLiteral("<missing>"));
    }

    TTestFolder Folder;
    TTempFolderGuard Temp{Folder.Path()};
    std::unique_ptr<TDIniFile> Ini;
};
} // namespace

TEST_F(RegisteredSettings, RegisteringReadsAndUnregisteringWrites)
{
    // Written after Ini was constructed, and registering still finds A=5: construction alone does
    // not fix the content.
    Folder.Write(QStringLiteral("Test.ini"), "[Owner]\r\nA=5\r\n");
    std::vector<QString> Calls;
    TOwner A(QStringLiteral("A"), &Calls), B(QStringLiteral("B"), &Calls);
    Ini->RegisterRW(A.Procedure());
    EXPECT_EQ(A.Value, 5);
    Ini->RegisterRW(B.Procedure());
    // An empty procedure is ignored: the list stays at two entries and the log gets no extra call.
    Ini->RegisterRW(TRWOptions());
    EXPECT_EQ(Ini->RWList().size(), 2u);

    A.Value = 6;
    // Saving first lets the owners write, in the order they registered, and then puts the file on
    // disk. B had no key there, so its value 0 is added.
    Ini->RWData(true);
    EXPECT_EQ(Folder.Read(QStringLiteral("Test.ini")), QByteArray("\xEF\xBB\xBF\r\n[Owner]\r\nA=6\r\nB=0\r\n"));

    Folder.Write(QStringLiteral("Test.ini"), "[Owner]\r\nA=7\r\nB=8\r\n");
    // Reading goes back to the disk, so the outside change arrives in the model first and from
    // there in both owners.
    Ini->RWData(false);
    EXPECT_EQ(A.Value, 7);
    EXPECT_EQ(B.Value, 8);

    A.Value = 9;
    // The owner writes once more before it leaves, which is how the 9 gets into the model without
    // a full save.
    Ini->UnregisterRW(A.Procedure());
    EXPECT_EQ(Stored(QStringLiteral("Owner"), QStringLiteral("A")), QStringLiteral("9"));
    ASSERT_EQ(Ini->RWList().size(), 1u);
    EXPECT_EQ(Ini->RWList()[0], B.Procedure());
    EXPECT_EQ(Calls, (std::vector<QString>{QStringLiteral("A read"), QStringLiteral("B read"), QStringLiteral("A write"),
                                           QStringLiteral("B write"), QStringLiteral("A read"), QStringLiteral("B read"),
                                           QStringLiteral("A write")}));
}

TEST_F(RegisteredSettings, UnregisteringRemovesOnlyThatObjectsEntry)
{
    std::vector<QString> Calls;
    // Held by pointers so that Second can be destroyed in the middle of the test.
    auto First = std::make_unique<TOwner>(QStringLiteral("First"), &Calls);
    auto Second = std::make_unique<TOwner>(QStringLiteral("Second"), &Calls);
    Ini->RegisterRW(First->Procedure());
    Ini->RegisterRW(Second->Procedure());
    // Both entries name the same method, so the comparison has to include the object; otherwise
    // unregistering Second could remove First.
    EXPECT_FALSE(First->Procedure() == Second->Procedure());

    Ini->UnregisterRW(Second->Procedure());
    Second.reset();
    Calls.clear();
    Ini->RWData(true); // would call the freed owner if the first entry had gone
    EXPECT_EQ(Calls, std::vector<QString>{QStringLiteral("First write")});

    // One that is not registered still writes, and nothing is removed.
    TOwner Stranger(QStringLiteral("Stranger"), &Calls);
    Ini->UnregisterRW(Stranger.Procedure());
    EXPECT_EQ(Calls.back(), QStringLiteral("Stranger write"));
    EXPECT_EQ(Ini->RWList().size(), 1u);
}

TEST_F(RegisteredSettings, ProcedureErrorsReachTheCallerAndAFailingOwnerStillLeaves)
{
    TOwner Owner(QStringLiteral("Owner"));
    const TRWOptions Failing(&Owner, &TOwner::Failing);
    // The entry is added before the procedure is called, so it remains in the list although the
    // first read throws.
    EXPECT_THROW(Ini->RegisterRW(Failing), EConvertError);
    EXPECT_EQ(Ini->RWList().size(), 1u);
    EXPECT_THROW(Ini->RWData(true), EConvertError);
    // The final write throws as well, yet the entry is gone afterwards; a list that kept it would
    // go on calling an owner that is leaving.
    EXPECT_THROW(Ini->UnregisterRW(Failing), EConvertError);
    EXPECT_TRUE(Ini->RWList().empty());
}

TEST_F(RegisteredSettings, NumbersAreCutToTheirWidth)
{
    // Values too large for their type lose the high bits and are not clamped: 300 - 256 = 44,
    // -40000 + 65536 = 25536, and 4294967297 - 4294967296 = 1.
    Load(QStringLiteral("[N]\nbyte=300\nshort=-40000\ncardinal=4294967297\nreal=2.5\n"));
    uint8_t Byte = 1;
    int16_t Short = 1;
    uint32_t Cardinal = 1;
    float Real = 0;
    // Has no key in the text; 42 must survive, because the variable's present value is the
    // default.
    int64_t Missing = 42;
    Ini->RWNum(QStringLiteral("N"), QStringLiteral("byte"), Byte, false);
    Ini->RWNum(QStringLiteral("N"), QStringLiteral("short"), Short, false);
    Ini->RWNum(QStringLiteral("N"), QStringLiteral("cardinal"), Cardinal, false);
    Ini->RWNum(QStringLiteral("N"), QStringLiteral("real"), Real, false);
    Ini->RWNum(QStringLiteral("N"), QStringLiteral("missing"), Missing, false);
    EXPECT_EQ(Byte, 44);
    EXPECT_EQ(Short, int16_t(-40000));
    EXPECT_EQ(Cardinal, 1u);
    EXPECT_EQ(Real, 2.5f);
    EXPECT_EQ(Missing, 42);

    // Above the largest signed 32-bit number, 2147483647, so a detour through int32_t would store
    // a negative text.
    uint32_t Large = 4000000000u;
    Ini->RWNum(QStringLiteral("N"), QStringLiteral("large"), Large, true);
    EXPECT_EQ(Stored(QStringLiteral("N"), QStringLiteral("large")), QStringLiteral("4000000000"));
}

TEST_F(RegisteredSettings, BooleansKeepTheValueWhenMissing)
{
    Load(QStringLiteral("[B]\noff=0\n"));
    // Both start as true, so only the stored 0 can make a difference.
    bool Missing = true, Off = true;
    Ini->RWBool(QStringLiteral("B"), QStringLiteral("missing"), Missing, false);
    Ini->RWBool(QStringLiteral("B"), QStringLiteral("off"), Off, false);
    EXPECT_TRUE(Missing);
    EXPECT_FALSE(Off);
}

TEST_F(RegisteredSettings, EnumsReadNamesOrdinalsOrNothing)
{
    // Names match regardless of case, and 2 is taken as an ordinal. An unknown word, an ordinal
    // beyond the enumeration and an empty text each leave the value State had before.
    const struct {
        const char* Stored;
        TWindowState Expected;
    } Cases[] = {{"WSMAXIMIZED", TFormStates::wsMaximized}, {"wsMinimized", TFormStates::wsMinimized},
                 {"2", TFormStates::wsMaximized},           {"big", TFormStates::wsMinimized},
                 {"7", TFormStates::wsMinimized},           {"", TFormStates::wsMinimized}};
    for (const auto& Case : Cases) {
        Load(QStringLiteral("[E]\nWindowState=") + QString::fromLatin1(Case.Stored));
        TWindowState State = TFormStates::wsMinimized;
        // No key is passed: it comes from the enumeration's type name, TWindowState without its T.
        Ini->RWEnum(QStringLiteral("E"), State, false);
        EXPECT_EQ(State, Case.Expected) << Case.Stored;
    }
    TWindowState State = TFormStates::wsMaximized;
    Ini->RWEnum(QStringLiteral("E"), State, true);
    EXPECT_EQ(Stored(QStringLiteral("E"), QStringLiteral("WindowState")), QStringLiteral("wsMaximized"));
}

TEST_F(RegisteredSettings, StringsShrinkWithoutLeftovers)
{
    QStringList Five{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                     QStringLiteral("e")};
    // The longer list goes in first, so Line2 to Line4 would remain in the section if the second
    // write did not clear them.
    Ini->RWStrings(QStringLiteral("L"), Five, true);
    QStringList Two{QStringLiteral("x"), QStringLiteral("y")};
    Ini->RWStrings(QStringLiteral("L"), Two, true);
    QStringList Lines;
    Ini->ReadSection(QStringLiteral("L"), Lines);
    EXPECT_EQ(Lines, QStringList({QStringLiteral("LineCount=2"), QStringLiteral("Line0=x"), QStringLiteral("Line1=y")}));

    // Reading appends to the list and does not replace it, so a caller that wants just the stored
    // lines must pass an empty one.
    QStringList Read{QStringLiteral("kept")};
    Ini->RWStrings(QStringLiteral("L"), Read, false);
    EXPECT_EQ(Read, QStringList({QStringLiteral("kept"), QStringLiteral("x"), QStringLiteral("y")}));
}

TEST_F(RegisteredSettings, ADamagedCountReadsOnlyWhatIsStored)
{
    // The counts claim two billion entries. A read that trusted them would grow the list to that
    // size, so it has to be bounded by what the section holds.
    Load(QStringLiteral("[L]\nLineCount=2000000000\nLine0=x\n[F]\nCount=2000000000\n0=a\n1=b\n"));
    QStringList Lines;
    Ini->RWStrings(QStringLiteral("L"), Lines, false);
    // The limit allows for the count's own key: [L] has two entries with LineCount, and [F] below
    // has three with Count.
    EXPECT_LE(Lines.size(), 2);
    EXPECT_EQ(Lines.value(0), QStringLiteral("x"));
    TFileNames Names{QStringLiteral("old")};
    Ini->RWFileNames(QStringLiteral("F"), QString(), Names, false);
    EXPECT_LE(Names.size(), 3);
    EXPECT_EQ(Names.mid(0, 2), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(RegisteredSettings, ListsPointsAndTextsRoundTrip)
{
    // A blank, an empty name and an equals sign inside a name must each survive; the empty one
    // still takes up a place, hence the count of 3.
    TFileNames Names{QStringLiteral("/a b/c.txt"), QString(), QStringLiteral("d=e")};
    Ini->RWFileNames(QStringLiteral("Files"), QStringLiteral("unused"), Names, true);
    // Unlike RWStrings, this read replaces the list, so old must disappear.
    TFileNames NamesRead{QStringLiteral("old")};
    Ini->RWFileNames(QStringLiteral("Files"), QString(), NamesRead, false);
    EXPECT_EQ(NamesRead, Names);
    EXPECT_EQ(Stored(QStringLiteral("Files"), QStringLiteral("Count")), QStringLiteral("3"));

    // Mixes both line endings, a tab and a backslash right before a line break, where careless
    // escaping would confuse the two.
    QString Text = QStringLiteral("line 1\r\nline\t2\\\nend");
    Ini->RWMultilineString(QStringLiteral("T"), QStringLiteral("text"), Text, true);
    // An INI value ends with its line, so the stored form may not contain a real line break.
    EXPECT_FALSE(Stored(QStringLiteral("T"), QStringLiteral("text")).contains(u'\n'));
    QString TextRead = QStringLiteral("old");
    Ini->RWMultilineString(QStringLiteral("T"), QStringLiteral("text"), TextRead, false);
    EXPECT_EQ(TextRead, Text);
    // A missing key empties the text here, unlike RWNum and RWPoint, which keep the present value.
    Ini->RWMultilineString(QStringLiteral("T"), QStringLiteral("missing"), TextRead, false);
    EXPECT_EQ(TextRead, QString());

    QPoint Point(3, 4);
    // A point is stored as x and y with a semicolon between them.
    Ini->WriteString(QStringLiteral("P"), QStringLiteral("p"), QStringLiteral("12;-5"));
    Ini->RWPoint(QStringLiteral("P"), QStringLiteral("p"), Point, false);
    EXPECT_EQ(Point, QPoint(12, -5));
    Ini->RWPoint(QStringLiteral("P"), QStringLiteral("missing"), Point, false);
    EXPECT_EQ(Point, QPoint(12, -5));
    Point = QPoint(-7, 8);
    Ini->RWPoint(QStringLiteral("P"), QStringLiteral("p"), Point, true);
    EXPECT_EQ(Stored(QStringLiteral("P"), QStringLiteral("p")), QStringLiteral("-7;8"));

    double Never = 5;
    // A missing date gives 0 and not the 5 held before.
    Ini->RWDateTime(QStringLiteral("D"), QStringLiteral("missing"), Never, false);
    EXPECT_EQ(Never, 0);
}

TEST_F(RegisteredSettings, ValueFormsReturnWhatTheyStoreOrRead)
{
    // Nothing is stored yet, so the read returns the default and ignores the value argument; the
    // write after it returns the value.
    EXPECT_EQ(Ini->RWStringF(QStringLiteral("F"), QStringLiteral("s"), QStringLiteral("v"), QStringLiteral("d"), false),
              QStringLiteral("d"));
    EXPECT_EQ(Ini->RWStringF(QStringLiteral("F"), QStringLiteral("s"), QStringLiteral("v"), QStringLiteral("d"), true),
              QStringLiteral("v"));
    EXPECT_EQ(Ini->RWSGF(QStringLiteral("F"), QStringLiteral("i"), 3, 4, true), 3);
    // The 3 stored one line earlier wins over both the value 0 and the default 4.
    EXPECT_EQ(Ini->RWSGF(QStringLiteral("F"), QStringLiteral("i"), 0, 4, false), 3);
    EXPECT_EQ(Ini->RWFGF(QStringLiteral("F"), QStringLiteral("f"), 0, 1.5L, false), 1.5L);
    EXPECT_TRUE(Ini->RWBGF(QStringLiteral("F"), QStringLiteral("b"), false, true, false));
}

TEST(ComponentKeys, DeriveFromNames)
{
    // A menu key drops trailing digits and then an underscore, so Sound_12 gives Sound and 12
    // gives nothing. A control key instead drops a leading ComboBox, DButton, edit or button and
    // keeps the digits, so buttonOK2 gives OK2. Without such a prefix it follows the menu rule, as
    // ViewGrid2 shows; CheckBox is not one of the prefixes.
    const struct {
        const char* Name;
        const char* MenuKey;
        const char* ControlKey;
    } Cases[] = {{"ViewGrid2", "ViewGrid", "ViewGrid"},     {"Sound_12", "Sound", "Sound"},
                 {"Level_", "Level", "Level"},              {"Sound", "Sound", "Sound"},
                 {"ComboBoxLanguage", "ComboBoxLanguage", "Language"}, {"DButtonSound", "DButtonSound", "Sound"},
                 {"ComboBox1", "ComboBox", "1"},            {"CheckBoxAutoRun", "CheckBoxAutoRun", "CheckBoxAutoRun"},
                 {"editName", "editName", "Name"},          {"buttonOK2", "buttonOK", "OK2"},
                 {"12", "", ""}};
    for (const auto& Case : Cases) {
        EXPECT_EQ(MenuItemKey(QString::fromLatin1(Case.Name)), QString::fromLatin1(Case.MenuKey)) << Case.Name;
        EXPECT_EQ(ControlKey(QString::fromLatin1(Case.Name)), QString::fromLatin1(Case.ControlKey)) << Case.Name;
    }
    // This is the key under which RWEnum stores a window state.
    EXPECT_EQ(EnumKey(QMetaEnum::fromType<TWindowState>()), QStringLiteral("WindowState"));
}
