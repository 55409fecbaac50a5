// Salted password records for the screen saver's password entry.
//
// The saver never keeps the password itself: the profile holds a record
//   pbkdf2-sha256$<iterations>$<salt, 32 hex digits>$<key, 64 hex digits>
// made with PBKDF2-HMAC-SHA256 over a random 16-byte salt. Plain C++ with no
// system calls, so the Windows build and our own Windows layer read and write
// the same records; the caller supplies the random salt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pwhash {

using Digest = std::array<uint8_t, 32>;
using Salt = std::array<uint8_t, 16>;

// Work factor of new records; records carry their own count when read back.
inline constexpr uint32_t kIterations = 100000;
// Records asking for more work than this are refused as damaged.
inline constexpr uint32_t kMaxIterations = 10000000;

Digest Sha256(std::string_view data);
Digest HmacSha256(std::string_view key, std::string_view message);
// One 32-byte block of PBKDF2-HMAC-SHA256 (all the record needs).
Digest Pbkdf2Sha256(std::string_view password, std::string_view salt, uint32_t iterations);

// The record for a password under the given salt.
std::string PasswordRecord(std::string_view password, const Salt& salt,
                           uint32_t iterations = kIterations);

// A record taken apart; ParseRecord is false when it is not well formed.
struct Record {
    uint32_t iterations = 0;
    Salt salt = {};
    Digest key = {};
};
bool ParseRecord(std::string_view text, Record& out);

// True when the record is well formed and was made from this password.
// A damaged or foreign record matches no password.
bool PasswordMatches(std::string_view password, std::string_view record);

}  // namespace pwhash
