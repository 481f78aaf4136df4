// The module's dynamic symbol table holds the two entries and nothing else a host could bind to.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "ModuleUnderTest.h"

namespace {

TEST(Exports, OnlyTheTwoEntries) {
    const std::string command = std::string("nm -D --defined-only '") + ModuleUnderTest::path() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> symbols;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        // "<address> <type> <name>"; versioned names carry "@..." which is not part of the name.
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name)) continue;
        symbols.insert(name.substr(0, name.find('@')));
    }
    const int status = pclose(pipe);
    if (status != 0 && symbols.empty()) GTEST_SKIP() << "nm (binutils) is not available";
    EXPECT_EQ(symbols, (std::set<std::string>{"VSTPluginMain", "main"}));
}

}  // namespace
