#pragma once

struct mpv_handle;

// Makes and initialises a libmpv core with the player's options; `audioOutput` names
// libmpv's audio output ("null" for none), null or "auto" for libmpv's own choice. Null
// when libmpv cannot be opened or refuses the core.
mpv_handle *CreateMpvCore(const char *audioOutput);
