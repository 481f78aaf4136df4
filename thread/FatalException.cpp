#include "FatalException.h"

#include "Kernel.h"

#include <cstdlib>
#include <cstring>

void fatalException(const char* title, const char* message) {
    const char* text = std::strlen(message) >= 2 ? message + 2 : message;
    Kernel::fatalMessageBox(title, text);
    std::exit(-1);
}
