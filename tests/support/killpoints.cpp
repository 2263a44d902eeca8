// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/killpoints.h"

#include <csignal>
#include <cstring>
#include <dlfcn.h>

namespace {

// The armed point, and how many calls of its kind have started since arming; arm_kill_point resets
// both.
KillPoint armed;
int calls_seen = 0;

void reached(const char *call, bool after)
{
    if (armed.nth == 0 || std::strcmp(call, armed.call) != 0)
        return;
    if (!after)
        ++calls_seen;
    if (calls_seen == armed.nth && after == armed.after)
        std::raise(SIGKILL);
}

template <typename Function>
Function next_definition(const char *name)
{
    // RTLD_NEXT finds the next definition in lookup order, which is the library function these
    // wrappers stand in front of.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

void arm_kill_point(const KillPoint &point)
{
    armed = point;
    calls_seen = 0;
}

extern "C" int rename(const char *from, const char *to)
{
    // The real function is looked up once, on the first call.
    static const auto next = next_definition<int (*)(const char *, const char *)>("rename");
    reached("rename", false);
    const int result = next(from, to);
    reached("rename", true);
    return result;
}

extern "C" int unlink(const char *path)
{
    static const auto next = next_definition<int (*)(const char *)>("unlink");
    reached("unlink", false);
    const int result = next(path);
    reached("unlink", true);
    return result;
}

extern "C" int fsync(int fd)
{
    static const auto next = next_definition<int (*)(int)>("fsync");
    reached("fsync", false);
    const int result = next(fd);
    reached("fsync", true);
    return result;
}
