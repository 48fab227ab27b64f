#pragma once
// The "Global Options" window of the common menu.

// Opens the nine common options; each changed one takes effect at once.
void ShowGlobalOptions();
