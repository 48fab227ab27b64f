#pragma once
// Helpers shared by the tests.

#include "messages/uTypes.h"

#include <QApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

// Failed comparisons show the texts themselves.
void PrintTo(const QString& Text, std::ostream* Out);

// A fresh temporary folder for one test, removed afterwards.
class TTestFolder {
public:
    TTestFolder();
    // The folder's path, ending with "/".
    QString Path() const { return FPath; }
    QString File(const QString& Name) const { return FPath + Name; }
    void Write(const QString& Name, const QByteArray& Content) const;
    QByteArray Read(const QString& Name) const;
    // Copies the files of the folder Source into the folder Name, made here.
    void CopyFiles(const QString& Source, const QString& Name) const;

private:
    QTemporaryDir FDir;
    QString FPath;
};

// Gives a program-wide variable another value while it lives and puts the
// old one back; with no value given it only puts the old one back, for a
// fixture that sets the variable itself.
template <class T>
class TValueAt {
public:
    TValueAt(T& Variable, const T& Value) : FVariable(Variable), FSaved(Variable) { Variable = Value; }
    explicit TValueAt(T& Variable) : FVariable(Variable), FSaved(Variable) {}
    ~TValueAt() { FVariable = FSaved; }
    TValueAt(const TValueAt&) = delete;
    TValueAt& operator=(const TValueAt&) = delete;

private:
    T& FVariable;
    T FSaved;
};

// Points a program-wide folder variable (WorkFolder, TempFolder, ...)
// elsewhere while it lives.
using TFolderAt = TValueAt<QString>;

// Points the protected rewrite's temporary copies into "tmp/" of a test's own
// folder, so that test programs running side by side never share a copy.
class TTempFolderGuard {
public:
    explicit TTempFolderGuard(const QString& Folder);

private:
    TFolderAt FAt;
};

// A main log of the test's own, in a fresh folder, while it lives.
class TTestMainLog {
public:
    TTestMainLog();
    ~TTestMainLog();
    TTestMainLog(const TTestMainLog&) = delete;
    TTestMainLog& operator=(const TTestMainLog&) = delete;
    // Each entry of the file so far as "<type letter>\t<message>", without
    // its time stamp.
    QStringList Entries() const;

private:
    TTestFolder FFolder;
};

// Answers every message with the given button caption (or -1 when the message
// does not offer it) and records the messages; restores the previous state
// when it goes.
class TMessageAnswers {
public:
    explicit TMessageAnswers(QString Caption = QString());
    ~TMessageAnswers();
    void Answer(const QString& Caption) { FCaption = Caption; }
    struct TShown {
        QString Text;
        QStringList Params;
        TMessageLevel Level;
        QStringList Buttons;
    };
    const std::vector<TShown>& Shown() const { return FShown; }

private:
    QString FCaption;
    std::vector<TShown> FShown;
};

// A message nobody in the test expects fails the test that raised it and is
// answered with "&Ignore" where offered, else not at all, so that no test waits
// on a window. Installed for every test program; a test that expects messages
// says so with TMessageAnswers.
void InstallUnexpectedMessageHook();

// Lets messages reach the real message window while it lives.
class TRealMessageWindow {
public:
    TRealMessageWindow();
    ~TRealMessageWindow();
};

// Runs the GUI thread's event loop (one that may wait, as the program's loops
// do, so the framework's timers are stepped) until the condition holds or the
// time is up; says whether it holds.
bool RunUntil(const std::function<bool()>& Done, int TimeoutMs = 20000);

// The shown top-level window of class T, or nullptr.
template <class T>
T* ShownWindow()
{
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Found = qobject_cast<T*>(Window); Found && Found->isVisible())
            return Found;
    return nullptr;
}

// Puts a clock that only the test moves behind the program's time sources
// and restores the steady clock when it goes. It starts just before the
// 32-bit millisecond tick count wraps, so every tick rule meets the wrap.
class TTestClock {
public:
    TTestClock();
    ~TTestClock();
    int64_t Now() const { return FNow; }
    void Advance(int64_t Milliseconds) { FNow += Milliseconds * 1'000'000; }
    // Moves the clock by Milliseconds in steps of StepMs, giving the
    // framework's timers one idle pass after each step, as a busy event
    // loop would.
    void RunTimers(int64_t Milliseconds, int64_t StepMs = 1);

private:
    int64_t FNow;
};

// The device pixel ratio the tests run at (the offscreen screen's): the pixel
// tests of the framework's drawing run at 1 and at 2.
qreal TestRatio();
// The pixel of a device-pixel picture (a grab, a bitmap's image) at the first
// device pixel of the logical pixel X, Y.
QRgb LogicalPixel(const QImage& Image, int X, int Y);

// A path in the source tree, such as "assets/Sounds/". Tests only read there:
// a folder the program may write to is a copy in a test folder.
QString SourcePath(const QString& Name);

// The path of the program built beside the tests.
QString ProgramPath();
// The path of a helper program of tests/helpers/.
QString HelperPath(const QString& Name);
