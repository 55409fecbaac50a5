// Runs the saver in-process on the headless front end: a fresh Windows
// directory, a script, and a probe called on every poll so a test can look
// at windows while the program runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/front/headless/headless.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/win/host.h"
#include "saver/whirl.h"

namespace whirltest {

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
        dir_ = std::filesystem::temp_directory_path() /
               ("whirl-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("ZINE_WINDIR", dir_.c_str(), 1);
        unsetenv("ZINE_TIMER_MS");
        unsetenv("ZINE_NUMCOLORS");
        unsetenv("ZINE_SCREEN");
        std::string error;
        ASSERT_TRUE(win::LoadProgramResources(error)) << error;
    }
    void TearDown() override {
        pc::SetFrontEnd(nullptr);
        std::filesystem::remove_all(dir_);
    }

    // Runs whirl with the command line and script; the exit code, or -1 when
    // the script ran out first.
    int Run(const std::string& cmdLine, const std::string& script, std::function<void()> probe = nullptr,
            std::function<void()> setup = nullptr) {
        pc::ResetMachine();
        win::ResetWindows();
        whirl::ResetSaver();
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
    std::string ReadIni() const {
        std::ifstream in(dir_ / "control.ini", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool IniExists() const { return std::filesystem::exists(dir_ / "control.ini"); }

    // Pixels of the desktop that are not black, within a rectangle.
    static int LitPixels(int l = 0, int t = 0, int r = 640, int b = 480) {
        const win::Desktop& d = win::desktop();
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) n += d.pixels[size_t(y) * size_t(d.width) + size_t(x)] != 0;
        return n;
    }

    std::filesystem::path dir_;
    std::unique_ptr<ProbeFront> front_;
};

// The centre of a dialog control on the screen.
inline void ControlCentre(HWND dlg, int id, int& x, int& y) {
    RECT r = {};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    x = (r.left + r.right) / 2;
    y = (r.top + r.bottom) / 2;
}

}  // namespace whirltest
