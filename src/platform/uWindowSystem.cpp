#include "platform/uWindowSystem.h"

#include <QGuiApplication>

namespace {
constexpr const char* ActivationTokenVariable = "XDG_ACTIVATION_TOKEN";

// "wayland", "wayland-egl", "wayland-xcomposite-glx", ...
bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
} // namespace

bool ProgramPlacesWindows() { return !OnWayland(); }

bool WindowOpacitySupported() { return !OnWayland() && QGuiApplication::platformName() != QLatin1String("offscreen"); }

QString StartActivationToken() { return qEnvironmentVariable(ActivationTokenVariable); }

// Qt's Wayland platform takes the token from the environment at the request;
// one it did not use goes too, since a token is good for one activation.
void ActivateWithToken(const QString& Token, const std::function<void()>& Activate)
{
    if (Token.isEmpty()) {
        Activate();
        return;
    }
    qputenv(ActivationTokenVariable, Token.toUtf8());
    Activate();
    qunsetenv(ActivationTokenVariable);
}
