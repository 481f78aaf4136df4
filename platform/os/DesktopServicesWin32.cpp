#include "DesktopServices.h"

#include <cstdlib>
#include <cstring>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

bool DesktopServices::openDocument(const std::string& path, std::function<void(const std::string&)> onFailure) {
    if (path.empty()) return false;
    // Values up to 32 are the shell's error codes.
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32 && onFailure) {
        onFailure(result == SE_ERR_NOASSOC ? "no program to show it was found"
                  : result == SE_ERR_FNF || result == SE_ERR_PNF
                      ? "the file does not exist"
                      : "the shell failed with code " + std::to_string(result));
    }
    return true;
}

DesktopServices::FileChoice DesktopServices::chooseFile(DialogMode mode, const std::string& title,
                                                        const std::string& suggestedPath, const std::string& filterName,
                                                        const std::string& pattern, void* owner) {
    char file[MAX_PATH] = {};
    if (suggestedPath.size() < sizeof file) std::memcpy(file, suggestedPath.c_str(), suggestedPath.size());
    // Filter: name, NUL, pattern, NUL, NUL.
    std::string filter = filterName + " (" + pattern + ")";
    filter.push_back('\0');
    filter += pattern;
    filter.push_back('\0');
    filter.push_back('\0');
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = static_cast<HWND>(owner);
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = "fxp";
    ofn.Flags =
        OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | (mode == DialogMode::Save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = mode == DialogMode::Save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    FileChoice choice;
    if (chosen) {
        choice.outcome = DialogOutcome::Chosen;
        choice.path = file;
    } else {
        const DWORD error = CommDlgExtendedError();
        choice.outcome = error == 0 ? DialogOutcome::Cancelled : DialogOutcome::Failed;
        if (error != 0) choice.failure = "the file dialog failed with code " + std::to_string(error);
    }
    return choice;
}

bool DesktopServices::showError(const std::string& title, const std::string& text) {
    return MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND) != 0;
}

DesktopServices::Answer DesktopServices::askYesNo(const std::string& title, const std::string& text) {
    switch (MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND)) {
        case IDYES: return Answer::Yes;
        case IDNO: return Answer::No;
        default: return Answer::Failed;
    }
}

std::string DesktopServices::userConfigDirectory() {
    const char* appData = std::getenv("APPDATA");
    return appData ? std::string(appData) : std::string();
}

bool DesktopServices::programOnPath(const std::string&) { return false; }

int DesktopServices::runAndCapture(const std::vector<std::string>&, std::string& output) {
    output.clear();
    return -1;
}
