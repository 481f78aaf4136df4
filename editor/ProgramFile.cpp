#include "ProgramFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "APlugin.h"

namespace {

constexpr std::int32_t fourCC(char a, char b, char c, char d) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

constexpr std::int32_t kChunkMagic = fourCC('C', 'c', 'n', 'K');
constexpr std::int32_t kProgramMagic = fourCC('F', 'x', 'C', 'k');
constexpr std::int32_t kOpaqueProgramMagic = fourCC('F', 'P', 'C', 'h');
constexpr std::int32_t kFormatVersion = 1;
// The raw range of each parameter: whole numbers from 0 up to these.
constexpr float kMaxValues[kNumParams] = {3.0f, 9.0f, 3.0f, 2.0f, 1.0f, 1.0f};

void putWord(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

std::uint32_t getWord(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

std::uint32_t floatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float bitsFloat(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

bool fail(std::string* whyNot, std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
    return false;
}

}  // namespace

ProgramFile ProgramFile::fromEffect(APlugin& effect) {
    ProgramFile file;
    for (int i = 0; i < kNumParams; ++i) file.values[static_cast<std::size_t>(i)] = effect.getParameter(i);
    // The stored name, not the one shown to hosts: that one turns "Default" into "Default 1", which
    // a load would then store.
    char text[kVstMaxProgNameLen + 1] = {};
    if (!effect.getProgramNameIndexed(0, effect.getProgram(), text)) effect.getProgramName(text);
    text[kVstMaxProgNameLen] = 0;
    file.name = text;
    file.fxVersion = effect.getVendorVersion();
    return file;
}

void ProgramFile::applyTo(APlugin& effect) const {
    for (int i = 0; i < kNumParams; ++i) effect.applyParameter(i, values[static_cast<std::size_t>(i)]);
    if (!name.empty()) {
        char text[kNameBytes] = {};
        std::snprintf(text, sizeof text, "%s", name.c_str());
        effect.setProgramName(text);
    }
}

std::vector<unsigned char> ProgramFile::toBytes() const {
    std::vector<unsigned char> out;
    out.reserve(kFileBytes);
    putWord(out, static_cast<std::uint32_t>(kChunkMagic));
    putWord(out, static_cast<std::uint32_t>(kFileBytes - 8));
    putWord(out, static_cast<std::uint32_t>(kProgramMagic));
    putWord(out, static_cast<std::uint32_t>(kFormatVersion));
    putWord(out, static_cast<std::uint32_t>(kEffectId));
    putWord(out, static_cast<std::uint32_t>(fxVersion));
    putWord(out, static_cast<std::uint32_t>(kNumParams));
    unsigned char nameField[kNameBytes] = {};
    std::memcpy(nameField, name.data(), std::min(name.size(), kNameBytes - 1));
    out.insert(out.end(), nameField, nameField + kNameBytes);
    for (float v : values) putWord(out, floatBits(v));
    return out;
}

std::optional<ProgramFile> ProgramFile::fromBytes(const unsigned char* data, std::size_t size, std::string* whyNot) {
    if (!data || size < kHeaderBytes) {
        fail(whyNot, "file is truncated (" + std::to_string(size) + " bytes)");
        return std::nullopt;
    }
    if (static_cast<std::int32_t>(getWord(data)) != kChunkMagic) {
        fail(whyNot, "not a VST program file (no 'CcnK' header)");
        return std::nullopt;
    }
    const std::int32_t kind = static_cast<std::int32_t>(getWord(data + 8));
    if (kind == kOpaqueProgramMagic) {
        fail(whyNot, "program is stored as an opaque chunk ('FPCh'), not as parameter values");
        return std::nullopt;
    }
    if (kind != kProgramMagic) {
        fail(whyNot, "not a single program ('FxCk') file");
        return std::nullopt;
    }
    if (getWord(data + 12) != static_cast<std::uint32_t>(kFormatVersion)) {
        fail(whyNot, "unsupported program format version " + std::to_string(getWord(data + 12)));
        return std::nullopt;
    }
    if (static_cast<std::int32_t>(getWord(data + 16)) != kEffectId) {
        fail(whyNot, "program belongs to another plug-in (id is not 'TVLM')");
        return std::nullopt;
    }
    const std::uint32_t count = getWord(data + 24);
    if (count != static_cast<std::uint32_t>(kNumParams)) {
        fail(whyNot, "program has " + std::to_string(count) + " parameters, expected " + std::to_string(kNumParams));
        return std::nullopt;
    }
    if (size < kFileBytes) {
        fail(whyNot, "file is truncated (" + std::to_string(size) + " of " + std::to_string(kFileBytes) + " bytes)");
        return std::nullopt;
    }
    if (size > kFileBytes || getWord(data + 4) != kFileBytes - 8) {
        fail(whyNot, "size field does not match the file");
        return std::nullopt;
    }
    ProgramFile file;
    file.fxVersion = static_cast<std::int32_t>(getWord(data + 20));
    const unsigned char* nameField = data + 28;
    std::size_t nameLength = 0;
    while (nameLength < kNameBytes && nameField[nameLength] != 0) ++nameLength;
    file.name.assign(reinterpret_cast<const char*>(nameField), std::min(nameLength, kNameBytes - 1));
    for (int i = 0; i < kNumParams; ++i) {
        const float v = bitsFloat(getWord(data + kHeaderBytes + 4 * static_cast<std::size_t>(i)));
        // Raw selections only: anything else would put a control into a state it cannot show.
        if (!(v >= 0.0f && v <= kMaxValues[i]) || std::floor(v) != v) {
            char text[96];
            std::snprintf(text, sizeof text, "parameter %d has the value %g, not a whole number from 0 to %g", i,
                          static_cast<double>(v), static_cast<double>(kMaxValues[i]));
            fail(whyNot, text);
            return std::nullopt;
        }
        file.values[static_cast<std::size_t>(i)] = v == 0.0f ? 0.0f : v;  // no negative zero
    }
    return file;
}

namespace {

// Where a save to path lands: a symbolic link is followed to its target (which need not exist
// yet), so the link stays and the file it names gets the program.
std::filesystem::path finalTarget(const std::filesystem::path& path, std::string* whyNot) {
    std::filesystem::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) return target;
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) {
            fail(whyNot, "cannot read the link " + target.string() + ": " + ec.message());
            return {};
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    fail(whyNot, "too many levels of symbolic links at " + path.string());
    return {};
}

}  // namespace

bool ProgramFile::writeFile(const std::string& requested, std::string* whyNot) const {
    if (requested.empty()) return fail(whyNot, "no file name");
    const std::filesystem::path target = finalTarget(requested, whyNot);
    if (target.empty()) return false;
    const std::string path = target.string();
    std::error_code ec;
    const std::filesystem::file_status existing = std::filesystem::status(target, ec);
    const bool exists = std::filesystem::exists(existing);
    if (std::filesystem::is_directory(existing)) return fail(whyNot, path + " is a folder");
    if (exists && !std::filesystem::is_regular_file(existing)) return fail(whyNot, path + " is not a regular file");
    const std::vector<unsigned char> bytes = toBytes();
    std::random_device entropy;
    std::string temp;
    std::FILE* out = nullptr;
    for (int attempt = 0; attempt < 8 && !out; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", entropy());
        temp = path + suffix;
        out = std::fopen(temp.c_str(), "wbx");  // exclusive: never clobber someone else's file
        if (!out && errno != EEXIST) break;
    }
    if (!out) return fail(whyNot, "cannot create " + temp + ": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        const std::string reason = std::strerror(errno);
        std::remove(temp.c_str());
        return fail(whyNot, "cannot write " + temp + ": " + reason);
    }
    // A replaced file keeps who may read it.
    if (exists) std::filesystem::permissions(temp, existing.permissions(), ec);
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        return fail(whyNot, "cannot replace " + path + ": " + ec.message());
    }
    return true;
}

std::optional<ProgramFile> ProgramFile::readFile(const std::string& path, std::string* whyNot) {
    // Only a regular file of at most a program's size: a FIFO or device would block the reader
    // or never end.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        fail(whyNot, "cannot open: " + (ec ? ec.message() : std::string("no such file")));
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        fail(whyNot, "it is a folder");
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        fail(whyNot, "not a regular file");
        return std::nullopt;
    }
    const std::uintmax_t length = std::filesystem::file_size(path, ec);
    if (!ec && length > kFileBytes) {
        fail(whyNot, "file is " + std::to_string(length) + " bytes, more than the " + std::to_string(kFileBytes) +
                         " of a program file");
        return std::nullopt;
    }
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        fail(whyNot, std::string("cannot open: ") + std::strerror(errno));
        return std::nullopt;
    }
    // One byte more than a valid file has, to tell an overlong file from an exact one.
    unsigned char buffer[kFileBytes + 1];
    const std::size_t size = std::fread(buffer, 1, sizeof buffer, in);
    const bool readError = std::ferror(in) != 0;
    std::fclose(in);
    if (readError) {
        fail(whyNot, "read error");
        return std::nullopt;
    }
    return fromBytes(buffer, size, whyNot);
}
