// Misuse of a thread, event or mutex object ends the process: the box shows the title and the
// message without its opening line break and tab, then the C runtime's normal exit with status -1.
#pragma once

[[noreturn]] void fatalException(const char* title, const char* message);
