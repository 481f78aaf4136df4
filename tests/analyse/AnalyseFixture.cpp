#include "AnalyseFixture.h"

#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

void AnalyseFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvlm-analyse-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
}

void AnalyseFixture::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string AnalyseFixture::write(const std::string& name, int format, int rate, int channels,
                                  const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    const std::string file = path(name);
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return file;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const int sub = format & SF_FORMAT_SUBMASK;
    if (sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE) {
        EXPECT_EQ(sf_writef_float(f, samples.data(), frames), frames);
    } else {
        // libsndfile scales floats to integers by the largest positive value (0x7FFFFF for 24
        // bits) but reads them back by the word's half range (0x800000): whole 32-bit words keep
        // a 24-bit sample of v * 8388608 exact, and 1.0 becomes the largest one.
        std::vector<int> words(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            words[i] = static_cast<int>(
                std::clamp(std::lround(static_cast<double>(samples[i]) * 2147483648.0), -2147483648L, 2147483647L));
        EXPECT_EQ(sf_writef_int(f, words.data(), frames), frames);
    }
    sf_close(f);
    return file;
}

std::string AnalyseFixture::writeText(const std::string& name, const std::string& content) {
    std::ofstream(path(name), std::ios::binary) << content;
    return path(name);
}

RunResult AnalyseFixture::run(const std::vector<std::string>& args) {
    const std::string base = (std::filesystem::temp_directory_path() / "tvlm-analyse-run-").string();
    std::string outFile = base + "XXXXXX", errFile = base + "XXXXXX";
    const int outFd = ::mkstemp(outFile.data()), errFd = ::mkstemp(errFile.data());
    ::close(outFd);
    ::close(errFd);
    std::string command = shellQuoted(TVLM_ANALYSE);
    for (const auto& a : args) command.append(" ").append(shellQuoted(a));
    command.append(" >").append(shellQuoted(outFile)).append(" 2>").append(shellQuoted(errFile)).append(" </dev/null");
    RunResult r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return r;
}

nlohmann::json AnalyseFixture::runJson(std::vector<std::string> args, int expectedStatus) {
    args.insert(args.begin(), {"--json", "--quiet"});
    const RunResult r = run(args);
    EXPECT_EQ(r.status, expectedStatus) << r.err;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(r.out);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not JSON: " << e.what() << "\n" << r.out;
        return nlohmann::json::array();
    }
    EXPECT_TRUE(doc.is_array());
    return doc;
}

std::vector<float> interleave(const std::vector<float>& left, const std::vector<float>& right) {
    std::vector<float> out(2 * left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    return out;
}

std::vector<float> sine(double frequency, double peak, int rate, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<float>(peak * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
    return out;
}
