#include "platform/pc/devices.h"
#include "platform/pc/shell_record.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

namespace pc {

// ---------------------------------------------------------------- front end
uint32_t FrontEnd::TimeOfDayMs() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return uint32_t(((tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec) * 1000 + ms);
}

void FrontEnd::Today(int& year, int& month, int& day, int& weekday) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
    weekday = tm.tm_wday;
}

namespace {

// Stands in until a front end is chosen: the real clock, no screen, no input.
struct QuietFront : FrontEnd {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    void Poll() override {}
    void Idle() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
    uint64_t Millis() override {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count());
    }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

QuietFront quietFront;
FrontEnd* currentFront = &quietFront;
Screen theScreen;

}  // namespace

FrontEnd& front() { return *currentFront; }
void SetFrontEnd(FrontEnd* f) { currentFront = f ? f : &quietFront; }

Screen& screen() { return theScreen; }
void ScreenChanged() { theScreen.generation++; }

// ---------------------------------------------------------------- keyboard
namespace bios {

namespace {
constexpr uint16_t kBda = 0x40;
constexpr uint16_t kHead = 0x1A, kTail = 0x1C, kBufStart = 0x80, kBufEnd = 0x82;

uint16_t NextSlot(uint16_t p) {
    p = uint16_t(p + 2);
    if (p >= PeekW(kBda, kBufEnd)) p = PeekW(kBda, kBufStart);
    return p;
}
}  // namespace

bool PushKey(uint16_t code) {
    uint16_t tail = PeekW(kBda, kTail);
    uint16_t next = NextSlot(tail);
    if (next == PeekW(kBda, kHead)) return false;
    PokeW(kBda, tail, code);
    PokeW(kBda, kTail, next);
    return true;
}

bool KeyWaiting() { return PeekW(kBda, kHead) != PeekW(kBda, kTail); }

uint16_t TakeKey() {
    while (!KeyWaiting()) {
        front().Poll();
        if (!KeyWaiting()) front().Idle();
    }
    uint16_t head = PeekW(kBda, kHead);
    uint16_t code = PeekW(kBda, head);
    PokeW(kBda, kHead, NextSlot(head));
    return code;
}

void FlushKeys() { PokeW(kBda, kHead, PeekW(kBda, kTail)); }

uint8_t ShiftFlags() { return PeekB(kBda, 0x17); }
void SetShiftFlags(uint8_t flags) { PokeB(kBda, 0x17, flags); }

uint32_t TickCount() {
    // 1573040 ticks a day (about 18.2 a second).
    uint32_t ticks = uint32_t(uint64_t(front().TimeOfDayMs()) * 1573040 / 86400000);
    PokeD(kBda, 0x6C, ticks);
    return ticks;
}

namespace {
void Int16(Regs& r) {
    switch (r.ah()) {
        case 0x00:  // read key, waiting for one
        case 0x10:
            r.ax = TakeKey();
            break;
        case 0x01:  // is a key waiting? ZF set when not
        case 0x11:
            front().Poll();
            if (KeyWaiting()) {
                r.ax = PeekW(kBda, PeekW(kBda, kHead));
                r.flags &= uint16_t(~0x40);
            } else {
                r.flags |= 0x40;
                front().Idle();
            }
            break;
        case 0x02:  // shift flags
        case 0x12:
            front().Poll();
            r.set_al(ShiftFlags());
            break;
        case 0x05:  // store a key in the buffer; AL=1 when full
            r.set_al(PushKey(r.cx) ? 0 : 1);
            break;
        default:
            break;
    }
}
}  // namespace
}  // namespace bios

// ---------------------------------------------------------------- clock
namespace clock {

uint32_t ClockHundredths() { return front().TimeOfDayMs() / 10; }

void TimeOfDay(int& hour, int& minute, int& second, int& hundredths) {
    uint32_t ms = front().TimeOfDayMs();
    hour = int(ms / 3600000);
    minute = int(ms / 60000 % 60);
    second = int(ms / 1000 % 60);
    hundredths = int(ms / 10 % 100);
}

void Date(int& year, int& month, int& day, int& weekday) { front().Today(year, month, day, weekday); }

uint64_t Millis() { return front().Millis(); }

void Delay(uint32_t ms) { front().Sleep(ms); }

}  // namespace clock

// ---------------------------------------------------------------- speaker
namespace speaker {
namespace {
std::vector<Event> events;
uint32_t currentHz = 0;
}  // namespace

void Sound(uint32_t hz) {
    currentHz = hz;
    events.push_back({front().Millis(), hz});
    front().Tone(hz);
}

void NoSound() {
    if (currentHz == 0 && !events.empty() && events.back().hz == 0) return;
    currentHz = 0;
    events.push_back({front().Millis(), 0});
    front().Tone(0);
}

std::vector<Event>& Log() { return events; }
}  // namespace speaker

// ---------------------------------------------------------------- mouse
namespace mouse {
namespace {
State theState;

void Int33(Regs& r) {
    State& s = theState;
    switch (r.ax) {
        case 0x0000:  // reset and status
            s.shown = -1;
            s.minX = 0;
            s.maxX = 639;
            s.minY = 0;
            s.maxY = 199;
            r.ax = 0xFFFF;
            r.bx = 2;
            ScreenChanged();
            break;
        case 0x0001:  // show cursor
            if (s.shown < 0) s.shown++;
            ScreenChanged();
            break;
        case 0x0002:  // hide cursor
            s.shown--;
            ScreenChanged();
            break;
        case 0x0003: {  // position and buttons
            // A read that finds the buttons as they were counts as an idle
            // poll, so a loop waiting for a release does not spin.
            static uint16_t lastButtons = 0;
            front().Poll();
            if (s.buttons == lastButtons) front().Idle();
            lastButtons = s.buttons;
            s.reads++;
            r.bx = s.buttons;
            r.cx = uint16_t(s.x);
            r.dx = uint16_t(s.y);
            break;
        }
        case 0x0004:  // set position
            s.x = int16_t(r.cx);
            s.y = int16_t(r.dx);
            ScreenChanged();
            break;
        case 0x0007:  // horizontal range
            s.minX = int16_t(r.cx);
            s.maxX = int16_t(r.dx);
            break;
        case 0x0008:  // vertical range
            s.minY = int16_t(r.cx);
            s.maxY = int16_t(r.dx);
            break;
        default:
            break;
    }
}
}  // namespace

State& state() { return theState; }

void InstallDriver() {
    theState = State{};
    theState.installed = true;
    // A driver's entry begins with code, not an IRET, so a program that
    // checks the byte behind vector 33h finds the driver there.
    FarPtr entry = InstallVector(0x33, Int33);
    PokeB(entry.seg, entry.off, 0xE9);
}
}  // namespace mouse

// ---------------------------------------------------------------- reset
namespace dos {
void InstallBasicServices();
}

void ResetMachine() {
    Machine& m = machine();
    m = Machine{};
    screen() = Screen{};
    mouse::state() = mouse::State{};
    speaker::Log().clear();
    printer::ClearFault();
    // BIOS data area: keyboard buffer 0040:001E..003D, 80x25 colour text.
    PokeW(0x40, 0x1A, 0x1E);
    PokeW(0x40, 0x1C, 0x1E);
    PokeW(0x40, 0x80, 0x1E);
    PokeW(0x40, 0x82, 0x3E);
    PokeB(0x40, 0x49, 3);      // video mode
    PokeW(0x40, 0x4A, 80);     // columns
    PokeW(0x40, 0x63, 0x3D4);  // CRTC port
    PokeB(0x40, 0x84, 24);     // rows - 1
    PokeW(0x40, 0x85, 16);     // character height
    PokeW(0x40, 0x13, 640);    // conventional memory in KB
    InstallVector(0x16, bios::Int16);
    dos::InstallBasicServices();
    shellrec::MapFromEnvironment();  // a menu shell's record, when one started us
}

}  // namespace pc
