#pragma once
// The functions and constants of the expression language.

// Fills the namespace once at start; the parser reads it afterwards.
void RegisterFunctionLibrary();
