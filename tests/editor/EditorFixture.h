// An effect with its editor, opened on the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "APlugin.h"
#include "APluginEditor.h"
#include "Toolkit.h"
#include "backend/HeadlessWindow.h"

inline VstIntPtr editorTestHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Polls until the condition holds or the timeout passes; answers the condition.
inline bool eventually(const std::function<bool()>& condition, int timeoutMs = 2000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plugin = std::make_unique<APlugin>(editorTestHost);
        editor = plugin->getPluginEditor();
    }
    void TearDown() override { plugin.reset(); }

    void openWindow() {
        ASSERT_TRUE(editor->open(nullptr));
        ASSERT_NE(editor->getFrame(), nullptr);
        window = dynamic_cast<VSTGUI::HeadlessWindow*>(editor->getFrame()->getPlatformWindow());
        ASSERT_NE(window, nullptr);
    }
    static VSTGUI::CPoint centre(const VSTGUI::CView* view) {
        const VSTGUI::CRect& r = view->getViewSize();
        return VSTGUI::CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static int32_t idOf(const VSTGUI::CBitmap* bitmap) { return bitmap ? bitmap->getResourceID() : -1; }

    std::unique_ptr<APlugin> plugin;
    APluginEditor* editor = nullptr;
    VSTGUI::HeadlessWindow* window = nullptr;
};
