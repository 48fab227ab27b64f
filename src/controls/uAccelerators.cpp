/*
 * Collects the captions of a window into groups, works out a distinct letter for each caption of a
 * group and writes the changed texts back. WindowCaptions and MenuCaptions wrap each control or
 * action in a TCaption, AssignGroup passes the plain texts through UniqueAccelerators, and the
 * setters store the result. The order of collection is the priority: of two captions marked with
 * the same letter, the earlier keeps it. The window's controls form one group and each menu
 * another, every group starting with all letters free.
 */
#include "controls/uAccelerators.h"

#include "lang/uDictionary.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <set>

namespace {

// One caption of a group, read and written where it lives.
struct TCaption {
    // Both functions hold a bare pointer to the control or action, so a TCaption must not outlive
    // it.
    std::function<QString()> Get;
    std::function<void(const QString&)> Set;
};

const char* const ShowsValue = "TarvinShowsValue";

// Letters are compared without case, so "F" and "f" count as the same accelerator.
char32_t Folded(QChar C) { return C.toCaseFolded().unicode(); }

// The caption without its marks, "&&" kept as it is; First gets the place
// of the character that the first mark named, -1 without one.
QString WithoutMarks(const QString& Caption, qsizetype* First = nullptr)
{
    QString Result;
    if (First)
        *First = -1;
    // A single "&" is dropped and the next character lands at Result.size(), which is the place
    // recorded; later marks are dropped unrecorded. "Save && &Exit" gives "Save && Exit" and 8. An
    // "&" at the very end marks nothing and stays as text.
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        if (Caption[i] != u'&' || i + 1 == Caption.size()) {
            Result += Caption[i];
            continue;
        }
        if (Caption[i + 1] == u'&') {
            Result += QStringLiteral("&&");
            ++i;
        } else if (First && *First < 0)
            *First = Result.size();
    }
    return Result;
}

// The place for a new mark: the first free character that starts a word,
// else any free one; plain Latin letters and digits before the others.
qsizetype FreePlace(const QString& Caption, const std::set<char32_t>& Used)
{
    const auto Candidate = [&](qsizetype i, bool WordStart, bool Latin) {
        const QChar C = Caption[i];
        if (!C.isLetterOrNumber() || Used.contains(Folded(C)))
            return false;
        if (Latin && C.unicode() >= 128)
            return false;
        // A character right behind "&&" is passed over, so this search never makes a run of three.
        if (i > 0 && Caption[i - 1] == u'&')
            return false;
        return !WordStart || i == 0 || !Caption[i - 1].isLetterOrNumber();
    };
    // Four rounds, the strictest first: Latin word starts, other word starts, any Latin character,
    // any character at all.
    for (const bool WordStart : {true, false})
        for (const bool Latin : {true, false})
            for (qsizetype i = 0; i < Caption.size(); ++i)
                if (Candidate(i, WordStart, Latin))
                    return i;
    return -1;
}

bool Shown(const QWidget* Control, const QWidget* Window)
{
    return Control->isVisibleTo(const_cast<QWidget*>(Window)) || Control == Window;
}

// Reads the widget's actions, so it serves a menu bar as well as a menu.
std::vector<TCaption> MenuCaptions(QWidget* Menu)
{
    std::vector<TCaption> Result;
    for (QAction* Item : Menu->actions())
        if (!Item->isSeparator() && Item->isVisible() && !Item->text().isEmpty())
            Result.push_back({[Item] { return Item->text(); }, [Item](const QString& Text) { Item->setText(Text); }});
    return Result;
}

// The captions of the window's own controls, the menu bar's titles first:
// they are what Alt and a letter open on every desktop.
std::vector<TCaption> WindowCaptions(QWidget* Window)
{
    std::vector<TCaption> Result;
    for (QMenuBar* Bar : Window->findChildren<QMenuBar*>())
        if (Bar->window() == Window) {
            std::vector<TCaption> Titles = MenuCaptions(Bar);
            Result.insert(Result.end(), Titles.begin(), Titles.end());
        }
    // Gathered before the main loop, because a button may come up there earlier than the label
    // that names it.
    std::set<const QWidget*> Named;
    for (QLabel* Label : Window->findChildren<QLabel*>())
        if (Label->buddy() && Label->window() == Window)
            Named.insert(Label->buddy());
    for (QWidget* Control : Window->findChildren<QWidget*>()) {
        // findChildren also reaches into child dialogs, whose controls belong to another window.
        // Visibility is asked relative to Window, so this works before it is shown.
        if (Control->window() != Window || !Shown(Control, Window))
            continue;
        if (auto* Label = qobject_cast<QLabel*>(Control)) {
            // A label's mark leads to its buddy, so a label without a visible one would waste a
            // letter.
            if (Label->buddy() && Shown(Label->buddy(), Window) && Label->textFormat() != Qt::RichText)
                Result.push_back({[Label] { return Label->text(); }, [Label](const QString& Text) { Label->setText(Text); }});
        } else if (auto* Button = qobject_cast<QAbstractButton*>(Control)) {
            // A button that a label names, such as a colour shown as its
            // name, is reached through the label.
            if (!Named.contains(Button) && !Button->property(ShowsValue).toBool() && Button->focusPolicy() != Qt::NoFocus
                && !Button->text().isEmpty())
                Result.push_back(
                    {[Button] { return Button->text(); }, [Button](const QString& Text) { Button->setText(Text); }});
        } else if (auto* Group = qobject_cast<QGroupBox*>(Control)) {
            if (!Group->title().isEmpty())
                Result.push_back({[Group] { return Group->title(); }, [Group](const QString& Text) { Group->setTitle(Text); }});
        }
    }
    return Result;
}

void AssignGroup(const std::vector<TCaption>& Group)
{
    QStringList Captions;
    for (const TCaption& Caption : Group)
        Captions += Caption.Get();
    const QStringList Unique = UniqueAccelerators(Captions);
    for (size_t i = 0; i < Group.size(); ++i)
        if (Unique[qsizetype(i)] != Captions[qsizetype(i)])
            Group[i].Set(Unique[qsizetype(i)]);
}

// A menu is a popup and so its own window(); the test used for the controls would reject it.
std::vector<QWidget*> WindowMenus(QWidget* Window)
{
    std::vector<QWidget*> Result;
    for (QMenu* Menu : Window->findChildren<QMenu*>())
        Result.push_back(Menu);
    return Result;
}

QStringList Texts(const std::vector<TCaption>& Group)
{
    QStringList Result;
    for (const TCaption& Caption : Group)
        Result += Caption.Get();
    return Result;
}

} // namespace

// Must be set before AssignAccelerators runs, which reads it while collecting and does not touch a
// marked button's text.
void SetShowsValue(QWidget* Button) { Button->setProperty(ShowsValue, true); }

// Two passes, so that a caption without a mark cannot take a letter that a later one already
// carries: "Copy", "&Cut" becomes "C&opy", "&Cut". Likewise "&Save", "&Search" becomes "&Save",
// "S&earch".
QStringList UniqueAccelerators(const QStringList& Captions)
{
    QStringList Result = Captions;
    std::set<char32_t> Used;
    std::vector<bool> Kept(size_t(Captions.size()), false);
    for (qsizetype i = 0; i < Captions.size(); ++i) {
        qsizetype At = -1;
        QString Caption = WithoutMarks(Captions[i], &At);
        // At is a valid index whenever it is not negative, as a mark is only recorded with a
        // character after it.
        if (At < 0 || !Caption[At].isLetterOrNumber() || Used.contains(Folded(Caption[At])))
            continue;
        Used.insert(Folded(Caption[At]));
        Kept[size_t(i)] = true;
        Result[i] = Caption.insert(At, u'&');
    }
    for (qsizetype i = 0; i < Captions.size(); ++i) {
        if (Kept[size_t(i)])
            continue;
        QString Caption = WithoutMarks(Captions[i]);
        if (const qsizetype At = FreePlace(Caption, Used); At >= 0) {
            Used.insert(Folded(Caption[At]));
            Caption.insert(At, u'&');
        }
        // With no free character left the caption goes out unmarked, losing a mark that clashed.
        Result[i] = Caption;
    }
    return Result;
}

void AssignAccelerators(QWidget* Window)
{
    AssignGroup(WindowCaptions(Window));
    for (QWidget* Menu : WindowMenus(Window))
        AssignMenuAccelerators(Menu);
}

void AssignMenuAccelerators(QWidget* Menu) { AssignGroup(MenuCaptions(Menu)); }

// Collects with the same functions as AssignAccelerators, so the lists show the very groups within
// which letters are kept apart.
std::vector<QStringList> AcceleratorGroups(QWidget* Window)
{
    std::vector<QStringList> Result{Texts(WindowCaptions(Window))};
    for (QWidget* Menu : WindowMenus(Window))
        Result.push_back(Texts(MenuCaptions(Menu)));
    return Result;
}
