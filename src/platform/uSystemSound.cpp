#include "platform/uSystemSound.h"

#include <alsa/asoundlib.h>
#include <canberra.h>

namespace {
struct TSoundEvent {
    const char* Name;
    const char* ThemeId;
    // Themes without the first sound often have this one.
    const char* FallbackId;
};

constexpr TSoundEvent SoundEvents[] = {
    {"SystemQuestion", "dialog-question", "window-question"},
    {"SystemExclamation", "dialog-warning", nullptr},
    {"SystemHand", "dialog-error", nullptr},
    {"SystemAsterisk", "dialog-information", nullptr},
};

// One context for the whole run: opening the sound output is slow, and the
// context plays asynchronously. It is never freed, so no sound is cut off by
// the end of the run while it still plays.
ca_context* SoundContext()
{
    static ca_context* Context = [] {
        ca_context* Created = nullptr;
        if (ca_context_create(&Created) != CA_SUCCESS)
            return static_cast<ca_context*>(nullptr);
        ca_context_change_props(Created, CA_PROP_APPLICATION_NAME, "Tarvin", nullptr);
        if (ca_context_open(Created) != CA_SUCCESS) {
            ca_context_destroy(Created);
            return static_cast<ca_context*>(nullptr);
        }
        return Created;
    }();
    return Context;
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool Play(ca_context* Context, const char* ThemeId)
{
    // Without a sound card the sound library's output opens and fails at
    // every sound, and would report that on standard error each time.
    snd_lib_error_set_handler(IgnoreAlsaError);
    const bool Played = ca_context_play(Context, 0, CA_PROP_EVENT_ID, ThemeId, nullptr) == CA_SUCCESS;
    snd_lib_error_set_handler(nullptr);
    return Played;
}
} // namespace

void PlaySystemSound(const QString& EventName)
{
    for (const TSoundEvent& Event : SoundEvents) {
        if (EventName != QLatin1String(Event.Name))
            continue;
        ca_context* Context = SoundContext();
        if (Context && !Play(Context, Event.ThemeId) && Event.FallbackId)
            Play(Context, Event.FallbackId);
        return;
    }
}
