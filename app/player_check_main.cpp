// Tells the client, by its exit status, whether the player works on this computer: 0 when
// libmpv opens and makes a core with the player's options, 1 when it does not.
#include "platform/mpv/MpvCore.h"
#include "platform/mpv/MpvLibrary.h"

#include <cstdlib>

int main()
{
    mpv_handle *core = CreateMpvCore(std::getenv("ZORBIDUD_MPV_AO"));
    if (!core)
        return 1;
    Mpv().terminate_destroy(core);
    return 0;
}
