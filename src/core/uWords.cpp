/*
 * Reads the question and answer files into the global PhraseLists, whose phrases are views into
 * one text buffer per list. LoadPhraseLists empties both lists and reserves room from the file
 * sizes, then appends each line as a phrase. A view from Phrase holds only until its list is next
 * changed.
 */
#include "core/uWords.h"

#include "files/uFile.h"
#include "files/uFiles.h"
#include "messages/uMsg.h"
#include "messages/uTypes.h"
#include "platform/uMemory.h"

#include <QFileInfo>

TPhraseList PhraseLists[PhraseKindCount];

namespace {
const char* const PhrasePrefixes[PhraseKindCount] = {"Question", "Answer"};

void ReadPhraseFile(const QString& FileName, TPhraseList& List)
{
    TFile File;
    if (!File.Open(FileName, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN))
        return;
    // A file has no fewer bytes than its text has code units.
    List.ReserveText(File.FileSize());
    while (!File.Eof())
        List.AppendLine(File);
    File.Close();
}
} // namespace

// Index must lie in 0 to Count() - 1. With starts 0 and 5 in 12 units of text, Phrase(1) is units
// 5 to 11.
QStringView TPhraseList::Phrase(int32_t Index) const
{
    const qsizetype Start = FStarts[size_t(Index)];
    // Slots from FCount on are spare, so the last phrase ends with the text.
    const qsizetype End = Index + 1 < FCount ? FStarts[size_t(Index) + 1] : FText.size();
    return QStringView(FText).mid(Start, End - Start);
}

// Must run before the phrase's text is added, since the current end of FText becomes its start.
void TPhraseList::StartPhrase()
{
    int64_t Needed = int64_t(FCount) + 1;
    if (GrowCapacity(Capacity(), Needed))
        FStarts.resize(size_t(Needed));
    FStarts[size_t(FCount++)] = FText.size();
}

void TPhraseList::Append(QStringView Text)
{
    StartPhrase();
    FText += Text;
}

void TPhraseList::AppendLine(TFile& File)
{
    StartPhrase();
    File.ReadlnAppend(FText);
}

void TPhraseList::ReserveText(qsizetype Units)
{
    if (FText.size() + Units <= FText.capacity())
        return;
    FText.reserve(FText.size() + Units);
    AdviseHugePages(FText.data(), size_t(FText.capacity()) * sizeof(QChar));
}

void TPhraseList::Clear()
{
    FText = QString();
    // The swap releases the memory, which clear() would keep.
    std::vector<qsizetype>().swap(FStarts);
    FCount = 0;
}

// Kind 1 and Number 0 give DataFolder followed by "Answer0.txt".
QString PhraseFileName(int Kind, int Number)
{
    return DataFolder + QString::fromLatin1(PhrasePrefixes[Kind]) + QString::number(Number) + QStringLiteral(".txt");
}

void LoadPhraseLists()
{
    try {
        // The text of all files of a kind at once: growing it would move what
        // was read, touching its memory twice.
        for (int Kind = 0; Kind < PhraseKindCount; ++Kind) {
            PhraseLists[Kind].Clear();
            qsizetype Size = 0;
            for (int Number = 0; Number < PhraseFileCount; ++Number)
                Size += QFileInfo(ExpandPath(PhraseFileName(Kind, Number))).size();
            PhraseLists[Kind].ReserveText(Size);
        }
        // An Exception here ends the loading but keeps the phrases already read.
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
