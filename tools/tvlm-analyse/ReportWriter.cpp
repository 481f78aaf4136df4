#include "ReportWriter.h"

#include <cmath>
#include <string>

#include "Levels.h"

namespace {

// Numbers as text with a fixed number of decimals; non-finite values become the given word.
std::string number(double v, int decimals, const char* notFinite, bool sign = false) {
    if (!std::isfinite(v)) return notFinite;
    // No "-0.00" for a value that rounds to zero.
    const double scale = std::pow(10.0, decimals);
    if (std::round(v * scale) == 0.0) v = 0.0;
    char text[64];
    std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, v);
    return text;
}

std::string jsonNumber(double v, int decimals) { return number(v, decimals, "null"); }

// A JSON string; bytes that are not UTF-8 become U+FFFD, so a file name never breaks the document.
std::string jsonString(const std::string& s) {
    std::string out = "\"";
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
            bool valid = len > 0 && i + len <= n && !(c == 0xC0 || c == 0xC1 || c > 0xF4);
            for (std::size_t k = 1; valid && k < len; ++k) valid = (p[i + k] & 0xC0) == 0x80;
            if (valid) {
                out.append(s, i, len);
                i += len;
            } else {
                out += "\xEF\xBF\xBD";
                ++i;
            }
        }
    }
    return out + "\"";
}

std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

const char* methodName(const MeterSettings& s) { return s.leqA ? "leqa" : "rms"; }

std::string seconds(double t) { return number(t, 3, "-") + " s"; }

std::string timesList(const std::vector<double>& times, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (i) out += separator;
        out += number(times[i], 3, "null");
    }
    return out;
}

double truePeakMax(const FileReport& r) { return std::fmax(r.r128.truePeak[0], r.r128.truePeak[1]); }

const char* kChannelKeys[2] = {"left", "right"};

}  // namespace

ReportWriter::ReportWriter(std::FILE* o, Format f) : out(o), format(f) {}

void ReportWriter::begin() {
    if (format == kJson) std::fputs("[", out);
    if (format == kCsv)
        std::fputs(
            "file,status,error,container,encoding,sample_rate,channels,channels_used,frames,non_finite_samples,"
            "duration_s,"
            "scale,method,overs_length,peak_hold,block,"
            "peak_left_dbfs,peak_right_dbfs,peak_left_scale_db,peak_right_scale_db,peak_left_time_s,"
            "peak_right_time_s,loudness_left_scale_db,loudness_right_scale_db,loudness_left_time_s,"
            "loudness_right_time_s,overs_left,overs_right,overs_left_times_s,overs_right_times_s,"
            "correlation_min,correlation_mean,integrated_lufs,loudness_range_lu,true_peak_dbtp,"
            "true_peak_left_dbtp,true_peak_right_dbtp\n",
            out);
}

void ReportWriter::add(const FileReport& report) {
    switch (format) {
        case kTable: table(report); break;
        case kJson: json(report); break;
        case kCsv: csv(report); break;
    }
    ++written;
    std::fflush(out);
}

void ReportWriter::end() {
    if (format == kJson) std::fputs(written ? "\n]\n" : "]\n", out);
    std::fflush(out);
}

void ReportWriter::table(const FileReport& r) {
    // Failures are told on standard error only; the table holds analysed files.
    if (!r.ok) return;
    if (written) std::fputs("\n", out);
    const MeterSettings& s = r.settings;
    const MeterSummary& m = r.meter;
    const char* scale = s.scaleName();
    std::fprintf(out, "%s\n", r.path.c_str());
    std::string channels = r.fileChannels == 1 ? "mono on both channels"
                           : r.fileChannels == 2 && r.channelLeft == 1 && r.channelRight == 2
                               ? "stereo"
                               : std::to_string(r.fileChannels) + " channels, " + std::to_string(r.channelLeft) +
                                     " and " + std::to_string(r.channelRight) + " measured";
    std::fprintf(out, "  %s, %s, %d Hz, %s, %s (%lld frames)\n", r.container.c_str(), r.encoding.c_str(), r.sampleRate,
                 channels.c_str(), seconds(r.seconds()).c_str(), static_cast<long long>(r.frames));
    if (r.nonFiniteSamples > 0)
        std::fprintf(out, "  %lld samples are NaN or infinite; the meter reads them as it would in a host\n",
                     static_cast<long long>(r.nonFiniteSamples));
    std::fprintf(out, "  scale %s (reference %s dBFS), %s, overs of %d sample%s, %s, blocks of %d\n\n", scale,
                 number(Levels::referenceDbfs(s.kxx), 1, "-").c_str(), s.leqA ? "Leq(A)" : "RMS", s.oversLength,
                 s.oversLength == 1 ? "" : "s", s.peakHold ? "peak hold" : "holds fall back", s.blockFrames);

    const auto row = [&](const char* label, const std::string& left, const std::string& right) {
        std::fprintf(out, "  %-22s %14s %14s\n", label, left.c_str(), right.c_str());
    };
    row("", "left", "right");
    const auto level = [&](int meter, bool onScale) {
        const double v = onScale ? Levels::onScale(m.maxLevel[meter], s.kxx) : Levels::dbfs(m.maxLevel[meter]);
        return number(v, 1, "-inf", onScale) + (onScale ? "" : " dBFS");
    };
    const auto time = [&](int meter) { return m.maxTime[meter] < 0.0 ? std::string("-") : seconds(m.maxTime[meter]); };
    const std::string onScaleLabel = std::string("  on ") + scale + " (dB)";
    row("peak maximum", level(0, false), level(1, false));
    row(onScaleLabel.c_str(), level(0, true), level(1, true));
    row("  at", time(0), time(1));
    row("loudness maximum", level(2, false), level(3, false));
    row(onScaleLabel.c_str(), level(2, true), level(3, true));
    row("  at", time(2), time(3));
    row("overs", std::to_string(m.overs[0]), std::to_string(m.overs[1]));
    for (int c = 0; c < 2; ++c) {
        if (m.overTimes[c].empty()) continue;
        std::fprintf(out, "    %s overs at (s): %s\n", kChannelKeys[c], timesList(m.overTimes[c], ", ").c_str());
    }
    if (m.correlationShown)
        std::fprintf(out, "  %-22s min %s, mean %s\n", "correlation", number(m.correlationMin, 2, "-", true).c_str(),
                     number(m.correlationMean, 2, "-", true).c_str());
    else
        std::fprintf(out, "  %-22s not shown (no block above -60 dBFS)\n", "correlation");
    if (r.hasR128) {
        std::fprintf(out, "  %-22s %s LUFS\n", "integrated loudness", number(r.r128.integratedLufs, 1, "-inf").c_str());
        std::fprintf(out, "  %-22s %s LU\n", "loudness range", number(r.r128.rangeLu, 1, "-").c_str());
        std::fprintf(out, "  %-22s %s dBTP (left %s, right %s)\n", "true peak",
                     number(Levels::linearDb(truePeakMax(r)), 1, "-inf").c_str(),
                     number(Levels::linearDb(r.r128.truePeak[0]), 1, "-inf").c_str(),
                     number(Levels::linearDb(r.r128.truePeak[1]), 1, "-inf").c_str());
    }
    if (!r.picturePath.empty()) std::fprintf(out, "  %-22s %s\n", "editor picture", r.picturePath.c_str());
    if (!r.plotPath.empty()) std::fprintf(out, "  %-22s %s\n", "plot", r.plotPath.c_str());
}

void ReportWriter::json(const FileReport& r) {
    std::fputs(written ? ",\n  {" : "\n  {", out);
    std::fprintf(out, "\"file\": %s, ", jsonString(r.path).c_str());
    if (!r.ok) {
        std::fprintf(out, "\"status\": \"error\", \"error\": %s}", jsonString(r.error).c_str());
        return;
    }
    const MeterSettings& s = r.settings;
    const MeterSummary& m = r.meter;
    std::fputs("\"status\": \"ok\",\n", out);
    std::fprintf(out,
                 "   \"format\": {\"container\": %s, \"encoding\": %s, \"sample_rate\": %d, \"channels\": %d, "
                 "\"channels_used\": [%d, %d], \"frames\": %lld, \"non_finite_samples\": %lld, \"duration_s\": %s},\n",
                 jsonString(r.container).c_str(), jsonString(r.encoding).c_str(), r.sampleRate, r.fileChannels,
                 r.channelLeft, r.channelRight, static_cast<long long>(r.frames),
                 static_cast<long long>(r.nonFiniteSamples), jsonNumber(r.seconds(), 6).c_str());
    std::fprintf(
        out,
        "   \"settings\": {\"scale\": \"%s\", \"reference_dbfs\": %s, \"method\": \"%s\", \"overs_length\": %d, "
        "\"peak_hold\": %s, \"block\": %d},\n",
        s.scaleName(), jsonNumber(Levels::referenceDbfs(s.kxx), 2).c_str(), methodName(s), s.oversLength,
        s.peakHold ? "true" : "false", s.blockFrames);
    const char* kinds[2] = {"peak", "loudness"};
    for (int k = 0; k < 2; ++k) {
        std::fprintf(out, "   \"%s\": {", kinds[k]);
        for (int c = 0; c < 2; ++c) {
            const int meter = 2 * k + c;
            std::fprintf(out, "%s\"%s\": {\"level\": %d, \"dbfs\": %s, \"scale_db\": %s, \"time_s\": %s}",
                         c ? ", " : "", kChannelKeys[c], m.maxLevel[meter],
                         jsonNumber(Levels::dbfs(m.maxLevel[meter]), 2).c_str(),
                         jsonNumber(Levels::onScale(m.maxLevel[meter], s.kxx), 2).c_str(),
                         m.maxTime[meter] < 0.0 ? "null" : jsonNumber(m.maxTime[meter], 3).c_str());
        }
        std::fputs("},\n", out);
    }
    std::fprintf(out,
                 "   \"overs\": {\"left\": {\"count\": %d, \"times_s\": [%s]}, \"right\": {\"count\": %d, \"times_s\": "
                 "[%s]}},\n",
                 m.overs[0], timesList(m.overTimes[0], ", ").c_str(), m.overs[1],
                 timesList(m.overTimes[1], ", ").c_str());
    if (m.correlationShown)
        std::fprintf(out, "   \"correlation\": {\"min\": %s, \"mean\": %s},\n", jsonNumber(m.correlationMin, 3).c_str(),
                     jsonNumber(m.correlationMean, 3).c_str());
    else
        std::fputs("   \"correlation\": {\"min\": null, \"mean\": null},\n", out);
    if (r.hasR128)
        std::fprintf(out,
                     "   \"r128\": {\"integrated_lufs\": %s, \"loudness_range_lu\": %s, \"true_peak_dbtp\": %s, "
                     "\"true_peak_left_dbtp\": %s, \"true_peak_right_dbtp\": %s},\n",
                     jsonNumber(r.r128.integratedLufs, 2).c_str(), jsonNumber(r.r128.rangeLu, 2).c_str(),
                     jsonNumber(Levels::linearDb(truePeakMax(r)), 2).c_str(),
                     jsonNumber(Levels::linearDb(r.r128.truePeak[0]), 2).c_str(),
                     jsonNumber(Levels::linearDb(r.r128.truePeak[1]), 2).c_str());
    else
        std::fputs("   \"r128\": null,\n", out);
    std::fprintf(out, "   \"png\": %s, \"plot\": %s}",
                 r.picturePath.empty() ? "null" : jsonString(r.picturePath).c_str(),
                 r.plotPath.empty() ? "null" : jsonString(r.plotPath).c_str());
}

void ReportWriter::csv(const FileReport& r) {
    std::string line = csvField(r.path) + "," + (r.ok ? "ok" : "error") + "," + csvField(r.error);
    const auto field = [&](const std::string& v) { line += "," + v; };
    if (!r.ok) {
        for (int k = 0; k < 34; ++k) field("");
    } else {
        const MeterSettings& s = r.settings;
        const MeterSummary& m = r.meter;
        field(csvField(r.container));
        field(csvField(r.encoding));
        field(std::to_string(r.sampleRate));
        field(std::to_string(r.fileChannels));
        field(std::to_string(r.channelLeft) + ";" + std::to_string(r.channelRight));
        field(std::to_string(r.frames));
        field(std::to_string(r.nonFiniteSamples));
        field(number(r.seconds(), 6, ""));
        field(s.scaleName());
        field(methodName(s));
        field(std::to_string(s.oversLength));
        field(s.peakHold ? "1" : "0");
        field(std::to_string(s.blockFrames));
        for (int c = 0; c < 2; ++c) field(number(Levels::dbfs(m.maxLevel[c]), 2, "-inf"));
        for (int c = 0; c < 2; ++c) field(number(Levels::onScale(m.maxLevel[c], s.kxx), 2, "-inf"));
        for (int c = 0; c < 2; ++c) field(m.maxTime[c] < 0.0 ? "" : number(m.maxTime[c], 3, ""));
        for (int c = 2; c < 4; ++c) field(number(Levels::onScale(m.maxLevel[c], s.kxx), 2, "-inf"));
        for (int c = 2; c < 4; ++c) field(m.maxTime[c] < 0.0 ? "" : number(m.maxTime[c], 3, ""));
        for (int c = 0; c < 2; ++c) field(std::to_string(m.overs[c]));
        for (int c = 0; c < 2; ++c) field(timesList(m.overTimes[c], ";"));
        field(m.correlationShown ? number(m.correlationMin, 3, "") : "");
        field(m.correlationShown ? number(m.correlationMean, 3, "") : "");
        if (r.hasR128) {
            field(number(r.r128.integratedLufs, 2, "-inf"));
            field(number(r.r128.rangeLu, 2, ""));
            field(number(Levels::linearDb(truePeakMax(r)), 2, "-inf"));
            field(number(Levels::linearDb(r.r128.truePeak[0]), 2, "-inf"));
            field(number(Levels::linearDb(r.r128.truePeak[1]), 2, "-inf"));
        } else {
            for (int k = 0; k < 5; ++k) field("");
        }
    }
    line += "\n";
    std::fputs(line.c_str(), out);
}
