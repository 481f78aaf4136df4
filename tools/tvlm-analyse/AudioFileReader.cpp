#include "AudioFileReader.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

std::string formatName(int format, int mask) {
    SF_FORMAT_INFO info{};
    info.format = format & mask;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name) return info.name;
    return "unknown";
}

std::string containerOf(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV: return "WAV";
        case SF_FORMAT_WAVEX: return "WAV (extensible)";
        case SF_FORMAT_RF64: return "RF64";
        case SF_FORMAT_W64: return "W64";
        case SF_FORMAT_AIFF: return "AIFF";
        case SF_FORMAT_AU: return "AU";
        case SF_FORMAT_CAF: return "CAF";
        case SF_FORMAT_FLAC: return "FLAC";
        case SF_FORMAT_OGG: return "Ogg";
        case SF_FORMAT_MPEG: return "MPEG";
        default: return formatName(format, SF_FORMAT_TYPEMASK);
    }
}

std::string encodingOf(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8: return "PCM 8-bit";
        case SF_FORMAT_PCM_16: return "PCM 16-bit";
        case SF_FORMAT_PCM_24: return "PCM 24-bit";
        case SF_FORMAT_PCM_32: return "PCM 32-bit";
        case SF_FORMAT_FLOAT: return "32-bit float";
        case SF_FORMAT_DOUBLE: return "64-bit float";
        case SF_FORMAT_VORBIS: return "Vorbis";
        case SF_FORMAT_OPUS: return "Opus";
        case SF_FORMAT_MPEG_LAYER_III: return "MP3";
        default: return formatName(format, SF_FORMAT_SUBMASK);
    }
}

// libsndfile reads a WAV or AIFF file whose audio chunk is shorter than its header says as if it
// were complete, noting in its log "data : <header length> (should be <length found>)". A cut-off
// file must not pass as a whole one: find that note. Returns the missing bytes, 0 if none.
long long missingAudioBytes(SNDFILE* file) {
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    long long missing = 0;
    for (const char* line = log; *line;) {
        const char* end = std::strchr(line, '\n');
        const std::string text(line, end ? static_cast<std::size_t>(end - line) : std::strlen(line));
        for (const char* chunk : {"data", "SSND"}) {
            if (text.rfind(chunk, 0) != 0) continue;
            long long announced = 0, found = 0;
            if (std::sscanf(text.c_str() + 4, " : %lld (should be %lld)", &announced, &found) == 2 && found < announced)
                missing += announced - found;
        }
        if (!end) break;
        line = end + 1;
    }
    return missing;
}

}  // namespace

AudioFileReader::~AudioFileReader() { close(); }

void AudioFileReader::close() {
    if (file) sf_close(file);
    file = nullptr;
}

bool AudioFileReader::open(const std::string& path, ChannelChoice choice, int blockFrames) {
    close();
    done = 0;
    block = blockFrames;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        message = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        message = "is a directory";
        return false;
    }
    if (S_ISREG(st.st_mode) && st.st_size == 0) {
        message = "empty file";
        return false;
    }
    SF_INFO info{};
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        message = std::string("not an audio file libsndfile reads (") + sf_strerror(nullptr) + ")";
        return false;
    }
    rate = info.samplerate;
    channels = info.channels;
    announced = (info.frames >= 0 && info.frames < SF_COUNT_MAX) ? info.frames : -1;
    containerName = containerOf(info.format);
    floatData =
        (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT || (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_DOUBLE;
    nonFinite = 0;
    encodingName = encodingOf(info.format);
    if (rate <= 0 || channels <= 0) {
        message = "no usable sample rate or channel count in the header";
        close();
        return false;
    }
    if (choice.left == 0) {
        if (channels > 2) {
            message = "has " + std::to_string(channels) + " channels; choose two with --channels A,B";
            close();
            return false;
        }
        used = channels == 1 ? ChannelChoice{1, 1} : ChannelChoice{1, 2};
    } else {
        if (choice.left > channels || choice.right > channels) {
            message = "has " + std::to_string(channels) + " channel" + (channels == 1 ? "" : "s") + "; --channels " +
                      std::to_string(choice.left) + "," + std::to_string(choice.right) + " asks for more";
            close();
            return false;
        }
        used = choice;
    }
    if (const long long missing = missingAudioBytes(file); missing > 0) {
        message = "truncated: " + std::to_string(missing) + " bytes of audio the header announces are missing";
        close();
        return false;
    }
    if (announced == 0) {
        message = "contains no audio";
        close();
        return false;
    }
    // Integer files arrive scaled to +-1 by the sample's own width (1/8388608 for 24 bits), float
    // files as stored.
    interleaved.assign(static_cast<std::size_t>(block) * static_cast<std::size_t>(channels), 0.0f);
    return true;
}

bool AudioFileReader::read(float* left, float* right, int& frames) {
    frames = 0;
    if (!file) return false;
    const sf_count_t got = sf_readf_float(file, interleaved.data(), block);
    if (got < block) {
        const int code = sf_error(file);
        if (code != SF_ERR_NO_ERROR) {
            message =
                std::string("read error after ") + std::to_string(done + got) + " frames (" + sf_strerror(file) + ")";
            close();
            return false;
        }
    }
    const int n = static_cast<int>(got);
    const float* in = interleaved.data();
    const int a = used.left - 1, b = used.right - 1;
    if (channels == 2 && a == 0 && b == 1) {
        for (int i = 0; i < n; ++i) {
            left[i] = in[2 * i];
            right[i] = in[2 * i + 1];
        }
    } else {
        for (int i = 0; i < n; ++i) {
            left[i] = in[i * channels + a];
            right[i] = in[i * channels + b];
        }
    }
    if (floatData)
        for (int i = 0; i < n; ++i) nonFinite += (std::isfinite(left[i]) ? 0 : 1) + (std::isfinite(right[i]) ? 0 : 1);
    done += n;
    frames = n;
    if (n == 0) {
        if (announced > 0 && done < announced) {
            message = "truncated: " + std::to_string(done) + " of " + std::to_string(announced) +
                      " frames the header announces";
            close();
            return false;
        }
        if (done == 0) {
            message = "contains no audio";
            close();
            return false;
        }
    }
    return true;
}
