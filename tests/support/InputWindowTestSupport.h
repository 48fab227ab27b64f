#pragma once
// Drives an input window while its caller waits in it.

#include <QTimer>

#include <functional>

// Runs Steps once the window's own loop runs, that is, once it is shown.
inline void WhenShown(std::function<void()> Steps) { QTimer::singleShot(0, std::move(Steps)); }
