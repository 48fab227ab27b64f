#pragma once
// The two phrase lists, questions and answers, read once at start.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

class TFile;

// One list of phrases. The texts share one buffer, so a list of a million
// lines costs a handful of allocations instead of one per phrase; the start
// offsets form the growable array whose capacity follows GrowCapacity.
class TPhraseList {
public:
    int32_t Count() const { return FCount; }
    int64_t Capacity() const { return int64_t(FStarts.size()); }
    QStringView Phrase(int32_t Index) const;
    void Append(QStringView Text);
    // The next line of File as a phrase, decoded straight into the text.
    void AppendLine(TFile& File);
    // Room for Units more code units of text, so that appending moves nothing.
    void ReserveText(qsizetype Units);
    void Clear();

private:
    void StartPhrase();

    QString FText;
    std::vector<qsizetype> FStarts;
    int32_t FCount = 0;
};

constexpr int PhraseKindCount = 2; // kind 0 the questions, kind 1 the answers
constexpr int PhraseFileCount = 2;

extern TPhraseList PhraseLists[PhraseKindCount];

QString PhraseFileName(int Kind, int Number);
void LoadPhraseLists();
void FreePhraseLists();
