// DOS file handles over host files: open, read, write, seek, size and close
// with the DOS error numbers a program sees (INT 21h 3Dh..42h), the device
// information word (4400h/4401h), the device "LPT1" as a handle that writes
// to the printer, and the current directory for program execution.
// Faults can be staged for tests (test_hooks.h).
#pragma once

#include <cstdint>
#include <string>

namespace pc::dos {

enum : uint16_t {
    ErrDataError = 154,  // a host read failure (the disk's data error)
    ErrPrinterOutOfPaper = 159,
};

// Access modes of the open call.
enum : uint8_t { OpenRead = 0, OpenWrite = 1, OpenReadWrite = 2 };
// Device information bits.
enum : uint16_t { DevIsDevice = 0x0080, DevRaw = 0x0020 };

// Every call returns 0 or a DOS error number. A file name that is not found
// as written is tried again in lower case, as DOS names know no case.
uint16_t OpenHandle(const std::string& name, uint8_t mode, uint16_t& handle);
uint16_t CloseHandle(uint16_t handle);
uint16_t ReadHandle(uint16_t handle, void* buf, uint16_t count, uint16_t& got);
uint16_t WriteHandle(uint16_t handle, const void* buf, uint16_t count, uint16_t& put);
// whence 0 from the start, 1 from the current position, 2 from the end.
uint16_t SeekHandle(uint16_t handle, int32_t offset, uint8_t whence, uint32_t& position);
uint16_t HandlePosition(uint16_t handle, uint32_t& position);
uint16_t HandleSize(uint16_t handle, uint32_t& size);
uint16_t GetDeviceInfo(uint16_t handle, uint16_t& info);
uint16_t SetDeviceInfo(uint16_t handle, uint16_t info);
// Closes every handle (a fresh process, for tests).
void CloseAllHandles();

// The fully expanded current directory, ending in a separator.
std::string CurrentDirectory();
// A DOS program name on the host: the file as named when it exists, else,
// for a name ending in ".exe", the same name without it; installed, else
// the program of that name installed beside this one.
std::string HostProgram(const std::string& path);

// The kinds of handle call, for faults staged by tests or ZINE_DOS_FAULT.
enum class FileOp { Open, Read, Write, Seek, Position, Size, Close };

}  // namespace pc::dos
