// Files made for one test in a directory of its own, and tvlm-analyse run on them as a user runs
// it: arguments, exit status, standard output and standard error.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

class AnalyseFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return dir + "/" + name; }
    // Interleaved samples into a file of libsndfile's format (SF_FORMAT_...); returns its path.
    std::string write(const std::string& name, int format, int rate, int channels, const std::vector<float>& samples);
    std::string writeText(const std::string& name, const std::string& content);

    static RunResult run(const std::vector<std::string>& args);
    // Runs with --json --quiet and parses the array; fails the test if it is not JSON.
    static nlohmann::json runJson(std::vector<std::string> args, int expectedStatus = 0);

    std::string dir;
};

// Stereo interleaved from two channels.
std::vector<float> interleave(const std::vector<float>& left, const std::vector<float>& right);
std::vector<float> sine(double frequency, double peak, int rate, double seconds);
