// tvlm-analyse: the Tarvelo Meter engine over audio files, with a report of what the meter showed,
// EBU R128 loudness, the editor's picture at the end and a plot over time.
#include <cstdio>
#include <string>

#include "AnalyseOptions.h"
#include "FileAnalyser.h"
#include "ProgressBar.h"
#include "ReportWriter.h"

int main(int argc, char** argv) {
    AnalyseOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "tvlm-analyse: %s\n%s", error.c_str(), "Try 'tvlm-analyse --help'.\n");
        return 1;
    }
    if (options.help) {
        std::fputs(AnalyseOptions::usage(), stdout);
        return 0;
    }

    ProgressBar progress(!options.quiet);
    FileAnalyser analyser(options, progress);
    ReportWriter writer(stdout, options.format);
    writer.begin();
    int status = 0;
    for (const std::string& file : options.files) {
        const FileReport report = analyser.analyse(file, options.files.size());
        if (!report.ok) {
            std::fprintf(stderr, "tvlm-analyse: %s: %s\n", file.c_str(), report.error.c_str());
            status = 2;
        } else if (report.nonFiniteSamples > 0 && !options.quiet) {
            std::fprintf(stderr, "tvlm-analyse: %s: warning: %lld samples are NaN or infinite\n", file.c_str(),
                         static_cast<long long>(report.nonFiniteSamples));
        }
        writer.add(report);
    }
    writer.end();
    if (std::ferror(stdout) || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tvlm-analyse: cannot write the report\n");
        return 2;
    }
    return status;
}
