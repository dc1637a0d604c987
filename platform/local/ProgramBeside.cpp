/*
 * Replaces the file name in the running program's path, read through /proc/self/exe, with `name`,
 * keeping the folder.
 */
#include "platform/local/ProgramBeside.h"

#include <unistd.h>

std::string ProgramBeside(const char *name)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return name;
    const std::string path(self, std::size_t(length));
    return path.substr(0, path.rfind('/') + 1) + name;
}
