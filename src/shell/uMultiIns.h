#pragma once
// One running instance per executable file: a second start hands its command
// line to the running instance and ends.

#include <QString>

class QWidget;

// Before the application object is made, so that a start without a display
// (a script, cron, ssh) hands over all the same: takes the instance's lock or
// hands this process's command line to the running instance. Needs only a
// core application object. False: handed over; the process ends with exit
// code 1. True: go on to InitSingleInstance, which reports what was found.
bool ClaimSingleInstance();

// Claims first unless ClaimSingleInstance ran. True: this process is the
// instance and now serves hand-overs (or it runs unguarded, which has been
// reported). False: another instance runs and has been handed this process's
// command line (or did not answer, which has been reported); the caller ends
// the process with exit code 1.
bool InitSingleInstance();

// The executable's real path: copies in other folders are other instances,
// links to the same file are the same one.
QString InstanceName();

// What a hand-over does to the main window: a hidden one is shown, a minimized
// one stays minimized, any other comes to the front, asking the window system
// with the second start's activation token.
void BringMainFormForward(QWidget* MainForm, const QString& ActivationToken = {});

// Unit finalization: stops serving and releases the instance.
void FinalizeSingleInstance();
