#pragma once
// Shortcut values as the menus keep and show them.

#include <QString>

#include <cstdint>

// A shortcut value: the key code in the low byte, with these modifier bits.
constexpr uint16_t scShift = 0x2000;
constexpr uint16_t scCtrl = 0x4000;
constexpr uint16_t scAlt = 0x8000;

// "Shift+Ctrl+S", "Alt+F4"; a key without a name reads "SC: " and the whole
// value in decimal.
QString ShortCutName(uint16_t ShortCut);

// A menu item's shortcut value, kept for the drawing and the tool buttons.
inline constexpr char ShortCutProperty[] = "ShortCut";
