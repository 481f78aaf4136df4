#include "CAPluginOptionMenu.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "APlugin.h"
#include "CFrame.h"
#include "DesktopServices.h"
#include "MachineSettings.h"
#include "ProgramFile.h"
#include "backend/PlatformWindow.h"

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

constexpr const char* kMessageTitle = "Tarvelo Meter";

// A failure the user must see: standard error always, and the desktop's error box where there is
// one (the user is at the window, not at a terminal). Any thread.
void reportFailure(const std::string& text) {
    std::fprintf(stderr, "Tarvelo Meter: %s\n", text.c_str());
    DesktopServices::showError(kMessageTitle, text);
}

// Where a Load or Save goes: the file the user picked (chosen), or the default file when the
// desktop has no dialog program at all; nothing when the user cancelled, the dialog failed or no
// default file can be named.
std::optional<std::string> programPath(DesktopServices::DialogMode mode, const char* title, const char* nothingDone,
                                       void* owner, bool& chosen) {
    const std::string fallback = CAPluginOptionMenu::defaultProgramPath();
    const auto choice = DesktopServices::chooseFile(mode, title, fallback, kFilterName, kPattern, owner);
    chosen = choice.outcome == DesktopServices::DialogOutcome::Chosen;
    switch (choice.outcome) {
        case DesktopServices::DialogOutcome::Chosen: return choice.path;
        case DesktopServices::DialogOutcome::Cancelled: return std::nullopt;
        case DesktopServices::DialogOutcome::Failed:
            reportFailure("The file dialog failed (" + choice.failure + "); " + nothingDone + ".");
            return std::nullopt;
        case DesktopServices::DialogOutcome::Unavailable: break;
    }
    if (fallback.empty()) {
        std::fprintf(stderr, "Tarvelo Meter: no home or configuration folder; %s\n", nothingDone);
        return std::nullopt;
    }
    return fallback;
}

}  // namespace

void* CAPluginOptionMenu::dialogOwner() const {
    // The editor's own window; without one (headless), the host's window it would sit in.
    VSTGUI::CFrame* frame = getFrame();
    if (!frame) return nullptr;
    if (VSTGUI::PlatformWindow* window = frame->getPlatformWindow())
        if (void* handle = window->nativeHandle()) return handle;
    return frame->getSystemWindow();
}

void CAPluginOptionMenu::loadProgram() {
    if (!effect) return;
    bool chosen = false;
    const auto path =
        programPath(DesktopServices::DialogMode::Open, "Load program", "no program was loaded", dialogOwner(), chosen);
    if (!path) return;
    std::string why;
    const auto program = ProgramFile::readFile(*path, &why);
    if (!program) {
        reportFailure("Program " + *path + " not loaded: " + why);
        return;
    }
    program->applyTo(*effect);
}

void CAPluginOptionMenu::saveProgram() {
    if (!effect) return;
    bool chosen = false;
    auto path = programPath(DesktopServices::DialogMode::Save, "Save program", "the program was not saved",
                            dialogOwner(), chosen);
    if (!path) return;
    std::error_code ec;
    if (chosen) {
        if (std::filesystem::is_directory(*path, ec)) {
            reportFailure("Program not saved: " + *path + " is a folder.");
            return;
        }
        // A name typed without an extension gets the one hosts look for. The dialog confirmed
        // overwriting the name as typed, so the name with the extension needs its own consent.
        if (std::filesystem::path(*path).extension().empty()) {
            *path += ".fxp";
            if (std::filesystem::exists(std::filesystem::symlink_status(*path, ec))) {
                const auto answer =
                    DesktopServices::askYesNo(kMessageTitle, *path + " already exists. Do you want to replace it?");
                if (answer == DesktopServices::Answer::Failed)
                    reportFailure("The question dialog failed; the program was not saved.");
                if (answer != DesktopServices::Answer::Yes) return;
            }
        }
    } else {
        std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), ec);
    }
    std::string why;
    if (!ProgramFile::fromEffect(*effect).writeFile(*path, &why)) reportFailure("Program not saved: " + why);
}

void CAPluginOptionMenu::openHelpFile() {
    const auto helpFile = MachineSettings().helpFile();
    if (!helpFile) return;
    // Runs on the opener's reaper thread, perhaps after the editor has closed: strings only.
    auto cannotOpen = [path = *helpFile](const std::string& reason) {
        reportFailure("Cannot open the manual " + path + ": " + reason + ".");
    };
    if (!DesktopServices::openDocument(*helpFile, cannotOpen))
        cannotOpen("no program to open documents could be started");
}
