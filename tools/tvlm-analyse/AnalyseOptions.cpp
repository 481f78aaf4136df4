#include "AnalyseOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool toInt(const std::string& text, long low, long high, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

const char* AnalyseOptions::usage() {
    return "usage: tvlm-analyse [options] FILE...\n"
           "Runs the Tarvelo Meter engine over audio files and reports what the meter showed,\n"
           "with EBU R128 loudness.\n"
           "\n"
           "  --scale plain|K20|K14|K12   meter scale (default plain)\n"
           "  --method rms|leqa           loudness method (default leqa)\n"
           "  --overs N                   full-scale samples that make an over, 1..9 (default 3)\n"
           "  --peak-hold                 holds stay instead of falling back after 10 s\n"
           "  --block N                   frames per block, as a host's buffer, 1..65536 (default 512)\n"
           "  --channels A,B              the two channels to measure (1-based), needed above stereo\n"
           "  --no-r128                   skip integrated loudness, loudness range and true peak\n"
           "  --json                      JSON report (an array, one object per file)\n"
           "  --csv                       CSV report (a header, one row per file)\n"
           "  --png FILE                  the editor as it looks at the end of the file\n"
           "  --plot FILE                 peak and loudness over time as a PNG plot\n"
           "  --quiet                     no progress bar and no notes on standard error\n"
           "  --help                      this text\n"
           "\n"
           "With several files, --png and --plot insert each file's name before the extension.\n"
           "Exit status: 0 all files analysed, 1 bad usage, 2 a file could not be analysed.\n";
}

bool AnalyseOptions::parse(int argc, char** argv, std::string& error) {
    bool json = false, csv = false, optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            files.push_back(arg);
            continue;
        }
        // --name=value as well as --name value.
        std::string name = arg, value;
        bool hasValue = false;
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        const auto takeValue = [&]() {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        const auto noValue = [&]() {
            if (hasValue) error = name + " takes no value";
            return !hasValue;
        };
        long n = 0;
        if (name == "--") {
            optionsEnd = true;
        } else if (name == "--help" || name == "-h") {
            if (!noValue()) return false;
            help = true;
        } else if (name == "--scale") {
            if (!takeValue()) return false;
            if (value == "plain")
                meter.kxx = 0.0f;
            else if (value == "K20" || value == "k20")
                meter.kxx = 1.0f;
            else if (value == "K14" || value == "k14")
                meter.kxx = 2.0f;
            else if (value == "K12" || value == "k12")
                meter.kxx = 3.0f;
            else {
                error = "--scale takes plain, K20, K14 or K12, not '" + value + "'";
                return false;
            }
        } else if (name == "--method") {
            if (!takeValue()) return false;
            if (value == "rms")
                meter.leqA = false;
            else if (value == "leqa")
                meter.leqA = true;
            else {
                error = "--method takes rms or leqa, not '" + value + "'";
                return false;
            }
        } else if (name == "--overs") {
            if (!takeValue()) return false;
            if (!toInt(value, 1, 9, n)) {
                error = "--overs takes a whole number from 1 to 9, not '" + value + "'";
                return false;
            }
            meter.oversLength = static_cast<int>(n);
        } else if (name == "--block") {
            if (!takeValue()) return false;
            if (!toInt(value, 1, 65536, n)) {
                error = "--block takes a whole number from 1 to 65536, not '" + value + "'";
                return false;
            }
            meter.blockFrames = static_cast<int>(n);
        } else if (name == "--peak-hold") {
            if (!noValue()) return false;
            meter.peakHold = true;
        } else if (name == "--channels") {
            if (!takeValue()) return false;
            const auto comma = value.find(',');
            long a = 0, b = 0;
            if (comma == std::string::npos || !toInt(value.substr(0, comma), 1, 4096, a) ||
                !toInt(value.substr(comma + 1), 1, 4096, b)) {
                error = "--channels takes two channel numbers from 1, as A,B, not '" + value + "'";
                return false;
            }
            channels = {static_cast<int>(a), static_cast<int>(b)};
        } else if (name == "--no-r128") {
            if (!noValue()) return false;
            r128 = false;
        } else if (name == "--json") {
            if (!noValue()) return false;
            json = true;
        } else if (name == "--csv") {
            if (!noValue()) return false;
            csv = true;
        } else if (name == "--quiet" || name == "-q") {
            if (!noValue()) return false;
            quiet = true;
        } else if (name == "--png" || name == "--plot") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = name + " needs a file name";
                return false;
            }
            (name == "--png" ? picturePath : plotPath) = value;
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (help) return true;
    if (json && csv) {
        error = "--json and --csv exclude each other";
        return false;
    }
    format = json ? ReportWriter::kJson : csv ? ReportWriter::kCsv : ReportWriter::kTable;
    if (files.empty()) {
        error = "no files given";
        return false;
    }
    return true;
}

std::string AnalyseOptions::outputFor(const std::string& path, const std::string& input, std::size_t count) {
    if (count <= 1) return path;
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    const std::string stem =
        (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) ? path.substr(0, dot) : path;
    const std::string extension = stem.size() < path.size() ? path.substr(stem.size()) : ".png";
    return stem + "-" + baseName(input) + extension;
}
