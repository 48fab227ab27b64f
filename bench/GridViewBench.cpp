// Times the grid view over 1,000,000 rows of phrase-like texts in two
// columns (a phrase and one of 26 group words): a sort by the phrase and a
// sort by group and phrase beside std::stable_sort of the same strings with
// QCollator::compare; a filter with an intelligent pattern beside a loop of
// QString::contains over the same cells; one paint at 1,000,000 rows beside
// one at 100 rows; and the view's own memory per row. Prints the ratios.

#include "config/uDIniFile.h"
#include "controls/uDView.h"
#include "controls/uTextFilter.h"

#include <QApplication>
#include <QCollator>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

namespace {
using TClock = std::chrono::steady_clock;

constexpr int RowCount = 1'000'000;
constexpr int SmallRowCount = 100;
constexpr int LongRuns = 3;
constexpr int PaintRuns = 25;

// The best of the runs, in milliseconds: the machine may be shared. Before
// runs each run, untimed.
double Best(int Runs, const std::function<void()>& Operation, const std::function<void()>& Before = {})
{
    double Result = 1e12;
    for (int Run = 0; Run < Runs; ++Run) {
        if (Before)
            Before();
        const auto Start = TClock::now();
        Operation();
        Result = std::min(Result, std::chrono::duration<double, std::milli>(TClock::now() - Start).count());
    }
    return Result;
}

// Phrases of 3 to 9 words drawn by a fixed generator, so every run sorts the
// same texts.
struct TData {
    explicit TData(int Count)
    {
        static const char* const Words[] = {
            "this", "is",     "my",     "pen",   "the",    "quick", "brown",  "fox",    "jumps",  "over",
            "lazy", "dog",    "why",    "does",  "a",      "river", "never",  "sleep",  "Because", "stars",
            "sing", "softly", "under",  "old",   "bridges", "when", "nobody", "listens", "every",  "morning",
            "cold", "coffee", "tastes", "like",  "Monday", "green", "ideas",  "wander", "through", "empty",
            "Tea",  "keeps",  "secret", "maps",  "of",     "clouds", "Žluťoučký", "kůň", "über",  "Straße",
        };
        constexpr int WordCount = int(std::size(Words));
        uint64_t State = 0x9E3779B97F4A7C15u;
        const auto Next = [&State](int Limit) {
            State = State * 6364136223846793005u + 1442695040888963407u;
            return int((State >> 33) % uint64_t(Limit));
        };
        Phrases.reserve(size_t(Count));
        Groups.reserve(size_t(Count));
        for (int Row = 0; Row < Count; ++Row) {
            QString Phrase;
            const int Length = 3 + Next(7);
            for (int i = 0; i < Length; ++i) {
                if (i)
                    Phrase += u' ';
                Phrase += QString::fromUtf8(Words[Next(WordCount)]);
            }
            Phrases.push_back(Phrase);
            Groups.push_back(QString(QChar(u'a' + Next(26))) + QStringLiteral("group"));
        }
    }
    std::vector<QString> Phrases, Groups;
};

struct TBenchView {
    explicit TBenchView(const TData& Data)
    {
        View.setObjectName(QStringLiteral("DView1"));
        View.resize(1280, 800);
        View.AddColumn(QStringLiteral("Phrase"), 600);
        View.AddColumn(QStringLiteral("Group"), 120);
        View.OnGetData = [&Data](TDView*, QString& Text, int Column, int Row, const QRect&) {
            Text = Column == 0 ? Data.Phrases[size_t(Row)] : Data.Groups[size_t(Row)];
        };
        View.SetRowCount(int(Data.Phrases.size()));
    }
    TDView View;
};

// The view's filter, as Ctrl+F creates it, caught from the find window's seam.
TTextFilter* FilterOf(TDView& View)
{
    TTextFilter* Filter = nullptr;
    SetFindPresenter([&Filter](TTextFilter* Shown, QWidget*) { Filter = Shown; });
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
    QApplication::sendEvent(&View, &Press);
    SetFindPresenter({});
    return Filter;
}

// Sets the sort keys as a stored layout does.
void SortKeys(TDView& View, const QString& Keys)
{
    QTemporaryDir Folder;
    TDIniFile Ini(Folder.filePath(QStringLiteral("bench.ini")));
    Ini.LoadFromText(QStringLiteral("[DView1]\n") + Keys);
    View.Serialize(Ini, false);
}

// Large blocks come from mmap and count apart.
size_t AllocatedBytes()
{
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}

void Report(const char* Name, double Ours, const char* OtherName, double Other)
{
    std::printf("%-34s %10.1f ms   %-40s %10.1f ms   ratio %5.2f\n", Name, Ours, OtherName, Other, Ours / Other);
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    // Collation by a real language, not the C locale's code-point order.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    const TData Data(RowCount);
    const size_t Before = AllocatedBytes();
    TBenchView Big(Data);
    const size_t ViewBytes = AllocatedBytes() - Before;

    const double OneKey = Best(LongRuns, [&] { Big.View.SetSortBy(0); });
    const QCollator Collator{QLocale()};
    std::vector<QString> Copy;
    const double PlainOneKey = Best(
        LongRuns,
        [&] { std::stable_sort(Copy.begin(), Copy.end(), [&](const QString& A, const QString& B) {
                  return Collator.compare(A, B) < 0;
              }); },
        [&] { Copy = Data.Phrases; });
    Report("sort by one text column", OneKey, "std::stable_sort with QCollator::compare", PlainOneKey);

    const QString TwoKeys = QStringLiteral("SortByCount=2\nSortBy=1\nSortBy1=0\n");
    const double TwoKey = Best(LongRuns, [&] { SortKeys(Big.View, TwoKeys); }, [&] { Big.View.SetSortBy(-1); });
    std::vector<int32_t> Rows;
    const double PlainTwoKey = Best(
        LongRuns,
        [&] { std::stable_sort(Rows.begin(), Rows.end(), [&](int32_t A, int32_t B) {
                  const int Group = Collator.compare(Data.Groups[size_t(A)], Data.Groups[size_t(B)]);
                  return Group != 0 ? Group < 0 : Collator.compare(Data.Phrases[size_t(A)], Data.Phrases[size_t(B)]) < 0;
              }); },
        [&] {
            Rows.resize(size_t(RowCount));
            std::iota(Rows.begin(), Rows.end(), 0);
        });
    Report("sort by two keys", TwoKey, "std::stable_sort, two QCollator::compare", PlainTwoKey);

    Big.View.SetSortBy(-1);
    TTextFilter* Filter = FilterOf(Big.View);
    const QString Pattern = QStringLiteral("t i m p");
    const double Filtering = Best(LongRuns, [&] { Filter->SetPattern(Pattern); }, [&] { Filter->SetPattern({}); });
    const int Passed = Big.View.FilteredRowCount();
    int Found = 0;
    const double PlainFilter = Best(LongRuns, [&] {
        Found = 0;
        for (size_t Row = 0; Row < Data.Phrases.size(); ++Row)
            if (Data.Phrases[Row].contains(Pattern, Qt::CaseInsensitive)
                || Data.Groups[Row].contains(Pattern, Qt::CaseInsensitive))
                ++Found;
    });
    Report("filter \"t i m p\" (intelligent)", Filtering, "QString::contains over the same cells", PlainFilter);
    std::printf("  rows passing the filter: %d of %d (contains alone finds %d)\n", Passed, RowCount, Found);
    Filter->SetPattern({});

    const auto Paint = [](TDView& View) {
        View.ScrollTo(0, View.MaxOfsY / 2);
        return Best(PaintRuns, [&View] {
            View.Invalidate();
            View.FillIfNeeded();
        });
    };
    const TData SmallData(SmallRowCount);
    TBenchView Small(SmallData);
    Report("one paint, 1,000,000 rows", Paint(Big.View), "one paint, 100 rows", Paint(Small.View));

    std::printf("the view's own memory: %.2f bytes per row (%zu bytes for %d rows)\n",
                double(ViewBytes) / RowCount, ViewBytes, RowCount);
    return 0;
}
