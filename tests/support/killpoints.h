// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A copy of the program killed at a chosen step: a test program that uses this has its own rename, unlink and fsync
// standing in front of the C library's, and in the process that armed them (a child) they raise SIGKILL just before
// or just after the chosen call.
struct KillPoint
{
    const char *call = "";  // "rename", "unlink" or "fsync"
    int nth = 0;            // the how-manieth such call; 0: none
    bool after = false;
};

void arm_kill_point(const KillPoint &point);
