#include "core/uWords.h"

#include "files/uFiles.h"
#include "messages/uMsg.h"
#include "messages/uTypes.h"

#include <QFile>

#include <cerrno>

TPhraseList PhraseLists[PhraseKindCount];

namespace {
const char* const PhrasePrefixes[PhraseKindCount] = {"Question", "Answer"};

// Interim reader: the whole file as UTF-8, split at CR LF, LF or CR.
bool ReadPhraseFile(const QString& FileName, TPhraseList& List)
{
    QFile File(FileName);
    while (!File.open(QIODevice::ReadOnly)) {
        const int Error = errno ? errno : ENOENT;
        if (!IOErrorRetry(FileName, Error))
            return false;
    }
    QString Text = QString::fromUtf8(File.readAll());
    if (Text.startsWith(QChar(0xFEFF)))
        Text.remove(0, 1);
    qsizetype LineStart = 0;
    const qsizetype Length = Text.size();
    for (qsizetype i = 0; i < Length; ++i) {
        const QChar C = Text[i];
        if (C != u'\n' && C != u'\r')
            continue;
        List.Append(QStringView(Text).mid(LineStart, i - LineStart));
        if (C == u'\r' && i + 1 < Length && Text[i + 1] == u'\n')
            ++i;
        LineStart = i + 1;
    }
    if (LineStart < Length)
        List.Append(QStringView(Text).mid(LineStart));
    return true;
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
