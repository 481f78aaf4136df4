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

    // "Load": a program file chosen by the user, or the default file without a dialog, applied to
    // the effect. A file that is not a valid program of this effect changes nothing and is
    // reported on standard error.
    void loadProgram();
    // "Save": the effect's current program to a chosen file, or to the default file.
    void saveProgram();
    // "Help": opens the manual named in the machine settings; nothing happens without one.
    void openHelpFile();

    // Where programs go without a file dialog: <config>/tarvelo-meter/TarveloMeter.fxp.
    static std::string defaultProgramPath();

private:
    APlugin* effect;
};
