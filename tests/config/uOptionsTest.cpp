// The option model: defaults, persistence in one section and the text forms.

#include "config/uDIniFile.h"
#include "config/uOptions.h"
#include "controls/uColor.h"

#include "support/OutputFormatSettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

// Names for InitOptionNames.
namespace TNamedOptions {
// Q_ENUM_NS needs this: it gives the namespace the static meta-object that holds the enumeration's
// names. Because both macros stand in a source file, the moc output is included at its end.
Q_NAMESPACE
enum TNamedOption { noFirstOption, noSecondOne };
Q_ENUM_NS(TNamedOption)
} // namespace TNamedOptions

namespace {

// The values index Options and Params alike, so their order must match the rows of
// SampleOptions(). A row added or moved there without the same change here makes the tests look at
// the wrong option.
enum TSample : uint8_t { saChecked, saDays, saSize, saRatio, saTitle, saNotes, saDelay, saTint, saRun };

// One option of every kind that has a value, and a button.
std::vector<TOption> SampleOptions()
{
    // A row holds name, kind, default, minimum, maximum and a text. The text is the default of a
    // string kind, while for a combo it lists the choices separated by tabs, so default 0 of Size
    // means Small.
    return {
        {QStringLiteral("Checked"), vsCheck, 1, 0, 1, {}},
        {QStringLiteral("Days"), vsSpin, 14, 0, 365, {}},
        {QStringLiteral("Size"), vsCombo, 0, 0, 1, QStringLiteral("Small\tLarge")},
        {QStringLiteral("Ratio"), vsFloat, 2, 0, 10, {}},
        {QStringLiteral("Title"), vsString, 0, 0, 0, QStringLiteral("Untitled")},
        {QStringLiteral("Notes"), vsStrings, 0, 0, 0, QStringLiteral("first\nsecond")},
        {QStringLiteral("Delay"), vsTime, 1500, 0, 60000, {}},
        {QStringLiteral("Tint"), vsColor, clBtnFace, INT32_MIN, INT32_MAX, {}},
        {QStringLiteral("Run"), vsButton, 0, 0, 0, {}},
    };
}

// Keeps an option list and its parallel values, and passes them through RWOptionValues in either
// direction, using INI texts in memory.
class OptionModel : public testing::Test {
protected:
    OptionModel() : Ini(std::make_unique<TDIniFile>(Folder.File(QStringLiteral("Test.ini"))))
    {
        // Params needs one entry for each option before the first read or write, as both lists are
        // walked by the same index.
        Params.resize(Options.size());
    }

    void Read(const QString& Text)
    {
        // Dropping the old data first keeps keys of an earlier text from showing up in this read.
        Ini->FreeData();
        Ini->LoadFromText(Text);
        RWOptionValues(Options, Params, false, QStringLiteral("Sample"), *Ini);
    }
    QString Written()
    {
        Ini->FreeData();
        // Starting from an empty text means that the result holds just what RWOptionValues writes,
        // with nothing left from an earlier Read.
        Ini->LoadFromText(QString());
        RWOptionValues(Options, Params, true, QStringLiteral("Sample"), *Ini);
        return Ini->SaveToText();
    }

    TScopedNumberFormat Format{PlainSettings()};
    TTestFolder Folder;
    // Declared after Folder, so it is built when the folder exists and destroyed before the folder
    // goes; destroying a TDIniFile can still save its file.
    std::unique_ptr<TDIniFile> Ini;
    std::vector<TOption> Options = SampleOptions();
    std::vector<TParam> Params;
};

TEST_F(OptionModel, VisualStyleNamesAreSpacedOut)
{
    // The table is indexed by the kind itself, and its entries lack the enumerator's vs prefix.
    EXPECT_EQ(VisualStyleNames()[vsCheck], "Check");
    EXPECT_EQ(VisualStyleNames()[vsFilename], "Filename");
    EXPECT_EQ(VisualStyleNames()[vsUnknown], "Unknown");
}

TEST_F(OptionModel, MissingSectionGivesDefaultsButEmptyMultilineText)
{
    // The stale text shows that a missing section overwrites a value with its default and does not
    // just leave it alone.
    Params[saTitle].Str = QStringLiteral("stale");
    // Days=3 stands in a foreign section, so getting 14 below proves that the lookup keeps to its
    // own section.
    Read(QStringLiteral("[Other]\nDays=3\n"));
    EXPECT_EQ(Params[saChecked].Num, 1);
    EXPECT_EQ(Params[saDays].Num, 14);
    EXPECT_EQ(Params[saSize].Num, 0);
    EXPECT_EQ(Params[saRatio].Float, 2.0);
    EXPECT_EQ(Params[saTitle].Str, "Untitled");
    // Multi-line text is the exception: its default of two lines is not filled in, while the
    // single-line Title gets its own.
    EXPECT_EQ(Params[saNotes].Str, "");
    EXPECT_EQ(Params[saDelay].Num, 1500);
    EXPECT_EQ(Params[saTint].Num, clBtnFace);
}

TEST_F(OptionModel, ReadNumbersAreLimitedAndChecksKeepTheirLowestBit)
{
    // Days is clamped to 0..365, so 400 gives 365 and -3 gives 0. Checked keeps only its lowest
    // bit: 2 is binary 10 and gives 0, while -1 has all bits set and gives 1.
    const struct {
        const char* Stored;
        int32_t Days;
        int32_t Checked;
    } Cases[] = {{"Days=400\nChecked=2", 365, 0}, {"Days=-3\nChecked=-1", 0, 1}, {"Days=200\nChecked=1", 200, 1}};
    for (const auto& Case : Cases) {
        Read(QStringLiteral("[Sample]\n") + QLatin1String(Case.Stored) + u'\n');
        EXPECT_EQ(Params[saDays].Num, Case.Days) << Case.Stored;
        EXPECT_EQ(Params[saChecked].Num, Case.Checked) << Case.Stored;
    }
}

TEST_F(OptionModel, ValuesRoundTripWithComboStoredAsItsText)
{
    SetDefaults(Options, Params);
    Params[saSize].Num = 1;
    Params[saRatio].Float = 0.7;
    Params[saNotes].Str = QStringLiteral("a;b\nc");
    // Red is the lowest byte of a colour number, which is why this is stored as Tint=255.
    Params[saTint].Num = RGBColor(255, 0, 0);
    const QString Text = Written();
    const QStringList Lines = Text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(Lines.contains(QStringLiteral("Size=Large"))) << Text.toStdString();
    EXPECT_TRUE(Lines.contains(QStringLiteral("Checked=-1"))) << "a check set as a default is written as -1";
    EXPECT_TRUE(Lines.contains(QStringLiteral("Ratio=0.7")));
    EXPECT_TRUE(Lines.contains(QStringLiteral("Tint=255")));
    EXPECT_FALSE(Text.contains(QStringLiteral("Run")));

    // Going back to the defaults after the copy makes the read restore the changed values itself;
    // otherwise the comparison would pass without it.
    const std::vector<TParam> Saved = Params;
    SetDefaults(Options, Params);
    Read(Text);
    for (size_t i = 0; i < Options.size(); ++i) {
        // Checks are compared by truth alone, since the number changes on the way: -1 is written,
        // and its lowest bit reads back as 1.
        EXPECT_EQ(Params[i].Num != 0, Saved[i].Num != 0) << Options[i].Name.toStdString();
        if (Options[i].Typ != vsCheck) {
            EXPECT_EQ(Params[i].Num, Saved[i].Num) << Options[i].Name.toStdString();
        }
        EXPECT_EQ(Params[i].Float, Saved[i].Float) << Options[i].Name.toStdString();
        EXPECT_EQ(Params[i].Str, Saved[i].Str) << Options[i].Name.toStdString();
    }
}

TEST_F(OptionModel, StoredComboTextIsAChoiceOrANumber)
{
    // The text 1 is neither Small nor Large, so it is taken as the index of Large.
    Read(QStringLiteral("[Sample]\nSize=1\n"));
    EXPECT_EQ(Params[saSize].Num, 1) << "a text that is no choice is read as a number";
}

// A hand-edited value that does not read costs only itself: it gets its
// default and a warning, every other option its stored value, which the next
// save keeps.
TEST_F(OptionModel, AnUnreadableValueGetsItsDefaultAndAWarning)
{
    TMessageAnswers Answers;
    // Size and Ratio start away from their defaults, so the checks can tell a reset value from an
    // untouched one.
    Params[saSize].Num = 1;
    Params[saRatio].Float = 5;
    Read(QStringLiteral("[Sample]\nChecked=0\nDays=30\nSize=Huge\nRatio=lots\nTitle=kept\nNotes=a\\nb\n"
                        "Delay=900\nTint=255\n"));
    EXPECT_EQ(Params[saSize].Num, 0);
    EXPECT_EQ(Params[saRatio].Float, 2.0);
    EXPECT_EQ(Params[saChecked].Num, 0);
    EXPECT_EQ(Params[saDays].Num, 30);
    EXPECT_EQ(Params[saTitle].Str, "kept");
    EXPECT_EQ(Params[saNotes].Str, "a\nb");
    EXPECT_EQ(Params[saDelay].Num, 900);
    EXPECT_EQ(Params[saTint].Num, 255);
    // One warning for each unreadable value, in the order of the options: Size comes before Ratio.
    ASSERT_EQ(Answers.Shown().size(), 2u);
    // The default is reported in its text form, so index 0 of the combo appears as Small and 2.0
    // as 2.
    for (const auto& [Shown, Key, Value, Default] :
         {std::tuple(Answers.Shown()[0], "Size", "Huge", "Small"), std::tuple(Answers.Shown()[1], "Ratio", "lots", "2")}) {
        EXPECT_EQ(Shown.Level, mlWarning);
        EXPECT_EQ(Shown.Params, QStringList({Value, Key, QStringLiteral("Sample"), Default}));
    }
    // Saving afterwards replaces Huge and lots with the defaults and writes the readable values
    // back unchanged.
    const QString Text = Written();
    for (const char* Line : {"Days=30", "Title=kept", "Delay=900", "Tint=255", "Size=Small", "Ratio=2"})
        EXPECT_TRUE(Text.split(QStringLiteral("\r\n")).contains(QLatin1String(Line))) << Line << " in " << Text.toStdString();
}

TEST_F(OptionModel, UnknownKindStopsAtThatOption)
{
    // Notes lies between Title and Delay, so one option before the faulty one and one after it can
    // be watched.
    Options[saNotes].Typ = vsUnknown;
    Params[saTitle].Str = QStringLiteral("before");
    Params[saDelay].Num = 7;
    try {
        Read(QStringLiteral("[Sample]\nTitle=read\nDelay=9\n"));
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Invalid option visual style.");
    }
    // The exception does not roll anything back: values read before the faulty option stay
    // changed.
    EXPECT_EQ(Params[saTitle].Str, "read");
    EXPECT_EQ(Params[saDelay].Num, 7) << "options after the faulty one are left alone";
    EXPECT_THROW(IsDefault(Options[saNotes], Params[saNotes]), Exception);
    EXPECT_THROW(SetDefault(Options[saNotes], Params[saNotes]), Exception);
}

TEST_F(OptionModel, IsDefaultFollowsTheKind)
{
    SetDefaults(Options, Params);
    for (size_t i = 0; i < Options.size(); ++i)
        EXPECT_TRUE(IsDefault(Options[i], Params[i])) << Options[i].Name.toStdString();
    // SetDefaults left -1 here, so 1 is a different number with the same truth value.
    Params[saChecked].Num = 1;
    EXPECT_TRUE(IsDefault(Options[saChecked], Params[saChecked])) << "any nonzero value is true";
    Params[saRatio].Float = 2.0;
    EXPECT_TRUE(IsDefault(Options[saRatio], Params[saRatio]));
    Params[saRatio].Float = 2.5;
    EXPECT_FALSE(IsDefault(Options[saRatio], Params[saRatio]));
    Params[saTitle].Str = QStringLiteral("untitled");
    EXPECT_FALSE(IsDefault(Options[saTitle], Params[saTitle])) << "texts compare exactly";
}

TEST_F(OptionModel, TextForms)
{
    TParam Param;
    // The number is 255 with red lowest, but the text puts red first, as in 00RRGGBB.
    Param.Num = RGBColor(255, 0, 0);
    EXPECT_EQ(OptionToStr(Options[saTint], Param, false), "00FF0000");
    Param.Num = RGBColor(0x12, 0x34, 0x56);
    EXPECT_EQ(OptionToStr(Options[saTint], Param, false), "00123456");
    Param.Num = 1;
    EXPECT_EQ(OptionToStr(Options[saSize], Param, false), "Large");
    // With the last argument true, a combo gives its index and not the choice's text.
    EXPECT_EQ(OptionToStr(Options[saSize], Param, true), "1");
    Param.Num = 5;
    EXPECT_EQ(OptionToStr(Options[saSize], Param, false), "5") << "beyond the list";
    Param.Num = -1;
    EXPECT_EQ(OptionToStr(Options[saChecked], Param, false), "true");
    Param.Float = 2.5;
    EXPECT_EQ(OptionToStr(Options[saRatio], Param, false), "2.5");
    // A button has no value, so its text is empty although Param still carries numbers from the
    // lines above.
    EXPECT_EQ(OptionToStr(Options[saRun], Param, false), "");

    StrToParam(Options[saChecked], QStringLiteral("true"), Param);
    EXPECT_EQ(Param.Num, -1);
    StrToParam(Options[saChecked], QStringLiteral("false"), Param);
    EXPECT_EQ(Param.Num, 0);
    try {
        StrToParam(Options[saChecked], QStringLiteral("yes"), Param);
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Invalid parameter value.");
    }
    // The text is read as RRGGBB, so 255 is pure blue and lands in the highest of the three bytes.
    // The INI form differs: there Tint=255 is the number itself, with no exchange.
    StrToParam(Options[saTint], QStringLiteral("255"), Param);
    EXPECT_EQ(Param.Num, 0xFF0000) << "red and blue change places";
    StrToParam(Options[saDays], QStringLiteral(""), Param);
    EXPECT_EQ(Param.Num, 14) << "an empty text gives the default";
    // Out-of-range text is refused here, whereas the same 400 read from an INI text is cut to 365.
    EXPECT_THROW(StrToParam(Options[saDays], QStringLiteral("400"), Param), EConvertError);
    EXPECT_THROW(StrToParam(Options[saRatio], QStringLiteral("20"), Param), EConvertError);
}

TEST_F(OptionModel, InitOptionNamesTakesTheEnumerationAndWidensColours)
{
    std::vector<TOption> Named(2);
    // The kind must be set before the call, because the wide range is given according to it.
    Named[1].Typ = vsColor;
    InitOptionNames(QMetaEnum::fromType<TNamedOptions::TNamedOption>(), Named);
    // Enumerator i names option i, without its two-letter prefix.
    EXPECT_EQ(Named[0].Name, "FirstOption");
    EXPECT_EQ(Named[1].Name, "SecondOne");
    EXPECT_EQ(Named[1].Minimum, INT32_MIN);
    EXPECT_EQ(Named[1].Maximum, INT32_MAX);
}

} // namespace

#include "uOptionsTest.moc"
