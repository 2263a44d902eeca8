// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Removes a file this process has just closed. A file server (SMB through FUSE) may still hold the file open for a
// moment after the close and refuse with EBUSY meanwhile: the removal is tried again for a little while. false, with
// errno set, when the file stays.
bool remove_closed_file(const char *path);
