// The effect's editor: a 157 x 645 window of bitmap-drawn controls that follow the effect's six
// parameters, bar meters painted every 20 ms by a worker thread, and the meter readings record the
// engine publishes into. The object lives as long as the effect; its window only from open to close.
//
// Threads: the host's user-interface thread opens, closes, idles and drives every control; the
// worker thread runs refreshMeters and paints the bars; the audio thread only writes
// meterReadings. The clip-lamp setters may come from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "AEffGUIEditor.h"
#include "CControlListener.h"
#include "CIncrementThread.h"
#include "CPoint.h"
#include "CRect.h"
#include "CRefreshTarget.h"
#include "EngineDisplay.h"
#include "MeterReadings.h"
#include "PanelLayout.h"

namespace VSTGUI {
class CBitmap;
class CHorizontalSwitch;
class CMovieButton;
class CSplashScreen;
class CViewContainer;
}  // namespace VSTGUI

class CAPluginClipButton;
class CAPluginOptionMenu;
class CAPluginParamDisplay;
class CAPluginSelector;
class CAPluginVuMeter;
class CRadioGroup;

class APluginEditor : public AEffGUIEditor,
                      public VSTGUI::CControlListener,
                      public EngineDisplay,
                      public CRefreshTarget {
public:
    // Meter order of the four bars and hold readouts; the two overs-count readouts follow.
    enum Meter { kPeakLeft = 0, kPeakRight, kLoudnessLeft, kLoudnessRight };
    enum Readout { kOversLeft = 4, kOversRight = 5 };
    static constexpr int kKeptBitmaps = 20;
    static constexpr int32_t kSplitY = PanelLayout::kReadoutSplitY;

    explicit APluginEditor(AudioEffect* effect);
    // Closes a window the host left open before the bitmaps go.
    ~APluginEditor() override;

    bool open(void* ptr) override;
    void close() override;
    void idle() override;
    // On the window's thread the control follows at once; from any other thread (a host recalling
    // a program from its audio thread) it follows at the next idle, and the caller never waits.
    void setParameter(VstInt32 index, float value) override;

    void valueChanged(VSTGUI::CDrawContext* context, VSTGUI::CControl* control) override;

    // Worker thread, every 20 ms while the window is open.
    void refreshMeters() override;
    void drawMeter(int meter);
    // Paints all four bars at the positions they last took; the worker's own thread, or another
    // with the worker excluded (CIncrementThread::RepaintNow).
    void repaintMeters() override;
    // Hidden, the worker rests (it waits for its event instead of waking every 20 ms); shown
    // again, the bars skipped meanwhile are painted before the window's picture goes out and the
    // worker runs at once.
    void windowShowingChanged(bool showing) override;

    // Any thread. On the user-interface thread the lamp is set at once; from elsewhere (a host that
    // resumes on another thread) the value waits for the next idle, so no other thread ever touches
    // a window that may be under construction or destruction.
    void setClipLampLeft(float value) override;
    void setClipLampRight(float value) override;

    // The engine's view of the editor (EngineDisplay): the record below and the owning effect.
    MeterReadings& engineReadings() override { return meterReadings; }
    EngineHost* engineHost() override;

    // The linear level that reads 0.0 on the hold readouts for a "Kxx" value.
    static float referenceLevel(float kxx);

    MeterReadings meterReadings;

    // The views of the open window (valid only while getFrame() is not null), for the effect's
    // helpers and tests.
    CAPluginSelector* getCalibrationSelector() const { return calibrationSelector; }
    CAPluginSelector* getOversSelector() const { return oversSelector; }
    CAPluginOptionMenu* getOptionMenu() const { return optionMenu; }
    VSTGUI::CSplashScreen* getAboutControl() const { return aboutControl; }
    CRadioGroup* getKModeGroup() const { return kModeGroup; }
    CRadioGroup* getMethodGroup() const { return methodGroup; }
    VSTGUI::CMovieButton* getPeakHoldButton() const { return peakHoldButton; }
    CAPluginClipButton* getClipLamp(int channel) const { return channel == 0 ? clipLampLeft : clipLampRight; }
    CAPluginVuMeter* getBar(int meter) const { return bars[meter]; }
    VSTGUI::CHorizontalSwitch* getCorrelationLeds() const { return correlationLeds; }
    VSTGUI::CViewContainer* getCorrelationStrip() const { return correlationStrip; }
    CAPluginParamDisplay* getReadout(int index) const { return readouts[index]; }
    // A kept bitmap by resource id, null for ids not kept.
    VSTGUI::CBitmap* getKeptBitmap(int32_t id) const;
    bool isRefreshRunning() const;

private:
    void applyKMode();
    // What a control's change does: a parameter, a menu action, the lamps.
    void actOnControl(VSTGUI::CControl* control);
    // Sets the control of one parameter from the effect's value; window thread.
    void showParameter(VstInt32 index);
    // Gives one bar level and its published hold position and paints it into context; without a
    // context (the window cannot be seen) the bar only takes the positions. Worker thread.
    void paintBar(int meter, int32_t level, VSTGUI::CDrawContext* context);
    void setClipLamp(int channel, float value);
    bool onUserInterfaceThread() const;

    // Layout, fixed at construction (window coordinates).
    VSTGUI::CRect readoutRects[6];
    VSTGUI::CPoint correlationOrigin;

    // The 21 views of the open window; owned by the frame.
    CAPluginSelector* calibrationSelector = nullptr;
    CAPluginSelector* oversSelector = nullptr;
    CAPluginOptionMenu* optionMenu = nullptr;
    VSTGUI::CSplashScreen* aboutControl = nullptr;
    CRadioGroup* kModeGroup = nullptr;
    CRadioGroup* methodGroup = nullptr;
    VSTGUI::CMovieButton* peakHoldButton = nullptr;
    CAPluginClipButton* clipLampLeft = nullptr;
    CAPluginClipButton* clipLampRight = nullptr;
    CAPluginVuMeter* bars[4] = {};
    VSTGUI::CHorizontalSwitch* correlationLeds = nullptr;
    VSTGUI::CViewContainer* correlationStrip = nullptr;
    CAPluginParamDisplay* readouts[6] = {};

    // Kept for the editor's whole life, in load order (see kKeptIds).
    VSTGUI::CBitmap* keptBitmaps[kKeptBitmaps] = {};

    // Top-left corners of the bitmap-sized controls; full rectangles of the others.
    VSTGUI::CPoint calibrationOrigin;
    VSTGUI::CPoint oversOrigin;
    VSTGUI::CPoint kModeOrigin;
    VSTGUI::CPoint methodOrigin;
    VSTGUI::CPoint peakHoldOrigin;
    VSTGUI::CPoint clipLeftOrigin;
    VSTGUI::CPoint clipRightOrigin;
    VSTGUI::CPoint barOrigins[4];
    VSTGUI::CRect optionMenuRect;
    VSTGUI::CRect aboutRect;
    VSTGUI::CRect aboutDisplayRect;

    CIncrementThread worker;

    // The thread that builds and drives the window.
    std::atomic<std::thread::id> uiThread;
    // Lamp values set from other threads, applied by the next idle; NaN when none waits.
    std::atomic<float> pendingLamp[2];
    // Parameters changed from other threads whose controls the next idle sets, one bit each.
    std::atomic<std::uint32_t> pendingControls{0};
};
