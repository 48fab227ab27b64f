#pragma once
// What the window system lets the program do with its top-level windows.

#include <QString>

#include <functional>

// False on Wayland, where the compositor places every window (centring,
// keeping in the work area, stored places) and the program only learns
// positions it cannot use: it then leaves places alone, neither moving
// windows nor storing where they are.
bool ProgramPlacesWindows();

// Whether a window's opacity can be changed: neither Wayland nor the headless
// platform can, and both warn at every try.
bool WindowOpacitySupported();

// The activation token of this start (XDG_ACTIVATION_TOKEN, set by the
// launcher on Wayland), which lets the running instance come to the front.
QString StartActivationToken();

// Runs Activate (QWindow::requestActivate and the like) with Token as the
// activation token, when there is one; Wayland compositors bring a window to
// the front only with a token from the user's own action.
void ActivateWithToken(const QString& Token, const std::function<void()>& Activate);
