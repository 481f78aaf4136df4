#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "APlugin.h"
#include "APluginEditor.h"
#include "AnalyseFixture.h"
#include "PngWriter.h"

using nlohmann::json;

namespace {

constexpr int kRate = 44100;
constexpr int kWav24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
constexpr int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The plug-in itself in this process, as a host runs it with blocks of 512: the readings it ends with.
std::int32_t inProcessMaxLevel(const std::vector<float>& left, const std::vector<float>& right, int meter) {
    APlugin plugin(hostCallback);
    plugin.setSampleRate(static_cast<float>(kRate));
    plugin.resume();
    std::vector<float> l(512), r(512);
    for (std::size_t start = 0; start < left.size(); start += 512) {
        const std::size_t n = std::min<std::size_t>(512, left.size() - start);
        std::copy_n(left.begin() + static_cast<std::ptrdiff_t>(start), n, l.begin());
        std::copy_n(right.begin() + static_cast<std::ptrdiff_t>(start), n, r.begin());
        float* io[2] = {l.data(), r.data()};
        plugin.processReplacing(io, io, static_cast<VstInt32>(n));
    }
    return plugin.getPluginEditor()->meterReadings.maxLevel[meter].load();
}

// The parts of a report that describe the audio, not the file that held it.
json measurements(const json& report) {
    json out;
    for (const char* key : {"peak", "loudness", "overs", "correlation", "r128"}) out[key] = report.at(key);
    return out;
}

// Every key path of an object, nested objects joined with dots; arrays are leaves.
void keyPaths(const json& object, const std::string& prefix, std::set<std::string>& out) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object())
            keyPaths(*it, key, out);
        else
            out.insert(key);
    }
}

// The keys the manual page documents, from its JSON section: ".TP" then ".B key".
std::set<std::string> documentedKeys(const std::string& section) {
    std::ifstream in(TVLM_ANALYSE_MANPAGE);
    std::string line;
    bool inside = false, term = false;
    std::set<std::string> keys;
    while (std::getline(in, line)) {
        if (line.rfind(".SS ", 0) == 0 || line.rfind(".SH ", 0) == 0)
            inside = line.find(section) != std::string::npos;
        else if (inside && line == ".TP")
            term = true;
        else if (inside && term && line.rfind(".B ", 0) == 0) {
            keys.insert(line.substr(3));
            term = false;
        } else
            term = false;
    }
    return keys;
}

}  // namespace

class Analyse : public AnalyseFixture {};

TEST_F(Analyse, SineReadsItsPeakAndTheEnginesLoudness) {
    const auto left = sine(1000.0, 0.1, kRate, 2.0);
    const auto right = sine(1000.0, 0.05, kRate, 2.0);
    const std::string file = write("sine.wav", kWavFloat, kRate, 2, interleave(left, right));
    const json doc = runJson({file, "--no-r128"});
    ASSERT_EQ(doc.size(), 1u);
    const json& r = doc[0];
    EXPECT_EQ(r["status"], "ok");
    EXPECT_NEAR(r["peak"]["left"]["dbfs"].get<double>(), -20.0, 0.05);
    EXPECT_NEAR(r["peak"]["right"]["dbfs"].get<double>(), -26.02, 0.05);
    EXPECT_EQ(r["peak"]["left"]["level"].get<int>(), inProcessMaxLevel(left, right, 0));
    EXPECT_EQ(r["loudness"]["left"]["level"].get<int>(), inProcessMaxLevel(left, right, 2));
    EXPECT_EQ(r["loudness"]["right"]["level"].get<int>(), inProcessMaxLevel(left, right, 3));
    EXPECT_EQ(r["overs"]["left"]["count"], 0);
    EXPECT_EQ(r["format"]["frames"], left.size());
    // In phase: the correlation row stays at +1 once it has settled.
    EXPECT_GT(r["correlation"]["mean"].get<double>(), 0.8);
}

TEST_F(Analyse, ScaleReadingsAreRelativeToTheReference) {
    const auto s = sine(1000.0, 0.1, kRate, 1.0);
    const std::string file = write("sine.wav", kWavFloat, kRate, 2, interleave(s, s));
    struct Case {
        const char* scale;
        double peakOnScale;
    } cases[] = {{"plain", -20.0}, {"K20", 0.0}, {"K14", -6.0}, {"K12", -8.0}};
    for (const Case& c : cases) {
        const json doc = runJson({"--scale", c.scale, "--no-r128", file});
        ASSERT_EQ(doc.size(), 1u);
        EXPECT_NEAR(doc[0]["peak"]["left"]["scale_db"].get<double>(), c.peakOnScale, 0.05) << c.scale;
        EXPECT_EQ(doc[0]["settings"]["scale"], c.scale);
    }
}

TEST_F(Analyse, OversCountRunsAtLeastTheOversLength) {
    // Runs of 2, 3 and 4 full-scale samples, well apart, on a quiet sine.
    std::vector<float> left = sine(440.0, 0.25, kRate, 1.0);
    const int runs[] = {2, 3, 4};
    std::size_t at = 10000;
    for (int length : runs) {
        for (int k = 0; k < length; ++k) left[at + static_cast<std::size_t>(k)] = 8388607.0f / 8388608.0f;
        at += 10000;
    }
    const std::vector<float> right(left.size(), 0.0f);
    const std::string file = write("runs.wav", kWav24, kRate, 2, interleave(left, right));
    const struct {
        int oversLength;
        int expected;
    } cases[] = {{1, 3}, {2, 3}, {3, 2}, {4, 1}, {5, 0}};
    for (const auto& c : cases) {
        const json doc = runJson({"--overs", std::to_string(c.oversLength), "--no-r128", file});
        ASSERT_EQ(doc.size(), 1u);
        const json& overs = doc[0]["overs"];
        EXPECT_EQ(overs["left"]["count"], c.expected) << "overs length " << c.oversLength;
        EXPECT_EQ(overs["left"]["times_s"].size(), static_cast<std::size_t>(c.expected));
        EXPECT_EQ(overs["right"]["count"], 0);
    }
    // The times fall in the blocks of the runs: the last over at 30000 samples.
    const json doc = runJson({"--overs", "2", "--no-r128", file});
    const json& times = doc[0]["overs"]["left"]["times_s"];
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[2].get<double>(), 30000.0 / kRate, 512.0 / kRate);
}

TEST_F(Analyse, MonoReadsLikeTheSameSignalOnBothChannels) {
    std::vector<float> s = sine(250.0, 0.5, kRate, 3.0);
    for (std::size_t i = 44100; i < 44103; ++i) s[i] = -1.0f;
    const std::string mono = write("mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, kRate, 1, s);
    const std::string stereo = write("stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, kRate, 2, interleave(s, s));
    const json doc = runJson({mono, stereo});
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0]["format"]["channels"], 1);
    EXPECT_EQ(doc[0]["format"]["channels_used"], json::array({1, 1}));
    EXPECT_EQ(measurements(doc[0]), measurements(doc[1]));
    EXPECT_EQ(doc[0]["overs"]["left"]["count"], 1);
}

TEST_F(Analyse, TheSameSamplesReadAlikeInEveryContainer) {
    // 24-bit values exactly, so every container holds the same samples.
    auto left = sine(997.0, 0.7, kRate, 2.5), right = sine(3001.0, 0.3, kRate, 2.5);
    for (auto* channel : {&left, &right})
        for (float& v : *channel) v = static_cast<float>(std::round(static_cast<double>(v) * 8388608.0) / 8388608.0);
    for (std::size_t i = 50000; i < 50004; ++i) left[i] = 8388607.0f / 8388608.0f;
    const auto samples = interleave(left, right);
    const std::string files[] = {write("a.wav", kWav24, kRate, 2, samples),
                                 write("b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, kRate, 2, samples),
                                 write("c.wav", kWavFloat, kRate, 2, samples),
                                 write("d.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, kRate, 2, samples)};
    const json doc = runJson({files[0], files[1], files[2], files[3]});
    ASSERT_EQ(doc.size(), 4u);
    EXPECT_EQ(doc[0]["format"]["encoding"], "PCM 24-bit");
    EXPECT_EQ(doc[1]["format"]["container"], "FLAC");
    EXPECT_EQ(doc[2]["format"]["encoding"], "32-bit float");
    for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(measurements(doc[k]), measurements(doc[0])) << files[k];
    EXPECT_EQ(doc[0]["overs"]["left"]["count"], 1);
}

TEST_F(Analyse, Tech3341SteadySinesReadTheirLoudness) {
    // EBU Tech 3341 cases 1 and 2: 1 kHz on both channels for 20 s reads its level in LUFS.
    const struct {
        double dbfs;
        int rate;
    } cases[] = {{-23.0, 48000}, {-33.0, 48000}, {-23.0, 44100}};
    for (const auto& c : cases) {
        const auto s = sine(1000.0, std::pow(10.0, c.dbfs / 20.0), c.rate, 20.0);
        const std::string file = write("tech3341.wav", kWav24, c.rate, 2, interleave(s, s));
        const json doc = runJson({file});
        ASSERT_EQ(doc.size(), 1u);
        const json& r128 = doc[0]["r128"];
        EXPECT_NEAR(r128["integrated_lufs"].get<double>(), c.dbfs, 0.1) << c.dbfs << " dBFS at " << c.rate;
        EXPECT_NEAR(r128["loudness_range_lu"].get<double>(), 0.0, 0.1);
        EXPECT_NEAR(r128["true_peak_dbtp"].get<double>(), c.dbfs, 0.2);
    }
}

TEST_F(Analyse, BadFilesAreNamedWithTheirReasonWhileGoodOnesAreReported) {
    const auto s = sine(1000.0, 0.5, kRate, 1.0);
    const std::string good = write("good.wav", kWav24, kRate, 2, interleave(s, s));
    // A cut-off WAV and a FLAC with a damaged stretch, from whole files.
    std::string whole;
    {
        std::ifstream in(good, std::ios::binary);
        std::stringstream b;
        b << in.rdbuf();
        whole = b.str();
    }
    const std::string truncated = writeText("truncated.wav", whole.substr(0, whole.size() / 2));
    const std::string flac = write("whole.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, kRate, 2,
                                   interleave(sine(1000.0, 0.5, kRate, 5.0), sine(700.0, 0.5, kRate, 5.0)));
    std::string flacBytes;
    {
        std::ifstream in(flac, std::ios::binary);
        std::stringstream b;
        b << in.rdbuf();
        flacBytes = b.str();
    }
    std::string damaged = flacBytes;
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 400; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    const std::string corrupt = writeText("corrupt.flac", damaged);
    const std::string cutFlac = writeText("cut.flac", flacBytes.substr(0, flacBytes.size() / 2));
    const std::string empty = writeText("empty.wav", "");
    const std::string text = writeText("notes.wav", "not audio at all\n");
    const std::string headerOnly = write("silence.wav", kWav24, kRate, 2, {});
    const std::string fourChannels = write("quad.wav", kWav24, kRate, 4, std::vector<float>(4 * 1000, 0.25f));

    const struct {
        std::string file;
        const char* reason;
    } bad[] = {{truncated, "truncated"},
               {corrupt, "read error"},
               {cutFlac, "read error"},
               {empty, "empty file"},
               {text, "not an audio file"},
               {headerOnly, "contains no audio"},
               {fourChannels, "has 4 channels; choose two with --channels"},
               {path("missing.wav"), "No such file"}};
    std::vector<std::string> args = {"--quiet", "--json", good};
    for (const auto& b : bad) args.push_back(b.file);
    args.push_back(good);
    const RunResult r = run(args);
    EXPECT_EQ(r.status, 2);
    const json doc = json::parse(r.out);
    ASSERT_EQ(doc.size(), 2u + std::size(bad));
    EXPECT_EQ(doc[0]["status"], "ok");
    EXPECT_EQ(doc.back()["status"], "ok");
    std::istringstream lines(r.err);
    std::string line;
    std::size_t k = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(k, std::size(bad)) << line;
        EXPECT_EQ(line.rfind("tvlm-analyse: " + bad[k].file + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(bad[k].reason), std::string::npos) << line;
        const json& entry = doc[k + 1];
        EXPECT_EQ(entry["status"], "error");
        EXPECT_EQ(entry["file"], bad[k].file);
        EXPECT_NE(entry["error"].get<std::string>().find(bad[k].reason), std::string::npos);
        ++k;
    }
    EXPECT_EQ(k, std::size(bad)) << "one line per bad file";

    // The table presents only what was analysed; the same bad file alone still gives status 2.
    const RunResult table = run({"--quiet", truncated});
    EXPECT_EQ(table.status, 2);
    EXPECT_EQ(table.out, "");
}

TEST_F(Analyse, ChannelsPickTwoOfMany) {
    std::vector<float> samples(3 * 20000);
    for (std::size_t i = 0; i < 20000; ++i) {
        samples[3 * i] = 0.1f;
        samples[3 * i + 1] = 0.2f;
        samples[3 * i + 2] = 0.4f;
    }
    const std::string file = write("three.wav", kWavFloat, kRate, 3, samples);
    const json doc = runJson({"--channels", "3,1", "--no-r128", file});
    ASSERT_EQ(doc.size(), 1u);
    EXPECT_EQ(doc[0]["format"]["channels_used"], json::array({3, 1}));
    EXPECT_NEAR(doc[0]["peak"]["left"]["dbfs"].get<double>(), 20.0 * std::log10(0.4), 0.01);
    EXPECT_NEAR(doc[0]["peak"]["right"]["dbfs"].get<double>(), -20.0, 0.01);
    const json beyond = runJson({"--channels", "1,4", file}, 2);
    EXPECT_EQ(beyond[0]["status"], "error");
}

TEST_F(Analyse, JsonHasExactlyTheDocumentedKeys) {
    const std::set<std::string> documented = documentedKeys("JSON"), documentedError = documentedKeys("FAILED FILES");
    ASSERT_GT(documented.size(), 20u) << "the manual page lists the keys";
    ASSERT_EQ(documentedError, (std::set<std::string>{"file", "status", "error"}));
    const auto s = sine(1000.0, 0.5, kRate, 1.0);
    const std::string file = write("keys.wav", kWav24, kRate, 2, interleave(s, s));
    for (const auto& extra : std::vector<std::vector<std::string>>{{}, {"--no-r128"}}) {
        std::vector<std::string> args = extra;
        args.push_back(file);
        args.push_back(path("missing.wav"));
        const json doc = runJson(args, 2);
        ASSERT_EQ(doc.size(), 2u);
        std::set<std::string> keys, errorKeys;
        keyPaths(doc[0], "", keys);
        keyPaths(doc[1], "", errorKeys);
        if (extra.empty()) {
            EXPECT_EQ(keys, documented);
        } else {
            // Without R128 the object is null: its own keys go.
            std::set<std::string> expected;
            for (const auto& k : documented)
                if (k.rfind("r128.", 0) != 0) expected.insert(k);
            expected.insert("r128");
            EXPECT_EQ(keys, expected);
        }
        EXPECT_EQ(errorKeys, documentedError);
    }
}

TEST_F(Analyse, CsvRowsMatchTheHeader) {
    const auto s = sine(1000.0, 0.5, kRate, 1.0);
    const std::string file = write("a,b.wav", kWav24, kRate, 2, interleave(s, s));
    const RunResult r = run({"--csv", "--quiet", file, path("missing.wav")});
    EXPECT_EQ(r.status, 2);
    // Fields split the way a spreadsheet reads them: commas outside double quotes.
    const auto fields = [](const std::string& line) {
        std::vector<std::string> out(1);
        bool quoted = false;
        for (char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                out.emplace_back();
            else
                out.back() += c;
        }
        return out;
    };
    std::istringstream in(r.out);
    std::string header, row, failed;
    ASSERT_TRUE(std::getline(in, header));
    ASSERT_TRUE(std::getline(in, row));
    ASSERT_TRUE(std::getline(in, failed));
    const auto names = fields(header), values = fields(row), failure = fields(failed);
    ASSERT_EQ(values.size(), names.size());
    ASSERT_EQ(failure.size(), names.size());
    const auto value = [&](const std::string& name) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return values[i];
        return std::string("(no column)");
    };
    EXPECT_EQ(value("file"), file);
    EXPECT_EQ(value("status"), "ok");
    EXPECT_EQ(value("peak_left_dbfs"), "-6.02");
    EXPECT_EQ(failure[1], "error");
}

TEST_F(Analyse, PictureAndPlotAreWritten) {
    auto s = sine(1000.0, 0.5, kRate, 2.0);
    for (std::size_t i = 30000; i < 30005; ++i) s[i] = 1.0f;
    const std::string file = write("song.wav", kWav24, kRate, 2, interleave(s, s));
    const RunResult r =
        run({"--quiet", "--scale", "K14", "--png", path("editor.png"), "--plot", path("plot.png"), file});
    ASSERT_EQ(r.status, 0) << r.err;
    VSTGUI::PixelSurface editor, plot;
    ASSERT_TRUE(VSTGUI::PngWriter::read(path("editor.png"), editor));
    EXPECT_EQ(editor.width(), 157);
    EXPECT_EQ(editor.height(), 645);
    ASSERT_TRUE(VSTGUI::PngWriter::read(path("plot.png"), plot));
    EXPECT_GT(plot.width(), 600);
    // The over is marked in red on both channels' panels.
    int red = 0;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x)
            if (plot.pixel(x, y) == 0xFFDC1E1Eu) ++red;
    EXPECT_GT(red, 2 * 14);
    EXPECT_NE(r.out.find(path("plot.png")), std::string::npos);

    // Several files: each gets its own, named after it.
    const std::string other = write("other.wav", kWav24, kRate, 2, interleave(s, s));
    const RunResult two = run({"--quiet", "--no-r128", "--plot", path("p.png"), file, other});
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_TRUE(VSTGUI::PngWriter::read(path("p-song.png"), plot));
    EXPECT_TRUE(VSTGUI::PngWriter::read(path("p-other.png"), plot));
}

TEST_F(Analyse, BadUsageIsStatusOne) {
    const auto s = sine(1000.0, 0.5, kRate, 0.1);
    const std::string file = write("a.wav", kWav24, kRate, 2, interleave(s, s));
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--scale", "K99", file},
        {"--overs", "0", file},
        {"--overs", "10", file},
        {"--overs", "3x", file},
        {"--block", "0", file},
        {"--method", "vu", file},
        {"--channels", "1", file},
        {"--json", "--csv", file},
        {"--frobnicate", file},
        {file, "--png"},
    };
    for (const auto& args : cases) {
        const RunResult r = run(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.status, 1) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(r.err.rfind("tvlm-analyse: ", 0), 0u) << shown << r.err;
    }
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: tvlm-analyse"), std::string::npos);
}

TEST_F(Analyse, NothingButTheReportOnAPipe) {
    const auto s = sine(1000.0, 0.5, kRate, 1.0);
    const std::string file = write("a.wav", kWav24, kRate, 2, interleave(s, s));
    const RunResult r = run({file});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("integrated loudness"), std::string::npos);
}

TEST_F(Analyse, LossyFormatsAreRead) {
    // Ogg Vorbis and MP3 as libsndfile writes them: decoded, named, and near the level written.
    const auto s = sine(1000.0, 0.5, kRate, 2.0);
    const struct {
        const char* name;
        int format;
        const char* container;
    } cases[] = {{"a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Ogg"},
                 {"a.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "MPEG"}};
    for (const auto& c : cases) {
        SF_INFO info{kRate, kRate, 2, c.format, 0, 0};
        if (!sf_format_check(&info)) {
            ADD_FAILURE() << c.name << ": this libsndfile cannot write it";
            continue;
        }
        const std::string file = write(c.name, c.format, kRate, 2, interleave(s, s));
        const json doc = runJson({"--no-r128", file});
        ASSERT_EQ(doc.size(), 1u);
        EXPECT_EQ(doc[0]["format"]["container"], c.container);
        EXPECT_NEAR(doc[0]["peak"]["left"]["dbfs"].get<double>(), -6.0, 1.0) << c.name;
    }
}

TEST_F(Analyse, ProgressOnlyOnATerminal) {
    // Long enough for the bar's first drawing (after 100 ms): two minutes in small blocks, with
    // EBU R128.
    const auto s = sine(1000.0, 0.5, kRate, 120.0);
    const std::string file = write("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 2, interleave(s, s));
    // script(1) gives the program a terminal and copies what it writes there to its own output.
    const auto onTerminal = [&](const std::string& options) {
        const std::string log = path("terminal.txt");
        const std::string command = "script -qec '" + std::string(TVLM_ANALYSE) + " " + options + " " + file +
                                    " >/dev/null' /dev/null > " + log + " 2>&1 </dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(log, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string shown = onTerminal("--block 64");
    EXPECT_NE(shown.find("long.wav ["), std::string::npos) << shown;
    EXPECT_NE(shown.find("x real time"), std::string::npos) << shown;
    EXPECT_NE(shown.find("%"), std::string::npos) << shown;
    EXPECT_EQ(onTerminal("--block 64 --quiet"), "");
    // The same on a pipe: the report, nothing on standard error.
    const RunResult piped = run({"--block", "64", file});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_NE(piped.out.find("integrated loudness"), std::string::npos);
}

TEST_F(Analyse, NonFiniteSamplesAreCountedAndWarnedAbout) {
    auto left = sine(1000.0, 0.5, kRate, 1.0), right = left;
    left[1000] = std::numeric_limits<float>::quiet_NaN();
    right[20000] = std::numeric_limits<float>::infinity();
    right[20001] = -std::numeric_limits<float>::infinity();
    const std::string broken = write("broken.wav", kWavFloat, kRate, 2, interleave(left, right));
    const auto s = sine(1000.0, 0.5, kRate, 1.0);
    const std::string clean = write("clean.wav", kWavFloat, kRate, 2, interleave(s, s));
    const RunResult r = run({"--json", "--no-r128", broken, clean});
    EXPECT_EQ(r.status, 0);
    const json doc = json::parse(r.out);
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0]["format"]["non_finite_samples"], 3);
    EXPECT_EQ(doc[1]["format"]["non_finite_samples"], 0);
    EXPECT_EQ(r.err, "tvlm-analyse: " + broken + ": warning: 3 samples are NaN or infinite\n");
}
