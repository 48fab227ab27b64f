#pragma once
// Accelerators that stay unique within a window in every language: the
// translated texts lose the English marks, and two texts of a window may
// start with the same letter. Each caption keeps its own mark where no
// earlier caption of its group took the letter; the others get a free letter
// of their own, a word's first one where it can.

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

// Gives every caption of Window that can carry an accelerator (buttons,
// check boxes, labels that name a control, group boxes and the menu bar's
// titles) a letter used once in the window, and the items of each of its
// menus a letter used once in their menu.
void AssignAccelerators(QWidget* Window);
// The same for the items of one menu whose texts were set anew.
void AssignMenuAccelerators(QWidget* Menu);

// Marks a button whose caption is a value it shows (a colour's name), not a
// command: it gets no accelerator.
void SetShowsValue(QWidget* Button);

// The captions that share one set of accelerators: the window's own, then
// one list per menu. Each caption as shown, with its mark.
std::vector<QStringList> AcceleratorGroups(QWidget* Window);

// Gives each caption a letter of its own: a caption keeps its mark while the
// letter is free, the others take the first free letter of a word, else any
// free letter or digit (plain Latin ones first each time); a caption without one has no
// mark. "&&" stays a plain "&".
QStringList UniqueAccelerators(const QStringList& Captions);
