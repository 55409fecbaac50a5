// Runs the saver in-process on the headless front end: a fresh Windows
// directory, a script, and a probe called on every poll so a test can look
// at windows while the program runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/front/headless/headless.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/win/host.h"
#include "saver/whirl.h"
#include "tests/support/support.h"

namespace savertest {

struct ScriptOut {};

class ProbeFront : public front::HeadlessFront {
  public:
    std::function<void()> probe;
    void Poll() override {
        front::HeadlessFront::Poll();
        if (probe) probe();
    }
};

class SaverRun : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("ZINE_WINDIR", dir_.c_str(), 1);
        unsetenv("ZINE_TIMER_MS");
        unsetenv("ZINE_NUMCOLORS");
        unsetenv("ZINE_SCREEN");
        std::string error;
        ASSERT_TRUE(win::LoadProgramResources(error)) << error;
    }
    void TearDown() override { pc::SetFrontEnd(nullptr); }

    // Runs whirl with the command line and script; the exit code, or -1 when
    // the script ran out first.
    int Run(const std::string& cmdLine, const std::string& script,
            std::function<void()> probe = nullptr, std::function<void()> setup = nullptr) {
        pc::ResetMachine();
        win::ResetWindows();
        saver::ResetSaver();
        front_ = std::make_unique<ProbeFront>();
        std::string error;
        EXPECT_TRUE(front_->LoadText(script, error)) << error;
        front_->onRanOut = [] { throw ScriptOut{}; };
        front_->probe = std::move(probe);
        pc::SetFrontEnd(front_.get());
        win::StartDesktop(640, 480);
        if (setup) setup();
        std::string cmd = cmdLine;
        static int module = 0;
        try {
            return WinMain(reinterpret_cast<HINSTANCE>(&module), nullptr, cmd.data(), 1);
        } catch (const ScriptOut&) {
            return -1;
        }
    }

    void WriteIni(const std::string& text) {
        std::ofstream(dir_ / "control.ini", std::ios::binary) << text;
    }
    std::string ReadIni() const { return tests::ReadAll(dir_ / "control.ini"); }
    bool IniExists() const { return std::filesystem::exists(dir_ / "control.ini"); }

    // Pixels of the desktop that are not black, within a rectangle.
    static int LitPixels(int l = 0, int t = 0, int r = 640, int b = 480) {
        const win::Desktop& d = win::desktop();
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) n += d.pixels[size_t(y) * size_t(d.width) + size_t(x)] != 0;
        return n;
    }

    tests::ScratchFolder scratch_{"whirl"};
    std::filesystem::path dir_ = scratch_.path;
    std::unique_ptr<ProbeFront> front_;
};

// The centre of a dialog control on the screen.
inline void ControlCentre(HWND dlg, int id, int& x, int& y) {
    RECT r = {};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    x = (r.left + r.right) / 2;
    y = (r.top + r.bottom) / 2;
}

}  // namespace savertest
