#pragma once
// The program's places on the desktop: its menu entry, a launcher on the
// desktop, a command in the user's ~/.local/bin, and the autostart entry that
// starts it minimized at log-on. Each is tested, created or deleted on its
// own; the common options show and switch them.

#include "shell/uCommon.h"

#include <QString>

#include <cstdint>

// Numbered as the options goStartMenuIcon, goDesktopIcon, goQuickLaunchIcon.
enum TShortcutKind : uint8_t { skStartMenu, skDesktop, skQuickLaunch };
constexpr int ShortcutKindCount = skQuickLaunch + 1;

enum TShortcutAction : uint8_t { saTest, saCreate, saDelete };

// The menu entry has the desktop-file ID of the installed one, so that it
// takes its place in the menu instead of doubling it.
QString ShortcutFileName(TShortcutKind Kind);
QString StartupEntryFileName();

// saTest: whether it exists; saCreate and saDelete: whether that succeeded.
bool ProgramShortcut(TShortcutKind Kind, TShortcutAction Action);
// Parameters follow the executable on the command line; "-Minimized" when
// empty.
bool StartupEntry(TShortcutAction Action, const QString& Parameters = {});

// One argument of a desktop entry's Exec value, quoted where it must be.
QString DesktopExecArgument(const QString& Argument);

// Sets the options goStartMenuIcon ... goRunAfterStartUp from what exists
// now: -1 when it does, 0 when not.
void ReadDesktopStates();
// Creates or deletes what one of those four options stands for, as its
// value in CommonParams says; other options are left alone.
void ApplyDesktopOption(TGlobalOption Option);
