#include "CAPluginOptionMenu.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "APlugin.h"
#include "DesktopServices.h"
#include "MachineSettings.h"
#include "ProgramFile.h"

using namespace VSTGUI;

namespace {

constexpr const char* kFilterName = "VST program";
constexpr const char* kPattern = "*.fxp";

}  // namespace

CAPluginOptionMenu::CAPluginOptionMenu(const CRect& rect, CControlListener* l, int32_t t, CBitmap* background,
                                       CBitmap* clickBackground, int32_t menuStyle, APlugin* owner)
    : COptionMenu(rect, l, t, background, clickBackground, menuStyle), effect(owner) {}

CAPluginOptionMenu::~CAPluginOptionMenu() = default;

std::string CAPluginOptionMenu::defaultProgramPath() {
    const std::string config = DesktopServices::userConfigDirectory();
    if (config.empty()) return {};
    return config + "/tarvelo-meter/TarveloMeter.fxp";
}

namespace {

// Where a Load or Save goes: the file the user picked (chosen), or the default file when the desktop
// offers no dialog; nothing when the user cancelled or no default file can be named.
std::optional<std::string> programPath(DesktopServices::DialogMode mode, const char* title, const char* action,
                                       bool& chosen) {
    const std::string fallback = CAPluginOptionMenu::defaultProgramPath();
    const auto choice = DesktopServices::chooseFile(mode, title, fallback, kFilterName, kPattern);
    chosen = choice.outcome == DesktopServices::DialogOutcome::Chosen;
    if (choice.outcome == DesktopServices::DialogOutcome::Cancelled) return std::nullopt;
    const std::string path = chosen ? choice.path : fallback;
    if (path.empty()) {
        std::fprintf(stderr, "Tarvelo Meter: cannot %s: no home or configuration folder\n", action);
        return std::nullopt;
    }
    return path;
}

}  // namespace

void CAPluginOptionMenu::loadProgram() {
    if (!effect) return;
    bool chosen = false;
    const auto path = programPath(DesktopServices::DialogMode::Open, "Load program", "load a program", chosen);
    if (!path) return;
    std::string why;
    const auto program = ProgramFile::readFile(*path, &why);
    if (!program) {
        std::fprintf(stderr, "Tarvelo Meter: program %s not loaded: %s\n", path->c_str(), why.c_str());
        return;
    }
    program->applyTo(*effect);
}

void CAPluginOptionMenu::saveProgram() {
    if (!effect) return;
    bool chosen = false;
    auto path = programPath(DesktopServices::DialogMode::Save, "Save program", "save the program", chosen);
    if (!path) return;
    if (chosen) {
        // A name typed without an extension gets the one hosts look for.
        if (std::filesystem::path(*path).extension().empty()) *path += ".fxp";
    } else {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), ec);
    }
    std::string why;
    if (!ProgramFile::fromEffect(*effect).writeFile(*path, &why))
        std::fprintf(stderr, "Tarvelo Meter: program not saved: %s\n", why.c_str());
}

void CAPluginOptionMenu::openHelpFile() {
    const auto helpFile = MachineSettings().helpFile();
    if (helpFile) DesktopServices::openDocument(*helpFile);
}
