// The editor as it would look at the end of a file: an effect with the same settings opens its
// editor on the headless backend, is given the file's last readings, refreshes and idles once as
// in a host, and its window goes to a PNG file.
#pragma once

#include <string>

#include "MeterSettings.h"
#include "MeterSummary.h"

class EditorPicture {
public:
    // False with error set when the editor does not open or the file cannot be written.
    static bool write(const MeterSettings& settings, int sampleRate, const MeterSummary& meter, const std::string& path,
                      std::string& error);
};
