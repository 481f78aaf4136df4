// The options menu: "BP Noise", "Load", "Save" and "Help". Drawing and the pop-up list are the
// toolkit's; the menu carries the file and help actions the editor calls for a chosen entry.
#pragma once

#include <cstdint>
#include <string>

#include "COptionMenu.h"

class APlugin;

class CAPluginOptionMenu : public VSTGUI::COptionMenu {
public:
    CAPluginOptionMenu(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                       VSTGUI::CBitmap* background, VSTGUI::CBitmap* bgWhenClick, int32_t style, APlugin* effect);
    ~CAPluginOptionMenu() override;

    // Every failure below is reported on standard error and in the desktop's error box.
    // "Load": a program file chosen by the user, or the default file on a desktop without any
    // dialog program, applied to the effect. A file that is not a valid program of this effect,
    // or a dialog that fails, changes nothing.
    void loadProgram();
    // "Save": the effect's current program to a chosen file (".fxp" added to a bare name, asking
    // first when that file exists), or to the default file without a dialog program. A failed
    // dialog saves nothing; a folder is refused.
    void saveProgram();
    // "Help": opens the manual named in the machine settings; nothing happens without one, and a
    // manual that cannot be opened is reported with its path.
    void openHelpFile();

    // Where programs go without a file dialog: <config>/tarvelo-meter/TarveloMeter.fxp.
    static std::string defaultProgramPath();

private:
    // The window the file dialogs belong to.
    void* dialogOwner() const;

    APlugin* effect;
};
