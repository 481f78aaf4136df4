// The machine settings file as any bytes, read through the same file path the plug-in uses, and
// held to a plain model of its rules: lines end at '\n' only, a line of more than 1024 bytes is
// skipped, '\r' at a line's end is dropped, the last "Help_file=" line wins, and a value that is
// empty, longer than 255 bytes or holds a NUL byte leaves no usable value.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "MachineSettings.h"

namespace {

std::optional<std::string> model(const std::string& text) {
    const std::string key = "Help_file=";
    std::optional<std::string> found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() > 1024) continue;
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::string value = line.substr(key.size());
        if (value.size() > MachineSettings::kMaxValueBytes || value.find('\0') != std::string::npos)
            found.reset();
        else
            found = value;
    }
    if (found && found->empty()) return std::nullopt;
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("tvlm-settings", 0);
    if (fd < 0) __builtin_trap();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) __builtin_trap();
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (MachineSettings(path).helpFile() != model(text)) __builtin_trap();
    return 0;
}
