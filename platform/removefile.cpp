// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/removefile.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <unistd.h>

bool remove_closed_file(const char *path)
{
    // about a third of a second in all
    for (int wait_ms = 5; wait_ms <= 160; wait_ms *= 2) {
        if (::unlink(path) == 0 || errno == ENOENT)
            return true;
        if (errno != EBUSY)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    }
    return ::unlink(path) == 0 || errno == ENOENT;
}
