// One effect driven through its AEffect record as a careless or hostile host might: any request
// with any index, value and float, any pointer it may take (a generous host's buffers, its own
// strings, chunks of any size), audio blocks of any samples, parameter reads and writes, and the
// editor opened headless with its worker running. The input is a list of up to 128 such calls;
// the effect is closed at the end. Every editor close waits for the worker's 100 ms stop poll, so
// executions are few per second.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "APlugin.h"

namespace {

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    switch (opcode) {
        case audioMasterVersion: return 2400;
        case audioMasterGetSampleRate: return 48000;
        case audioMasterGetBlockSize: return 512;
        default: return 0;
    }
}

class Input {
public:
    Input(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
    bool empty() const { return pos >= size; }
    template <typename T>
    T take() {
        T v{};
        const std::size_t n = std::min(sizeof v, size - pos);
        std::memcpy(&v, data + pos, n);
        pos += n;
        return v;
    }
    // Up to limit bytes, as they come.
    std::vector<char> bytes(std::size_t limit) {
        const std::size_t n = std::min<std::size_t>(take<std::uint8_t>() % (limit + 1), size - pos);
        std::vector<char> out(data + pos, data + pos + n);
        pos += n;
        return out;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

// The requests a host sends, by what their pointer carries.
enum class Pointer { None, TextOut, TextIn, Rect, ChunkOut, ChunkIn, Struct };
struct Request {
    VstInt32 opcode;
    Pointer pointer;
};
constexpr Request kRequests[] = {
    {effOpen, Pointer::None},
    {effSetProgram, Pointer::None},
    {effGetProgram, Pointer::None},
    {effSetProgramName, Pointer::TextIn},
    {effGetProgramName, Pointer::TextOut},
    {effGetParamLabel, Pointer::TextOut},
    {effGetParamDisplay, Pointer::TextOut},
    {effGetParamName, Pointer::TextOut},
    {effSetSampleRate, Pointer::None},
    {effSetBlockSize, Pointer::None},
    {effMainsChanged, Pointer::None},
    {effEditGetRect, Pointer::Rect},
    {effEditOpen, Pointer::None},
    {effEditClose, Pointer::None},
    {effEditIdle, Pointer::None},
    {effIdentify, Pointer::None},
    {effGetChunk, Pointer::ChunkOut},
    {effSetChunk, Pointer::ChunkIn},
    {effProcessEvents, Pointer::None},
    {effCanBeAutomated, Pointer::None},
    {effString2Parameter, Pointer::TextIn},
    {effGetProgramNameIndexed, Pointer::TextOut},
    {effGetInputProperties, Pointer::Struct},
    {effGetOutputProperties, Pointer::Struct},
    {effGetPlugCategory, Pointer::None},
    {effSetSpeakerArrangement, Pointer::Struct},
    {effSetBypass, Pointer::None},
    {effGetEffectName, Pointer::TextOut},
    {effGetVendorString, Pointer::TextOut},
    {effGetProductString, Pointer::TextOut},
    {effGetVendorVersion, Pointer::None},
    {effVendorSpecific, Pointer::Struct},
    {effCanDo, Pointer::TextIn},
    {effGetTailSize, Pointer::None},
    {effGetParameterProperties, Pointer::Struct},
    {effGetVstVersion, Pointer::None},
    {effEditKeyDown, Pointer::None},
    {effEditKeyUp, Pointer::None},
    {effSetEditKnobMode, Pointer::None},
    {effGetMidiKeyName, Pointer::Struct},
    {effBeginSetProgram, Pointer::None},
    {effEndSetProgram, Pointer::None},
    {effGetSpeakerArrangement, Pointer::Struct},
    {effStartProcess, Pointer::None},
    {effStopProcess, Pointer::None},
    {effSetProcessPrecision, Pointer::None},
    {effBeginLoadProgram, Pointer::Struct},
};
constexpr std::size_t kRequestCount = sizeof kRequests / sizeof kRequests[0];

void request(AEffect* e, Input& in) {
    const std::uint8_t pick = in.take<std::uint8_t>();
    // Mostly known requests; sometimes any number at all (never effClose, which ends the effect).
    VstInt32 opcode = 0;
    Pointer pointer = Pointer::None;
    if (pick < 240) {
        opcode = kRequests[pick % kRequestCount].opcode;
        pointer = kRequests[pick % kRequestCount].pointer;
    } else {
        opcode = in.take<VstInt32>();
        if (opcode == effClose) opcode = effOpen;
    }
    const VstInt32 index = in.take<std::int16_t>();
    VstIntPtr value = in.take<std::int32_t>();
    const float opt = in.take<float>();

    alignas(16) char buffer[1024] = {};
    ERect* rect = nullptr;
    void* chunk = nullptr;
    std::vector<char> text;
    void* ptr = nullptr;
    switch (pointer) {
        case Pointer::None: break;
        case Pointer::TextOut:
        case Pointer::Struct: ptr = buffer; break;
        case Pointer::TextIn:
            text = in.bytes(64);
            text.push_back(0);
            ptr = text.data();
            break;
        case Pointer::Rect: ptr = &rect; break;
        case Pointer::ChunkOut: ptr = &chunk; break;
        case Pointer::ChunkIn:
            text = in.bytes(255);
            value = static_cast<VstIntPtr>(text.size());
            ptr = text.data();
            break;
    }
    e->dispatcher(e, opcode, index, value, ptr, opt);
    if (rect) {
        volatile short sink = static_cast<short>(rect->top + rect->left + rect->bottom + rect->right);
        (void)sink;
    }
}

void process(AEffect* e, Input& in) {
    static float left[512], right[512], outLeft[512], outRight[512];
    const VstInt32 frames = in.take<std::uint16_t>() % 513;
    const float sample = in.take<float>();
    const float step = in.take<float>();
    for (VstInt32 i = 0; i < frames; ++i) {
        left[i] = sample + step * static_cast<float>(i);
        right[i] = i % 2 ? -sample : sample;
    }
    float* inputs[2] = {left, right};
    float* outputs[2] = {outLeft, outRight};
    // In place now and then, as hosts do.
    if (frames % 3 == 0)
        e->processReplacing(e, inputs, inputs, frames);
    else
        e->processReplacing(e, inputs, outputs, frames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AudioEffect* effect = createEffectInstance(host);
    if (!effect) return 0;
    AEffect* e = effect->getAeffect();
    Input in(data, size);
    for (int calls = 0; calls < 128 && !in.empty(); ++calls) {
        switch (in.take<std::uint8_t>() % 8) {
            case 0: process(e, in); break;
            case 1: {
                const VstInt32 index = in.take<std::int8_t>();
                e->setParameter(e, index, in.take<float>());
                break;
            }
            case 2: {
                volatile float sink = e->getParameter(e, in.take<std::int8_t>());
                (void)sink;
                break;
            }
            default: request(e, in); break;
        }
    }
    // Closing the effect closes an open editor too.
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
    return 0;
}
