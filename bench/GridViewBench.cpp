// Times the grid view over 1,000, 10,000, 100,000 and 1,000,000 rows of
// phrase-like texts in two columns (a phrase and one of 26 group words): a
// sort by the phrase and a sort by group and phrase beside std::stable_sort
// of the same strings with QCollator::compare; a filter with an intelligent
// pattern beside a loop of QString::contains over the same cells. Then one
// paint at 1,000,000 rows beside one at 100 rows, and the view's own memory
// per row. Best of the runs with their spread, and the ratios.

#include "BenchSupport.h"
#include "config/uDIniFile.h"
#include "controls/uDView.h"
#include "controls/uTextFilter.h"
#include "files/uCharset.h"

#include <QApplication>
#include <QCollator>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

namespace {
constexpr int LargestRowCount = 1'000'000;
constexpr int SmallRowCount = 100;
constexpr int PaintRuns = 25;

// Best of five where a run takes long; more where it is short and a busy
// machine disturbs more of them.
int RunsFor(int Rows) { return Rows >= 100'000 ? 5 : 25; }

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
        View.OnGetText = [&Data](TDView*, int Column, int Row) -> QStringView {
            return Column == 0 ? Data.Phrases[size_t(Row)] : Data.Groups[size_t(Row)];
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

// Sort keys as a stored layout holds them, read by the view as it reads its
// layout; made once, so that a timed run reads them only.
class TStoredKeys {
public:
    explicit TStoredKeys(const QString& Keys) { FIni.LoadFromText(QStringLiteral("[DView1]\n") + Keys); }
    void ReadInto(TDView& View) { View.Serialize(FIni, false); }

private:
    QTemporaryDir FFolder;
    TDIniFile FIni{FFolder.filePath(QStringLiteral("bench.ini"))};
};

// Large blocks come from mmap and count apart.
size_t AllocatedBytes()
{
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}


// The sorts and the filter at one size.
void CompareAt(int RowCount)
{
    std::printf("%d rows\n", RowCount);
    const int Runs = RunsFor(RowCount);
    const TData Data(RowCount);
    TBenchView View(Data);
    const QCollator Collator{QLocale()};
    std::vector<QString> Copy;
    Compare(Runs, {"  sort by one text column", [&] { View.View.SetSortBy(0); }, [&] { View.View.SetSortBy(-1); }},
            {"std::stable_sort, QCollator::compare",
             [&] {
                 std::stable_sort(Copy.begin(), Copy.end(),
                                  [&](const QString& A, const QString& B) { return Collator.compare(A, B) < 0; });
             },
             [&] { Copy = Data.Phrases; }});

    std::vector<int32_t> Rows;
    TStoredKeys TwoKeys(QStringLiteral("SortByCount=2\nSortBy=1\nSortBy1=0\n"));
    Compare(Runs,
            {"  sort by two keys", [&] { TwoKeys.ReadInto(View.View); },
             [&] { View.View.SetSortBy(-1); }},
            {"std::stable_sort, two QCollator::compare",
             [&] {
                 std::stable_sort(Rows.begin(), Rows.end(), [&](int32_t A, int32_t B) {
                     const int Group = Collator.compare(Data.Groups[size_t(A)], Data.Groups[size_t(B)]);
                     return Group != 0 ? Group < 0
                                       : Collator.compare(Data.Phrases[size_t(A)], Data.Phrases[size_t(B)]) < 0;
                 });
             },
             [&] {
                 Rows.resize(size_t(RowCount));
                 std::iota(Rows.begin(), Rows.end(), 0);
             }});

    View.View.SetSortBy(-1);
    TTextFilter* Filter = FilterOf(View.View);
    const QString Pattern = QStringLiteral("t i m p");
    int Found = 0;
    Compare(Runs,
            {"  filter \"t i m p\" (intelligent)", [&] { Filter->SetPattern(Pattern); },
             [&] { Filter->SetPattern({}); }},
            {"QString::contains over the same cells", [&] {
                 Found = 0;
                 for (size_t Row = 0; Row < Data.Phrases.size(); ++Row)
                     if (Data.Phrases[Row].contains(Pattern, Qt::CaseInsensitive)
                         || Data.Groups[Row].contains(Pattern, Qt::CaseInsensitive))
                         ++Found;
             }});
    std::printf("  rows passing the filter: %d of %d (contains alone finds %d)\n", View.View.FilteredRowCount(),
                RowCount, Found);
    Filter->SetPattern({});
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    InitCharset(); // the decoders the program reads text with
    // Collation by a real language, not the C locale's code-point order.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    for (const int RowCount : {1'000, 10'000, 100'000, LargestRowCount})
        CompareAt(RowCount);

    const TData Data(LargestRowCount);
    const size_t Before = AllocatedBytes();
    TBenchView Big(Data);
    const size_t ViewBytes = AllocatedBytes() - Before;

    const TData SmallData(SmallRowCount);
    TBenchView Small(SmallData);
    const auto Paint = [](const char* Name, TDView& View) {
        View.ScrollTo(0, View.MaxOfsY / 2);
        return TTimed{Name, [&View] {
                          View.Invalidate();
                          View.FillIfNeeded();
                      }};
    };
    Compare(PaintRuns, Paint("one paint, 1,000,000 rows", Big.View), Paint("one paint, 100 rows", Small.View));

    std::printf("the view's own memory: %.2f bytes per row (%zu bytes for %d rows)\n",
                double(ViewBytes) / LargestRowCount, ViewBytes, LargestRowCount);
    return 0;
}
