// Analyses one file: reads it block by block, runs the meter engine and the EBU R128 measurement
// side by side, and writes the picture and the plot when asked.
#pragma once

#include <string>

#include "AnalyseOptions.h"
#include "FileReport.h"
#include "ProgressBar.h"

class FileAnalyser {
public:
    FileAnalyser(const AnalyseOptions& options, ProgressBar& progress);

    // report.ok is false with report.error set when the file could not be analysed as a whole.
    FileReport analyse(const std::string& path, std::size_t fileCount);

private:
    const AnalyseOptions& options;
    ProgressBar& progress;
};
