#include "core/uWords.h"

#include "files/uFile.h"
#include "files/uFiles.h"
#include "messages/uMsg.h"
#include "messages/uTypes.h"

TPhraseList PhraseLists[PhraseKindCount];

namespace {
const char* const PhrasePrefixes[PhraseKindCount] = {"Question", "Answer"};

// One reused string takes every line, so reading allocates nothing per line.
void ReadPhraseFile(const QString& FileName, TPhraseList& List)
{
    TFile File;
    if (!File.Open(FileName, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN))
        return;
    // A file has no fewer bytes than its text has code units.
    List.ReserveText(File.FileSize());
    QString Line;
    while (!File.Eof()) {
        File.Readln(Line);
        List.Append(Line);
    }
    File.Close(true, false);
}
} // namespace

QStringView TPhraseList::Phrase(int32_t Index) const
{
    const qsizetype Start = FStarts[size_t(Index)];
    const qsizetype End = Index + 1 < FCount ? FStarts[size_t(Index) + 1] : FText.size();
    return QStringView(FText).mid(Start, End - Start);
}

void TPhraseList::Append(QStringView Text)
{
    int64_t Needed = int64_t(FCount) + 1;
    if (GrowCapacity(Capacity(), Needed))
        FStarts.resize(size_t(Needed));
    FStarts[size_t(FCount)] = FText.size();
    FText += Text;
    ++FCount;
}

void TPhraseList::ReserveText(qsizetype Units) { FText.reserve(FText.size() + Units); }

void TPhraseList::Clear()
{
    FText = QString();
    std::vector<qsizetype>().swap(FStarts);
    FCount = 0;
}

QString PhraseFileName(int Kind, int Number)
{
    return DataFolder + QString::fromLatin1(PhrasePrefixes[Kind]) + QString::number(Number) + QStringLiteral(".txt");
}

void LoadPhraseLists()
{
    try {
        for (TPhraseList& List : PhraseLists)
            List.Clear();
        for (int Number = 0; Number < PhraseFileCount; ++Number)
            for (int Kind = 0; Kind < PhraseKindCount; ++Kind)
                ReadPhraseFile(PhraseFileName(Kind, Number), PhraseLists[Kind]);
    } catch (const Exception& E) {
        LogException(E);
    }
}

void FreePhraseLists()
{
    try {
        for (TPhraseList& List : PhraseLists)
            List.Clear();
    } catch (const Exception& E) {
        LogException(E);
    }
}
