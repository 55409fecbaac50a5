// A menu shell's record shared across processes. The substitute shell keeps
// its signature and record in a file and names it in ZINE_SHELL_RECORD for
// the programs it starts; ResetMachine maps that file into memory behind
// INT 60h (function 2: the signature's address, function 0: the record's)
// and what a program changes in the record is written back to the file
// when the program starts a child and when it ends. Without the variable
// vector 60h stays zero, as on a PC without the shell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/pc/machine.h"

namespace pc::shellrec {

constexpr const char* kEnvName = "ZINE_SHELL_RECORD";
constexpr size_t kSignatureBytes = 8;
constexpr size_t kRecordBytes = 16;
constexpr size_t kFileBytes = kSignatureBytes + kRecordBytes;

// Where the mapped signature and record sit in memory.
constexpr FarPtr kSignatureAt = {0xF000, 0xD000};
constexpr FarPtr kRecordAt = {0xF000, 0xD010};

// The file's contents: the signature, then the record. False (nothing
// filled) unless the file holds exactly kFileBytes bytes.
bool ParseRecordFile(const std::string& bytes, uint8_t signature[kSignatureBytes],
                     uint8_t record[kRecordBytes]);
std::string FormatRecordFile(const uint8_t signature[kSignatureBytes],
                             const uint8_t record[kRecordBytes]);

// Maps the file named by ZINE_SHELL_RECORD, when set and well formed.
// Called by ResetMachine; returns whether a record was mapped.
bool MapFromEnvironment();
// Maps a given file: copies signature and record into memory and installs
// the INT 60h service. False when the file is missing or malformed.
bool Map(const std::string& path);
// Maps file contents already read (Map without the file; nothing to write
// back to).
bool MapBytes(const std::string& bytes);
// Writes the record back to its file when a program changed it.
void WriteBack();
// Whether a record is mapped in this process.
bool Mapped();

}  // namespace pc::shellrec
