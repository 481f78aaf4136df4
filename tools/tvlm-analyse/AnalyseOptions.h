// The command line of tvlm-analyse.
#pragma once

#include <string>
#include <vector>

#include "AudioFileReader.h"
#include "MeterSettings.h"
#include "ReportWriter.h"

struct AnalyseOptions {
    MeterSettings meter;
    AudioFileReader::ChannelChoice channels;
    ReportWriter::Format format = ReportWriter::kTable;
    bool r128 = true;
    bool quiet = false;
    bool help = false;
    std::string picturePath;
    std::string plotPath;
    std::vector<std::string> files;

    // False with error set for bad usage.
    bool parse(int argc, char** argv, std::string& error);

    // Where --png / --plot go for one input of count: the path itself for a single input, else
    // with the input's name inserted before the extension.
    static std::string outputFor(const std::string& path, const std::string& input, std::size_t count);

    static const char* usage();
};
