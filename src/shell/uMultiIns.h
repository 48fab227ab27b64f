#pragma once
// One running instance per executable file: a second start hands its command
// line to the running instance and ends.

#include <QString>

class QWidget;

// True: this process is the instance and now serves hand-overs. False: another
// instance runs and has been handed this process's command line (or did not
// answer, which has been reported); the caller ends the process with exit code 1.
bool InitSingleInstance();

// The executable's real path: copies in other folders are other instances,
// links to the same file are the same one.
QString InstanceName();

// What a hand-over does to the main window: a hidden one is shown, a minimized
// one stays minimized, any other comes to the front.
void BringMainFormForward(QWidget* MainForm);

// Unit finalization: stops serving and releases the instance.
void FinalizeSingleInstance();
