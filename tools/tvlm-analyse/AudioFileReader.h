// Reads an audio file through libsndfile block by block as two channels of 32-bit float: stereo
// files as they are, mono files on both channels, other counts through a chosen pair. Never holds
// more than one block of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;

class AudioFileReader {
public:
    // 1-based channel numbers of the file; 0 means "stereo as is, mono on both".
    struct ChannelChoice {
        int left = 0;
        int right = 0;
    };

    AudioFileReader() = default;
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    // False with error() set when the file cannot be analysed as asked.
    bool open(const std::string& path, ChannelChoice channels, int blockFrames);

    // Up to the block size of frames into left and right (each at least that long); 0 at the end.
    // A read error or a file shorter than its header says ends the reading with false and error().
    bool read(float* left, float* right, int& frames);

    const std::string& error() const { return message; }
    int sampleRate() const { return rate; }
    int fileChannels() const { return channels; }
    // Frames the header announces; -1 when the format does not say.
    std::int64_t announcedFrames() const { return announced; }
    std::int64_t framesRead() const { return done; }
    // "WAV", "FLAC", ... and "PCM 24-bit", "32-bit float", ...
    const std::string& container() const { return containerName; }
    const std::string& encoding() const { return encodingName; }
    ChannelChoice channelsUsed() const { return used; }
    // Samples of the measured channels that are NaN or infinite (float files only).
    std::int64_t nonFiniteSamples() const { return nonFinite; }

private:
    void close();

    sf_private_tag* file = nullptr;
    std::string message;
    int rate = 0;
    int channels = 0;
    int block = 0;
    std::int64_t announced = -1;
    std::int64_t done = 0;
    std::string containerName;
    std::string encodingName;
    ChannelChoice used;
    bool floatData = false;
    std::int64_t nonFinite = 0;
    std::vector<float> interleaved;
};
