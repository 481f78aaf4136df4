// How a test sees a process that ended through exit(-1) after a fatal box: Windows hands the parent
// the whole -1, POSIX only its low byte, 255.
#pragma once

#if defined(_WIN32)
constexpr int kFatalExitStatus = -1;
#else
constexpr int kFatalExitStatus = 255;
#endif
