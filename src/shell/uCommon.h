#pragma once
// The framework's start and end around the program's main window.

class TDForm;

void CommonCreate(bool ReducedStart);
void CommonForm(TDForm* MainForm);
void CommonFree();

// The main window handed to CommonForm; null before and after.
TDForm* ApplicationMainForm();
