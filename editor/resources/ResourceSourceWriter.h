// Writes the C++ source that embeds the encoded pictures and maps ids to them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ResourceSourceWriter {
public:
    // Identical pictures (the default and the plain background) share one array.
    static void write(const std::string& path, const std::map<int, std::vector<std::uint8_t>>& files);
    // The same pictures as a Windows resource script (`<id> BITMAP "<bmp-dir>/bitmap_<id>.bmp"`),
    // for a build that links them as the module's own bitmap resources instead.
    static void writeResourceScript(const std::string& path, const std::string& bmpDir,
                                    const std::map<int, std::vector<std::uint8_t>>& files);

private:
    static void writeIfChanged(const std::string& path, const std::string& text);
};
