#include "FileAnalyser.h"

#include <memory>
#include <vector>

#include "AudioFileReader.h"
#include "EditorPicture.h"
#include "FileMeter.h"
#include "LevelHistory.h"
#include "LevelPlot.h"
#include "LoudnessR128.h"

FileAnalyser::FileAnalyser(const AnalyseOptions& o, ProgressBar& p) : options(o), progress(p) {}

FileReport FileAnalyser::analyse(const std::string& path, std::size_t fileCount) {
    FileReport report;
    report.path = path;
    report.settings = options.meter;
    const int block = options.meter.blockFrames;

    AudioFileReader reader;
    if (!reader.open(path, options.channels, block)) {
        report.error = reader.error();
        return report;
    }
    report.container = reader.container();
    report.encoding = reader.encoding();
    report.sampleRate = reader.sampleRate();
    report.fileChannels = reader.fileChannels();
    report.channelLeft = reader.channelsUsed().left;
    report.channelRight = reader.channelsUsed().right;

    std::unique_ptr<LevelHistory> history;
    if (!options.plotPath.empty()) history = std::make_unique<LevelHistory>();
    FileMeter meter(options.meter, reader.sampleRate(), history.get());
    LoudnessR128 loudness;
    if (options.r128 && !loudness.start(reader.sampleRate(), block)) {
        report.error = "EBU R128 measurement refuses " + std::to_string(reader.sampleRate()) + " Hz";
        return report;
    }

    std::vector<float> left(static_cast<std::size_t>(block)), right(static_cast<std::size_t>(block));
    progress.start(path, reader.announcedFrames(), reader.sampleRate());
    for (;;) {
        int frames = 0;
        if (!reader.read(left.data(), right.data(), frames)) {
            progress.finish();
            report.error = reader.error();
            return report;
        }
        if (frames == 0) break;
        // The loudness sees the file's samples before the meter processes them in place (its
        // pass-through leaves them as they are, but the order keeps that no concern here).
        if (options.r128 && !loudness.add(left.data(), right.data(), frames)) {
            progress.finish();
            report.error = "EBU R128 measurement failed";
            return report;
        }
        meter.process(left.data(), right.data(), frames);
        progress.update(reader.framesRead());
    }
    progress.finish();
    report.frames = reader.framesRead();
    report.nonFiniteSamples = reader.nonFiniteSamples();
    report.meter = meter.summary();
    if (options.r128) {
        if (!loudness.finish(report.r128)) {
            report.error = "EBU R128 measurement failed";
            return report;
        }
        report.hasR128 = true;
    }

    if (!options.picturePath.empty()) {
        const std::string out = AnalyseOptions::outputFor(options.picturePath, path, fileCount);
        std::string error;
        if (!EditorPicture::write(options.meter, report.sampleRate, report.meter, out, error)) {
            report.error = "editor picture: " + error;
            return report;
        }
        report.picturePath = out;
    }
    if (history) {
        const std::string out = AnalyseOptions::outputFor(options.plotPath, path, fileCount);
        if (!LevelPlot::write(report, *history, out)) {
            report.error = "plot: cannot write " + out;
            return report;
        }
        report.plotPath = out;
    }
    report.ok = true;
    return report;
}
