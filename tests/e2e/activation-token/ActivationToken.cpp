// Asks the Wayland compositor for an activation token and prints it, as a
// launcher does before it starts a program (XDG_ACTIVATION_TOKEN).

#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>

namespace {

// Set by Global during the first roundtrip; stays null when the compositor does not offer the
// interface.
xdg_activation_v1* Activation = nullptr;
bool Done = false;

void Global(void*, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t)
{
    if (std::strcmp(Interface, xdg_activation_v1_interface.name) == 0)
        Activation = static_cast<xdg_activation_v1*>(wl_registry_bind(Registry, Name, &xdg_activation_v1_interface, 1));
}

// Nothing to do here, but the registry listener needs a handler for this event too.
void GlobalRemove(void*, wl_registry*, uint32_t) {}

void TokenDone(void*, xdg_activation_token_v1*, const char* Token)
{
    // The token is all that goes to standard output; errors go to stderr, so a script can capture
    // the output as it is.
    std::printf("%s\n", Token);
    Done = true;
}

const wl_registry_listener RegistryListener = {Global, GlobalRemove};
const xdg_activation_token_v1_listener TokenListener = {TokenDone};

} // namespace

int main()
{
    wl_display* Display = wl_display_connect(nullptr);
    if (!Display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 2;
    }
    wl_registry* Registry = wl_display_get_registry(Display);
    wl_registry_add_listener(Registry, &RegistryListener, nullptr);
    // Waits until the compositor has announced its globals; before that Activation would still be
    // null.
    wl_display_roundtrip(Display);
    if (!Activation) {
        std::fprintf(stderr, "the compositor has no xdg_activation_v1\n");
        return 3;
    }
    xdg_activation_token_v1* Token = xdg_activation_v1_get_activation_token(Activation);
    xdg_activation_token_v1_add_listener(Token, &TokenListener, nullptr);
    xdg_activation_token_v1_commit(Token);
    // Each dispatch sends what is pending, the commit included, and waits for events. A lost
    // connection gives -1 and ends the loop with exit code 1.
    while (!Done && wl_display_dispatch(Display) != -1) {
    }
    return Done ? 0 : 1;
}
