#pragma once

// A write past the file size limit then fails with EFBIG like any other failed write, instead of the
// kernel ending the program with SIGXFSZ. Start-up calls it once.
void ignore_file_size_signal();
