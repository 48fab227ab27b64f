#pragma once
// Whether a text matches a search pattern: with or without case and
// diacritic marks, plainly from the text's start or in the intelligent mode,
// where "t i m p" finds "this is my pen" word by word.

#include <QObject>
#include <QString>

#include <functional>

class TTextFilter;
using TTextFilterEvent = std::function<void(TTextFilter* Sender)>;

// A QObject so that a window editing the filter notices when its owner
// frees it.
class TTextFilter : public QObject {
    Q_OBJECT
public:
    TTextFilter();

    // Back to an empty pattern and the default switches; OnUpdate follows.
    void Clear();
    bool IsEmpty() const { return FPattern.isEmpty(); }
    bool Accept(QStringView Text) const;
    // The text as Accept compares it: without diacritic marks and
    // upper-cased by the user's locale, as the switches say.
    virtual QString Normalize(const QString& T) const;

    const QString& Pattern() const { return FPattern; }
    void SetPattern(const QString& Value);
    bool IgnoreCaseSensitive() const { return FIgnoreCaseSensitive; }
    void SetIgnoreCaseSensitive(bool Value);
    bool IgnoreDiacriticMarks() const { return FIgnoreDiacriticMarks; }
    void SetIgnoreDiacriticMarks(bool Value);
    // Stored and announced; no matching rule uses it.
    bool WholeWords() const { return FWholeWords; }
    void SetWholeWords(bool Value);
    bool IntelligentMode() const { return FIntelligentMode; }
    void SetIntelligentMode(bool Value);

    // Called after every change; Clear keeps it.
    TTextFilterEvent OnUpdate;

private:
    void NormalizeInto(QStringView T, QString& R) const;
    template <class T>
    void Change(T& Field, const T& Value);
    void Update();

    QString FPattern;
    bool FIgnoreCaseSensitive = true;
    bool FIgnoreDiacriticMarks = true;
    bool FWholeWords = false;
    bool FIntelligentMode = true;
    // The pattern as compared, made again at every change.
    QString FNormalizedPattern;
    // The text Accept compares, kept so that its room serves the next one.
    mutable QString FCompared;
};
