#include "CAPluginOptionMenu.h"

#include <cstdio>
#include <filesystem>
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

void CAPluginOptionMenu::loadProgram() {
    if (!effect) return;
    const std::string fallback = defaultProgramPath();
    const auto choice = DesktopServices::chooseFile(DesktopServices::DialogMode::Open, "Load program", fallback,
                                                    kFilterName, kPattern);
    if (choice.outcome == DesktopServices::DialogOutcome::Cancelled) return;
    const std::string path = choice.outcome == DesktopServices::DialogOutcome::Chosen ? choice.path : fallback;
    if (path.empty()) {
        std::fprintf(stderr, "Tarvelo Meter: cannot load a program: no home or configuration folder\n");
        return;
    }
    std::string why;
    const auto program = ProgramFile::readFile(path, &why);
    if (!program) {
        std::fprintf(stderr, "Tarvelo Meter: program %s not loaded: %s\n", path.c_str(), why.c_str());
        return;
    }
    program->applyTo(*effect);
}

void CAPluginOptionMenu::saveProgram() {
    if (!effect) return;
    const std::string fallback = defaultProgramPath();
    const auto choice = DesktopServices::chooseFile(DesktopServices::DialogMode::Save, "Save program", fallback,
                                                    kFilterName, kPattern);
    if (choice.outcome == DesktopServices::DialogOutcome::Cancelled) return;
    std::string path;
    if (choice.outcome == DesktopServices::DialogOutcome::Chosen) {
        path = choice.path;
        // A name typed without an extension gets the one hosts look for.
        if (std::filesystem::path(path).extension().empty()) path += ".fxp";
    } else {
        path = fallback;
        if (!path.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "Tarvelo Meter: cannot save the program: no home or configuration folder\n");
        return;
    }
    std::string why;
    if (!ProgramFile::fromEffect(*effect).writeFile(path, &why))
        std::fprintf(stderr, "Tarvelo Meter: program not saved: %s\n", why.c_str());
}

void CAPluginOptionMenu::openHelpFile() {
    const auto helpFile = MachineSettings().helpFile();
    if (helpFile) DesktopServices::openDocument(*helpFile);
}
