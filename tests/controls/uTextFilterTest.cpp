#include "controls/uTextFilter.h"

#include "support/CaseNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TFilterCase {
    const char* Pattern;
    const char* Text;
    bool Expected;
    bool Intelligent = true;
    bool IgnoreCase = true;
    bool IgnoreDiacritics = true;
};

void PrintTo(const TFilterCase& Case, std::ostream* Out)
{
    *Out << Case.Pattern << " in " << Case.Text << (Case.Intelligent ? "" : " whole") << (Case.IgnoreCase ? "" : " case")
         << (Case.IgnoreDiacritics ? "" : " marks");
}

class TextFilterTest : public testing::TestWithParam<TFilterCase> {};

TEST_P(TextFilterTest, Accepts)
{
    const TFilterCase& Case = GetParam();
    TTextFilter Filter;
    Filter.SetIntelligentMode(Case.Intelligent);
    Filter.SetIgnoreCaseSensitive(Case.IgnoreCase);
    Filter.SetIgnoreDiacriticMarks(Case.IgnoreDiacritics);
    Filter.SetPattern(QString::fromUtf8(Case.Pattern));
    EXPECT_EQ(Filter.Accept(QString::fromUtf8(Case.Text)), Case.Expected)
        << "'" << Case.Pattern << "' in '" << Case.Text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFilterTest,
    testing::Values(
        // Intelligent mode: word by word, each a prefix of its partner.
        TFilterCase{"t i m p", "This is my pen", true}, TFilterCase{"t i m p", "this is my pencil", true},
        TFilterCase{"t i m p", "this was my pen", false}, TFilterCase{"t i m p x", "this is my pen", false},
        TFilterCase{"t i m p", "This is my pen", false, true, false},
        // Anywhere in the text; one character only at its start.
        TFilterCase{"pen", "this is my pen", true}, TFilterCase{"p", "pen", true}, TFilterCase{"p", "open", false},
        TFilterCase{"p", "", false}, TFilterCase{"", "anything", true},
        // Plain mode: from the text's very start; an empty pattern takes nothing.
        TFilterCase{"my", "this is my pen", false, false}, TFilterCase{"my", "my pen", true, false},
        TFilterCase{"", "my pen", false, false},
        // Diacritic marks.
        TFilterCase{"prilis", "Příliš žluťoučký", true}, TFilterCase{"prilis", "Příliš žluťoučký", false, true, true, false},
        TFilterCase{"zlutoucky kun", "ŽLUŤOUČKÝ KŮŇ", true},
        // Case folding of Czech and German letters with their marks kept.
        TFilterCase{"žluťoučký", "ŽLUŤOUČKÝ kůň", true, true, true, false},
        TFilterCase{"žluťoučký", "ŽLUŤOUČKÝ kůň", false, true, false, false},
        TFilterCase{"ärger", "ÄRGER über", true, true, true, false},
        TFilterCase{"über", "ÜBER alles", true, false, true, false},
        TFilterCase{"straße", "STRASSE", true, false, true, false},
        TFilterCase{"strasse", "Straße", true}, TFilterCase{"Straße", "STRASSE", true},
        // Letters of other scripts stay themselves instead of all becoming "?".
        TFilterCase{"да", "нет", false}, TFilterCase{"не", "Нет", true}),
    TPrintedCaseName());

// Every Latin letter with a plain look-alike folds to it, whether or not
// windows-1250 holds it; case stays where the case switch says.
TEST(TextFilterTest, IgnoresTheMarksOfEveryLatinLetter)
{
    struct TFold {
        const char* Pattern;
        const char* Text;
        bool IgnoreCase;
    };
    for (const TFold& Case : {TFold{"creme", "Crème brûlée", true}, TFold{"sao paulo", "São Paulo", true},
                              TFold{"Sao Paulo", "São Paulo", false}, TFold{"nino", "NIÑO", true},
                              TFold{"arhus", "Århus", true}, TFold{"naive", "naïve", false},
                              TFold{"Strasse", "Straße", false}, TFold{"STRASSE", "Straße", true},
                              TFold{"oresund", "Øresund", true}, TFold{"aero", "Ærø", true},
                              TFold{"thorn", "Þorn", true}, TFold{"lodz", "Łódź", true}, TFold{"dakovo", "Đakovo", true},
                              TFold{"oeuvre", "Œuvre", true}, TFold{"dord", "Dǫrð", true}, TFold{"istanbul", "İstanbul", true},
                              TFold{"Ngoc", "Ngọc", false}, TFold{"ab", "Ａb", true}}) {
        TTextFilter Filter;
        Filter.SetIgnoreCaseSensitive(Case.IgnoreCase);
        Filter.SetPattern(QString::fromUtf8(Case.Pattern));
        EXPECT_TRUE(Filter.Accept(QString::fromUtf8(Case.Text))) << "'" << Case.Pattern << "' in '" << Case.Text << "'";
    }
    // Case stays apart without the case switch; marks stay without theirs.
    TTextFilter Filter;
    Filter.SetIgnoreCaseSensitive(false);
    Filter.SetPattern(QStringLiteral("sao"));
    EXPECT_FALSE(Filter.Accept(QStringLiteral("São")));
    Filter.SetIgnoreCaseSensitive(true);
    Filter.SetIgnoreDiacriticMarks(false);
    EXPECT_FALSE(Filter.Accept(QStringLiteral("São")));
    // Windows-1250 look-alikes of other characters stay.
    EXPECT_EQ(Filter.Normalize(QStringLiteral("„×“")), QStringLiteral("„×“"));
    Filter.SetIgnoreDiacriticMarks(true);
    EXPECT_EQ(Filter.Normalize(QStringLiteral("„×“ – ж")), QStringLiteral("\"X\" - Ж"));
}

// A pattern anywhere in a long text is found, at every place against the
// blocks the search takes the text in; a near miss at each place is not.
TEST(TextFilterTest, FindsAPatternAtEveryPlaceOfALongText)
{
    TTextFilter Filter;
    Filter.SetPattern(QStringLiteral("ab cd"));
    for (int At = 0; At + 5 <= 70; ++At) {
        QString Text(70, u'x');
        Text.replace(At, 5, QStringLiteral("AB CD"));
        EXPECT_TRUE(Filter.Accept(Text)) << At;
        Text[At + 3] = u'x';
        EXPECT_FALSE(Filter.Accept(Text)) << At;
    }
}

// ASCII folds eight units at a time: a letter that folds otherwise, or to
// more than one unit, comes out the same at every place against those
// blocks, with each switch.
TEST(TextFilterTest, FoldsEveryLetterOfALongTextWhereverItStands)
{
    struct TLetter {
        const char16_t* Letter;
        const char16_t* Folded;
        const char16_t* Upper;
        const char16_t* FoldedUpper;
    };
    for (const TLetter& Case : {TLetter{u"ß", u"ss", u"SS", u"SS"}, TLetter{u"ř", u"r", u"Ř", u"R"},
                                TLetter{u"ж", u"ж", u"Ж", u"Ж"}, TLetter{u"Œ", u"OE", u"Œ", u"OE"}})
        for (int At = 0; At < 20; ++At) {
            const auto Around = [At](const QString& Letter, QChar Plain) {
                return QString(At, Plain) + Letter + QString(19 - At, Plain) + QStringLiteral("~ 1");
            };
            const QString Text = Around(QString::fromUtf16(Case.Letter), u'a');
            TTextFilter Filter;
            EXPECT_EQ(Filter.Normalize(Text), Around(QString::fromUtf16(Case.FoldedUpper), u'A'));
            Filter.SetIgnoreCaseSensitive(false);
            EXPECT_EQ(Filter.Normalize(Text), Around(QString::fromUtf16(Case.Folded), u'a'));
            Filter.SetIgnoreDiacriticMarks(false);
            EXPECT_EQ(Filter.Normalize(Text), Text);
            Filter.SetIgnoreCaseSensitive(true);
            EXPECT_EQ(Filter.Normalize(Text), Around(QString::fromUtf16(Case.Upper), u'A'));
        }
}

TEST(TextFilterTest, ReportsEveryChangeOnce)
{
    TTextFilter Filter;
    int Updates = 0;
    Filter.OnUpdate = [&](TTextFilter* Sender) {
        EXPECT_EQ(Sender, &Filter);
        ++Updates;
    };
    Filter.SetPattern(QStringLiteral("pen"));
    Filter.SetPattern(QStringLiteral("pen"));
    Filter.SetIgnoreCaseSensitive(true);
    Filter.SetWholeWords(true);
    EXPECT_EQ(Updates, 2);
    EXPECT_FALSE(Filter.IsEmpty());
    Filter.Clear();
    EXPECT_EQ(Updates, 3);
    EXPECT_TRUE(Filter.IsEmpty());
    EXPECT_FALSE(Filter.WholeWords());
    EXPECT_TRUE(Filter.IntelligentMode() && Filter.IgnoreCaseSensitive() && Filter.IgnoreDiacriticMarks());
    EXPECT_TRUE(Filter.OnUpdate); // Clear keeps the owner
}

} // namespace
