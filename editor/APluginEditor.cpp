#include "APluginEditor.h"

#include <cmath>
#include <limits>
#include <vector>

#include "APlugin.h"
#include "BitmapId.h"
#include "CAPluginClipButton.h"
#include "CAPluginOptionMenu.h"
#include "CAPluginParamDisplay.h"
#include "CAPluginSelector.h"
#include "CAPluginVuMeter.h"
#include "CRadioGroup.h"
#include "ControlTag.h"
#include "PanelLayout.h"
#include "ProgramFile.h"
#include "ScaleOrder.h"
#include "Toolkit.h"

using namespace VSTGUI;

namespace {

// Kept for the editor's whole life, in load order.
constexpr int32_t kKeptIds[APluginEditor::kKeptBitmaps] = {kBitmapWindow,
                                                           kBitmapBackgroundPlain,
                                                           kBitmapBackgroundK20,
                                                           kBitmapBackgroundK14,
                                                           kBitmapBackgroundK12,
                                                           kBitmapLitPlain,
                                                           kBitmapLitK12,
                                                           kBitmapLitK14,
                                                           kBitmapLitK20,
                                                           kBitmapUnlitPeakPlain,
                                                           kBitmapUnlitLoudnessPlain,
                                                           kBitmapUnlitPeakK12,
                                                           kBitmapUnlitLoudnessK12,
                                                           kBitmapUnlitPeakK14,
                                                           kBitmapUnlitLoudnessK14,
                                                           kBitmapUnlitPeakK20,
                                                           kBitmapUnlitLoudnessK20,
                                                           kBitmapRadioUnlit,
                                                           kBitmapRadioLit,
                                                           kBitmapCorrelationDark};
// Loaded for the window's lifetime only.
constexpr int32_t kWindowIds[] = {kBitmapSelectorFace,  kBitmapPeakHold,       kBitmapClipLamp,
                                  kBitmapAbout,         kBitmapHoldWellA,      kBitmapHoldWellB,
                                  kBitmapOversWellLeft, kBitmapOversWellRight, kBitmapCorrelationLeds};

constexpr float kFullScale = 8388607.0f;
constexpr int32_t kNoPublicationTicks = 10;  // 200 ms of refreshes
constexpr int32_t kRefreshMs = 20;           // the worker's interval while the window shows
constexpr int32_t kCorrelationLeds = PanelLayout::kCorrelationLeds;

// The scale a "Kxx" value shows: the nearest whole value, anything outside 0.5 to 3.5 plain.
ScaleOrder::Scale scaleOf(float kxx) {
    if (kxx > 0.5f && kxx < 1.5f) return ScaleOrder::kK20;
    if (kxx > 1.5f && kxx < 2.5f) return ScaleOrder::kK14;
    if (kxx > 2.5f && kxx < 3.5f) return ScaleOrder::kK12;
    return ScaleOrder::kPlain;
}

CRect sized(const CPoint& origin, CCoord width, CCoord height) {
    return CRect(origin.h, origin.v, origin.h + width, origin.v + height);
}

CRect toCRect(const Rect& r) { return CRect(r.left, r.top, r.right, r.bottom); }
CPoint originOf(const Rect& r) { return CPoint(r.left, r.top); }

APlugin* pluginOf(AudioEffect* effect) { return static_cast<APlugin*>(effect); }

}  // namespace

APluginEditor::APluginEditor(AudioEffect* owner) : AEffGUIEditor(owner), uiThread(std::this_thread::get_id()) {
    for (auto& lamp : pendingLamp) lamp.store(std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);

    for (int i = 0; i < kKeptBitmaps; ++i) keptBitmaps[i] = new CBitmap(kKeptIds[i]);

    CBitmap* window = keptBitmaps[0];
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<std::int16_t>(window->getHeight());
    rect.right = static_cast<std::int16_t>(window->getWidth());

    using namespace PanelLayout;
    for (int m = 0; m < 4; ++m) {
        readoutRects[m] = toCRect(kHoldReadouts[m]);
        barOrigins[m](kBarLefts[m], kBarTop);
    }
    readoutRects[kOversLeft] = toCRect(kOversReadouts[0]);
    readoutRects[kOversRight] = toCRect(kOversReadouts[1]);
    correlationOrigin = originOf(kCorrelationStrip);
    calibrationOrigin(kSelectorLeft, kCalibrationTop);
    oversOrigin(kSelectorLeft, kOversTop);
    kModeOrigin(kButtonColumn, kKModeTops[0]);
    methodOrigin(kButtonColumn, kMethodTops[0]);
    peakHoldOrigin(kButtonColumn, kPeakHoldTop);
    clipLeftOrigin = originOf(kClipLamps[0]);
    clipRightOrigin = originOf(kClipLamps[1]);
    optionMenuRect = toCRect(kOptionsMenu);
    aboutRect = toCRect(kAboutControl);
    aboutDisplayRect = toCRect(kAboutPicture);

    meterReadings.clear();
    worker.SetThreadType(ThreadType::Interval, kRefreshMs);
}

EngineHost* APluginEditor::engineHost() { return pluginOf(getEffect()); }

APluginEditor::~APluginEditor() {
    if (frame) close();
    for (auto& bitmap : keptBitmaps) {
        if (bitmap) bitmap->forget();
        bitmap = nullptr;
    }
}

CBitmap* APluginEditor::getKeptBitmap(int32_t id) const {
    for (int i = 0; i < kKeptBitmaps; ++i)
        if (kKeptIds[i] == id) return keptBitmaps[i];
    return nullptr;
}

bool APluginEditor::isRefreshRunning() const {
    const ThreadState state = worker.GetState();
    return state == ThreadState::Ready || state == ThreadState::Working;
}

bool APluginEditor::open(void* ptr) {
    // A host that opens twice gets one window: the old one goes first.
    if (frame) close();
    AEffGUIEditor::open(ptr);
    // A window hidden when it was last closed left the worker resting.
    worker.SetThreadType(ThreadType::Interval, kRefreshMs);
    uiThread.store(std::this_thread::get_id());
    for (auto& lamp : pendingLamp) lamp.store(std::numeric_limits<float>::quiet_NaN());

    CBitmap* windowBitmaps[sizeof kWindowIds / sizeof kWindowIds[0]];
    for (std::size_t i = 0; i < sizeof kWindowIds / sizeof kWindowIds[0]; ++i)
        windowBitmaps[i] = new CBitmap(kWindowIds[i]);
    CBitmap* selectorFace = windowBitmaps[0];
    CBitmap* peakHoldPicture = windowBitmaps[1];
    CBitmap* lampPicture = windowBitmaps[2];
    CBitmap* aboutPicture = windowBitmaps[3];
    CBitmap* holdBackA = windowBitmaps[4];
    CBitmap* holdBackB = windowBitmaps[5];
    CBitmap* oversBackLeft = windowBitmaps[6];
    CBitmap* oversBackRight = windowBitmaps[7];
    CBitmap* correlationPicture = windowBitmaps[8];

    APlugin* plugin = pluginOf(effect);
    auto parameter = [plugin](int index) { return plugin ? plugin->getParameter(index) : 0.0f; };

    CBitmap* windowPicture = keptBitmaps[0];
    auto* newFrame = new CFrame(CRect(0, 0, windowPicture->getWidth(), windowPicture->getHeight()), ptr, this);
    if (ptr && newFrame->isHeadless()) {
        // The host gave a window but none could be made in it (a stale id, an unsupported
        // display): the host hears so and the editor stays closed.
        newFrame->forget();
        for (CBitmap* bitmap : windowBitmaps) bitmap->forget();
        AEffGUIEditor::close();
        return false;
    }
    newFrame->setBackground(windowPicture);
    newFrame->useOffscreen(true);

    const CColor selectorText{204, 204, 204, 255};
    const CCoord faceWidth = selectorFace->getWidth();
    const CCoord faceHeight = selectorFace->getHeight();

    calibrationSelector = new CAPluginSelector(sized(calibrationOrigin, faceWidth, faceHeight), this, kParamCalibration,
                                               selectorFace, nullptr, kCheckStyle);
    for (const char* entry : {"Off", "L", "R", "L/R"}) calibrationSelector->addEntry(entry);
    calibrationSelector->setFontColor(selectorText);
    calibrationSelector->setBackColor(kWhiteCColor);
    calibrationSelector->setFont(kNormalFontVerySmall);
    calibrationSelector->setValue(parameter(kParamCalibration));
    newFrame->addView(calibrationSelector);

    oversSelector = new CAPluginSelector(sized(oversOrigin, faceWidth, faceHeight), this, kParamOvers, selectorFace,
                                         nullptr, kCheckStyle);
    for (const char* entry : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "OS"}) oversSelector->addEntry(entry);
    oversSelector->setFontColor(selectorText);
    oversSelector->setBackColor(kWhiteCColor);
    oversSelector->setFont(kNormalFontVerySmall);
    oversSelector->setValue(parameter(kParamOvers));
    newFrame->addView(oversSelector);

    optionMenu = new CAPluginOptionMenu(optionMenuRect, this, kTagOptionsMenu, nullptr, nullptr,
                                        kNoDrawStyle + kPopupStyle + kMultipleCheckStyle, plugin);
    for (const char* entry : {"BP Noise", "-", "Load", "Save", "Help"}) optionMenu->addEntry(entry);
    optionMenu->setFontColor(kBlackCColor);
    optionMenu->setBackColor(kWhiteCColor);
    optionMenu->setValue(0.0f);
    optionMenu->checkEntry(0, parameter(kParamNoiseType) > 0.5f);
    newFrame->addView(optionMenu);

    CBitmap* radioUnlit = getKeptBitmap(kBitmapRadioUnlit);
    CBitmap* radioLit = getKeptBitmap(kBitmapRadioLit);
    const CCoord radioWidth = radioUnlit->getWidth();
    kModeGroup = new CRadioGroup(sized(kModeOrigin, radioWidth, PanelLayout::kKModeGroupHeight), this, kTagKMode, 3, 0,
                                 PanelLayout::kButtonPitch, true);
    for (int i = 0; i < 3; ++i) kModeGroup->addButton(radioUnlit, radioLit);
    kModeGroup->setValue(parameter(kParamKxx));
    newFrame->addView(kModeGroup);

    methodGroup = new CRadioGroup(
        CRect(methodOrigin.h, methodOrigin.v, methodOrigin.h + radioWidth, PanelLayout::kMethodGroupBottom), this,
        kTagMethod, 2, 0, PanelLayout::kButtonPitch, false);
    for (int i = 0; i < 2; ++i) methodGroup->addButton(radioUnlit, radioLit);
    methodGroup->setValue(parameter(kParamMethod));
    newFrame->addView(methodGroup);

    peakHoldButton = new CMovieButton(sized(peakHoldOrigin, peakHoldPicture->getWidth(), PanelLayout::kButtonHeight),
                                      this, kTagPeakHold, PanelLayout::kButtonHeight, peakHoldPicture, CPoint(0, 0));
    peakHoldButton->setValue(parameter(kParamPeakhold));
    newFrame->addView(peakHoldButton);

    clipLampLeft = new CAPluginClipButton(sized(clipLeftOrigin, lampPicture->getWidth(), 14), this, kTagClipLampLeft,
                                          14, lampPicture, CPoint(0, 0));
    clipLampLeft->setValue(0.0f);
    newFrame->addView(clipLampLeft);
    clipLampRight = new CAPluginClipButton(sized(clipRightOrigin, lampPicture->getWidth(), 14), this, kTagClipLampRight,
                                           14, lampPicture, CPoint(0, 0));
    clipLampRight->setValue(0.0f);
    newFrame->addView(clipLampRight);

    const ScaleBitmaps& plain = kScaleBitmaps[ScaleOrder::kPlain];
    CBitmap* lit = getKeptBitmap(plain.lit);
    for (int k : {kPeakLeft, kPeakRight, kLoudnessLeft, kLoudnessRight}) {
        CBitmap* unlit = getKeptBitmap(PanelLayout::kBarIsPeak[k] ? plain.unlitPeak : plain.unlitLoudness);
        bars[k] = new CAPluginVuMeter(sized(barOrigins[k], lit->getWidth(), lit->getHeight()), lit, unlit,
                                      lit->getHeight(), kVertical);
        newFrame->addView(bars[k]);
    }

    const CCoord ledFrameHeight = correlationPicture->getHeight() / kCorrelationLeds;
    correlationStrip =
        new CViewContainer(sized(correlationOrigin, correlationPicture->getWidth(), ledFrameHeight), newFrame, nullptr);
    correlationStrip->setTransparency(true);
    correlationStrip->setBackground(getKeptBitmap(kBitmapCorrelationDark));
    correlationStrip->useOffscreen(true);
    newFrame->addView(correlationStrip);

    correlationLeds =
        new CHorizontalSwitch(CRect(0, 0, correlationPicture->getWidth(), ledFrameHeight), this, kTagCorrelationLeds,
                              kCorrelationLeds, ledFrameHeight, kCorrelationLeds, correlationPicture, CPoint(0, 0));
    correlationStrip->addView(correlationLeds);

    CBitmap* readoutBacks[6] = {holdBackB, holdBackA, holdBackA, holdBackB, oversBackLeft, oversBackRight};
    for (int i = 0; i < 6; ++i) {
        readouts[i] = new CAPluginParamDisplay(readoutRects[i], readoutBacks[i], kHorizontal, kSplitY, this);
        readouts[i]->setFont(kNormalFontSmall);
        readouts[i]->setStringConvert(i < 4 ? CAPluginParamDisplay::formatLevel : CAPluginParamDisplay::formatCount);
        readouts[i]->setValue(0.0f);
        newFrame->addView(readouts[i]);
    }

    aboutControl = new CSplashScreen(aboutRect, this, kTagAbout, aboutPicture, aboutDisplayRect, CPoint(0, 0));
    newFrame->addView(aboutControl);

    for (CBitmap* bitmap : windowBitmaps) bitmap->forget();

    frame = newFrame;
    setParameter(kParamKxx, parameter(kParamKxx));
    worker.StartWithEditor(this);
    return true;
}

void APluginEditor::close() {
    worker.Stop();
    if (frame) {
        CFrame* closing = frame;
        // Closed from here on: nothing guarded by frame reaches the window being destroyed.
        frame = nullptr;
        // A switch detached from its strip (correlation row dark) belongs to no container.
        const bool ledsDetached = correlationLeds && correlationStrip && !correlationStrip->isChild(correlationLeds);
        closing->forget();
        if (ledsDetached) correlationLeds->forget();
    }
    AEffGUIEditor::close();
}

void APluginEditor::applyKMode() {
    worker.Stop();
    APlugin* plugin = pluginOf(effect);
    const float kxx = plugin ? plugin->getParameter(kParamKxx) : 0.0f;
    const ScaleBitmaps& images = kScaleBitmaps[scaleOf(kxx)];
    frame->setBackground(getKeptBitmap(images.background));
    CBitmap* lit = getKeptBitmap(images.lit);
    for (int k = 0; k < 4; ++k)
        if (bars[k])
            bars[k]->setOnOffBitmaps(
                lit, getKeptBitmap(PanelLayout::kBarIsPeak[k] ? images.unlitPeak : images.unlitLoudness));
    worker.StartWithEditor(this);
    kModeGroup->setValue(kxx);
    frame->setDirty(true);
}

void APluginEditor::setParameter(VstInt32 index, float /*value*/) {
    if (!onUserInterfaceThread()) {
        // The window, its controls and the worker belong to the window's thread; a K-scale change
        // there stops and restarts the worker, which this thread must never wait for.
        if (index >= 0 && index < kNumParams) pendingControls.fetch_or(1u << index);
        return;
    }
    showParameter(index);
}

void APluginEditor::showParameter(VstInt32 index) {
    if (!frame) return;
    APlugin* plugin = pluginOf(effect);
    if (!plugin) return;
    switch (index) {
        case kParamCalibration:
            if (calibrationSelector) calibrationSelector->setValue(plugin->getParameter(index));
            break;
        case kParamOvers:
            if (oversSelector) oversSelector->setValue(plugin->getParameter(index));
            break;
        case kParamKxx:
            if (kModeGroup) applyKMode();
            break;
        case kParamMethod:
            if (methodGroup) methodGroup->setValue(plugin->getParameter(index));
            break;
        case kParamPeakhold:
            if (peakHoldButton) peakHoldButton->setValue(plugin->getParameter(index));
            break;
        case kParamNoiseType:
            if (optionMenu) optionMenu->checkEntry(0, plugin->getParameter(index) > 0.5f);
            break;
        default: break;
    }
}

void APluginEditor::valueChanged(CDrawContext* /*context*/, CControl* control) {
    if (!control) return;
    APlugin* plugin = pluginOf(effect);
    if (!plugin) return actOnControl(control);
    // The host learns that the user changed the state, so it keeps the new one with its session;
    // it is told nothing of the values, which stay out of its reach.
    const std::vector<unsigned char> before = ProgramFile::fromEffect(*plugin).toBytes();
    actOnControl(control);
    if (ProgramFile::fromEffect(*plugin).toBytes() != before) plugin->updateDisplay();
}

void APluginEditor::actOnControl(CControl* control) {
    const float value = control->getValue();
    const int32_t tag = control->getTag();
    APlugin* plugin = pluginOf(effect);
    switch (tag) {
        case kTagCalibration:
        case kTagOvers:
        case kTagKMode:
        case kTagMethod:
        case kTagPeakHold:
            if (plugin) plugin->applyParameter(tag, value);
            break;
        case kTagOptionsMenu:
            if (value < 0.5f) {
                if (plugin)
                    plugin->applyParameter(kParamNoiseType, plugin->getParameter(kParamNoiseType) < 0.5f ? 1.0f : 0.0f);
            } else if (value < 2.5f) {
                if (optionMenu) optionMenu->loadProgram();
            } else if (value < 3.5f) {
                if (optionMenu) optionMenu->saveProgram();
            } else if (value < 4.5f) {
                if (optionMenu) optionMenu->openHelpFile();
            }
            // Only "BP Noise" ever keeps a check mark.
            if (optionMenu)
                for (int32_t entry = 2; entry <= 4; ++entry) optionMenu->checkEntry(entry, false);
            break;
        case kTagClipLampLeft:
        case kTagClipLampRight:
            // The two lamps go out together.
            if (CAPluginClipButton* other = getClipLamp(tag == kTagClipLampLeft ? 1 : 0)) other->setValue(value);
            break;
        default: return;
    }
    control->setDirty(true);
}

float APluginEditor::referenceLevel(float kxx) {
    switch (scaleOf(kxx)) {
        case ScaleOrder::kK20: return 838860.6875f;
        case ScaleOrder::kK14: return 1673747.125f;
        case ScaleOrder::kK12: return 2107122.75f;
        case ScaleOrder::kPlain: break;
    }
    return kFullScale;
}

void APluginEditor::refreshMeters() {
    if (!frame) return;
    // Saturating count: a silence of any length must not wrap round into "publishing again".
    int32_t ticks = meterReadings.ticksSincePublish.load(std::memory_order_relaxed);
    while (!meterReadings.ticksSincePublish.compare_exchange_weak(ticks, ticks < 1000000 ? ticks + 1 : ticks,
                                                                  std::memory_order_relaxed)) {
    }
    // One context for the pass, so all the bars reach the screen together; none while the window
    // cannot be seen: the bars then only take their positions.
    CDrawContext* context = frame->isShowing() ? frame->createDrawContext() : nullptr;
    if (ticks + 1 >= kNoPublicationTicks) {
        for (int k = 0; k < 4; ++k) {
            meterReadings.barPos[k].store(0, std::memory_order_relaxed);
            meterReadings.holdPos[k].store(0, std::memory_order_relaxed);
        }
        for (int k = 0; k < 4; ++k) paintBar(k, 0, context);
        meterReadings.correlationShown.store(0, std::memory_order_relaxed);
    } else {
        for (int k = 0; k < 4; ++k) {
            const int32_t position = meterReadings.takeBarPos(k);
            if (position > -1) paintBar(k, position, context);
        }
    }
    if (context) context->forget();
}

void APluginEditor::drawMeter(int meter) {
    if (meter < 0 || meter > 3 || !frame) return;
    CDrawContext* context = frame->isShowing() ? frame->createDrawContext() : nullptr;
    paintBar(meter, meterReadings.barPos[meter].load(std::memory_order_relaxed), context);
    if (context) context->forget();
}

void APluginEditor::paintBar(int meter, int32_t level, CDrawContext* context) {
    CAPluginVuMeter* bar = bars[meter];
    if (!frame || !bar) return;
    bar->holdPosition = meterReadings.holdPos[meter].load(std::memory_order_relaxed);
    bar->levelPosition = level;
    if (context) bar->drawLevels(context);
}

void APluginEditor::repaintMeters() {
    if (!frame) return;
    CDrawContext* context = frame->createDrawContext();
    if (!context) return;
    for (CAPluginVuMeter* bar : bars)
        if (bar) bar->drawLevels(context, true);
    context->forget();
}

void APluginEditor::windowShowingChanged(bool showing) {
    if (!frame) return;
    if (!showing) {
        worker.SetThreadType(ThreadType::Triggered, kRefreshMs);
        return;
    }
    // Maxima gathered while nobody looked are stale: the bars go on from the next publication.
    for (int k = 0; k < 4; ++k) meterReadings.takeBarPos(k);
    worker.RepaintNow();
    worker.SetThreadType(ThreadType::Interval, kRefreshMs);
}

void APluginEditor::idle() {
    if (frame) {
        // The values themselves were taken by the effect and the engine when they changed; the
        // controls show the effect's values as they are now.
        const std::uint32_t controls = pendingControls.exchange(0);
        for (VstInt32 index = 0; index < kNumParams; ++index)
            if (controls & (1u << index)) showParameter(index);
        for (int channel = 0; channel < 2; ++channel) {
            const float lamp = pendingLamp[channel].exchange(std::numeric_limits<float>::quiet_NaN());
            if (!std::isnan(lamp)) setClipLamp(channel, lamp);
        }
        for (int channel = 0; channel < 2; ++channel) {
            CAPluginClipButton* lamp = getClipLamp(channel);
            if (lamp && meterReadings.clipPending[channel].exchange(0)) lamp->setValue(1.0f);
        }

        APlugin* plugin = pluginOf(effect);
        const float reference = referenceLevel(plugin ? plugin->getParameter(kParamKxx) : 0.0f);
        for (int k = 0; k < 4; ++k)
            if (readouts[k])
                readouts[k]->setValue(static_cast<float>(meterReadings.maxLevel[k].load(std::memory_order_relaxed)) /
                                      reference);
        for (int c = 0; c < 2; ++c)
            if (readouts[kOversLeft + c])
                readouts[kOversLeft + c]->setValue(
                    static_cast<float>(meterReadings.oversCount[c].load(std::memory_order_relaxed)));

        if (correlationLeds && correlationStrip) {
            if (meterReadings.correlationShown.load(std::memory_order_acquire)) {
                if (!correlationStrip->isChild(correlationLeds)) correlationStrip->addView(correlationLeds);
                correlationLeds->setValue(meterReadings.correlationIndex.load(std::memory_order_relaxed) / 12.0f);
            } else if (correlationStrip->isChild(correlationLeds)) {
                correlationStrip->removeView(correlationLeds, false);
                correlationStrip->setDirty(true);
            }
        }
    }
    AEffGUIEditor::idle();
}

bool APluginEditor::onUserInterfaceThread() const { return uiThread.load() == std::this_thread::get_id(); }

void APluginEditor::setClipLamp(int channel, float value) {
    if (!onUserInterfaceThread()) {
        pendingLamp[channel].store(value);
        return;
    }
    if (!frame) return;
    if (CAPluginClipButton* lamp = getClipLamp(channel)) lamp->setValue(value);
}

void APluginEditor::setClipLampLeft(float value) { setClipLamp(0, value); }

void APluginEditor::setClipLampRight(float value) { setClipLamp(1, value); }
