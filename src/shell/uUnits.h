#pragma once
// The framework's unit initialization and finalization, run explicitly by the
// program's entry in a fixed order (static constructors have none across files).

void InitializeUnits();
void FinalizeUnits();
