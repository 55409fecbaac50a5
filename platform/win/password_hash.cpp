#include "platform/win/password_hash.h"

#ifdef _WIN32
// windows.h first: bcrypt.h needs its types.
// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on
#elif defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#include <sys/random.h>
#else
#include <dlfcn.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdio>

#include "platform/pc/host_library.h"
#include "platform/pc/program_name.h"
#endif

namespace win {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kKeyBytes = 32;
const char kPbkdf2Tag[] = "$pbkdf2-sha256$";
const char kOldTag[] = "$z1$";
// Hashes per check in a record of the earlier form.
constexpr int kOldRounds = 20000;

// --- what each system's library gives ----------------------------------------

#ifdef _WIN32

bool Pbkdf2Sha256(const std::string& password, const Bytes& salt, uint32_t iterations,
                  uint8_t* key) {
    BCRYPT_ALG_HANDLE hmac = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&hmac, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                    BCRYPT_ALG_HANDLE_HMAC_FLAG)))
        return false;
    NTSTATUS status = BCryptDeriveKeyPBKDF2(
        hmac, reinterpret_cast<PUCHAR>(const_cast<char*>(password.data())), ULONG(password.size()),
        const_cast<PUCHAR>(salt.data()), ULONG(salt.size()), iterations, key, ULONG(kKeyBytes), 0);
    BCryptCloseAlgorithmProvider(hmac, 0);
    return BCRYPT_SUCCESS(status);
}

bool Sha256(const std::string& data, uint8_t* digest) {
    BCRYPT_ALG_HANDLE alg = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return false;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool ok = BCRYPT_SUCCESS(BCryptCreateHash(alg, &hash, nullptr, 0, nullptr, 0, 0)) &&
              BCRYPT_SUCCESS(
                  BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())),
                                 ULONG(data.size()), 0)) &&
              BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, ULONG(kKeyBytes), 0));
    if (hash) BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(alg, 0);
    return ok;
}

bool RandomBytes(uint8_t* out, size_t n) {
    return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out, ULONG(n), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

// Looks at every byte, wherever the first difference is.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
    volatile uint8_t diff = 0;
    for (size_t i = 0; i < n; ++i) diff = uint8_t(diff | (a[i] ^ b[i]));
    return diff == 0;
}

#elif defined(__EMSCRIPTEN__)

// The page's Web Crypto does the derivation and the hashing. Its calls answer
// later (promises), so each is one asynchronous import: the program's stack is
// put aside while the browser works, as when it waits for input. Web Crypto
// exists only on pages of a secure origin (https, localhost, 127.0.0.1);
// elsewhere no record can be made or opened, and the console says why.
// clang-format off
EM_ASYNC_JS(int, zine_web_pbkdf2_sha256, (const char* password, size_t passwordSize,
            const uint8_t* salt, size_t saltSize, uint32_t iterations, uint8_t* key), {
    const subtle = globalThis.crypto && globalThis.crypto.subtle;
    if (!subtle) {
        console.warn("no Web Crypto on this page (not a secure origin): no password can be checked");
        return 0;
    }
    try {
        const base = await subtle.importKey("raw", HEAPU8.slice(password, password + passwordSize),
                                            "PBKDF2", false, ["deriveBits"]);
        const bits = await subtle.deriveBits({name: "PBKDF2", hash: "SHA-256",
                                              salt: HEAPU8.slice(salt, salt + saltSize),
                                              iterations: iterations}, base, 256);
        HEAPU8.set(new Uint8Array(bits), key);
        return 1;
    } catch (e) {
        return 0;
    }
});

// The earlier form's hash (see OldKey below), all its rounds in one call.
EM_ASYNC_JS(int, zine_web_old_key, (const char* password, size_t passwordSize,
            const char* saltText, size_t saltSize, int rounds, uint8_t* key), {
    const subtle = globalThis.crypto && globalThis.crypto.subtle;
    if (!subtle) {
        console.warn("no Web Crypto on this page (not a secure origin): no password can be checked");
        return 0;
    }
    const tail = new Uint8Array(saltSize + passwordSize);
    tail.set(HEAPU8.subarray(saltText, saltText + saltSize), 0);
    tail.set(HEAPU8.subarray(password, password + passwordSize), saltSize);
    const data = new Uint8Array(32 + tail.length);
    data.set(tail, 32);
    try {
        let digest = new Uint8Array(await subtle.digest("SHA-256", tail));
        for (let i = 1; i < rounds; ++i) {
            data.set(digest, 0);
            digest = new Uint8Array(await subtle.digest("SHA-256", data));
        }
        HEAPU8.set(digest, key);
        return 1;
    } catch (e) {
        return 0;
    } finally {
        data.fill(0);
        tail.fill(0);
    }
});
// clang-format on

bool Pbkdf2Sha256(const std::string& password, const Bytes& salt, uint32_t iterations,
                  uint8_t* key) {
    return zine_web_pbkdf2_sha256(password.data(), password.size(), salt.data(), salt.size(),
                                  iterations, key) == 1;
}

// The browser's random source (crypto.getRandomValues), at most 256 bytes a call.
bool RandomBytes(uint8_t* out, size_t n) {
    while (n > 0) {
        size_t part = n < 256 ? n : 256;
        if (getentropy(out, part) != 0) return false;
        out += part;
        n -= part;
    }
    return true;
}

// Looks at every byte, wherever the first difference is.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
    volatile uint8_t diff = 0;
    for (size_t i = 0; i < n; ++i) diff = uint8_t(diff | (a[i] ^ b[i]));
    return diff == 0;
}

#else

// libcrypto is loaded the first time a key is derived or a digest taken: a
// saver run that never checks or sets a password never maps it. Only those
// two come from it; the salt comes from the kernel and the comparison is our
// own. The saver calls these from its one thread.
struct CryptoLibrary {
    void* handle = nullptr;
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2Hmac = nullptr;
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
};
CryptoLibrary crypto;
const char* cryptoFile = "libcrypto.so.3";
bool cryptoTried = false;

// The library, loaded on the first call; null when it cannot be, which is
// said once on standard error. Without it no record can be made or opened.
const CryptoLibrary* Crypto() {
    if (cryptoTried) return crypto.handle ? &crypto : nullptr;
    cryptoTried = true;
    void* h = crypto.handle = pc::hostlib::Open(cryptoFile);
    if (h && pc::hostlib::Find(h, crypto.pbkdf2Hmac, "PKCS5_PBKDF2_HMAC") &&
        pc::hostlib::Find(h, crypto.digest, "EVP_Digest") &&
        pc::hostlib::Find(h, crypto.sha256, "EVP_sha256"))
        return &crypto;
    const char* why = dlerror();
    pc::Complain(std::string("cannot load ") + cryptoFile + ": " + (why ? why : "unknown error"));
    if (crypto.handle) dlclose(crypto.handle);
    crypto = {};
    return nullptr;
}

bool Pbkdf2Sha256(const std::string& password, const Bytes& salt, uint32_t iterations,
                  uint8_t* key) {
    const CryptoLibrary* c = Crypto();
    return c && c->pbkdf2Hmac(password.data(), int(password.size()), salt.data(), int(salt.size()),
                              int(iterations), c->sha256(), int(kKeyBytes), key) == 1;
}

bool Sha256(const std::string& data, uint8_t* digest) {
    const CryptoLibrary* c = Crypto();
    return c && c->digest(data.data(), data.size(), digest, nullptr, c->sha256(), nullptr) == 1;
}

bool RandomBytes(uint8_t* out, size_t n) {
    while (n > 0) {
        ssize_t got = getrandom(out, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        n -= size_t(got);
    }
    return true;
}

// Looks at every byte, wherever the first difference is.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
    volatile uint8_t diff = 0;
    for (size_t i = 0; i < n; ++i) diff = uint8_t(diff | (a[i] ^ b[i]));
    return diff == 0;
}

#endif

// --- records ---------------------------------------------------------------

std::string Hex(const uint8_t* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex digits of either case into bytes; false for anything else or an odd count.
bool FromHex(const std::string& text, Bytes& out) {
    if (text.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(uint8_t(hi << 4 | lo));
    }
    return true;
}

// A stored record taken apart.
struct Record {
    bool old = false;         // the "$z1$" form
    uint32_t iterations = 0;  // PBKDF2 form
    std::string saltText;     // "$z1$" form: the salt as the hash took it, lower-case hex
    Bytes salt;
    Bytes key;
};

// Splits text at '$' into exactly `count` fields.
bool Fields(const std::string& text, size_t count, std::vector<std::string>& fields) {
    fields.clear();
    size_t start = 0;
    for (;;) {
        size_t end = text.find('$', start);
        fields.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields.size() == count;
}

// Decimal digits without a leading zero, 1 to kMaxIterations.
bool ParseIterations(const std::string& text, uint32_t& value) {
    if (text.empty() || text.size() > 8 || text[0] == '0') return false;
    uint32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint32_t(c - '0');
    }
    if (v > kMaxIterations) return false;
    value = v;
    return true;
}

bool ParseRecord(const std::string& stored, Record& r) {
    std::vector<std::string> f;
    if (stored.compare(0, sizeof kPbkdf2Tag - 1, kPbkdf2Tag) == 0) {
        // "", "pbkdf2-sha256", iterations, salt, key
        return Fields(stored, 5, f) && ParseIterations(f[2], r.iterations) &&
               FromHex(f[3], r.salt) && r.salt.size() >= 8 && r.salt.size() <= 64 &&
               FromHex(f[4], r.key) && r.key.size() == kKeyBytes;
    }
    if (stored.compare(0, sizeof kOldTag - 1, kOldTag) == 0) {
        // "", "z1", salt, hash
        if (!Fields(stored, 4, f) || !FromHex(f[2], r.salt) || r.salt.size() != 8 ||
            !FromHex(f[3], r.key) || r.key.size() != kKeyBytes)
            return false;
        r.old = true;
        r.saltText = Hex(r.salt.data(), r.salt.size());
        return true;
    }
    return false;
}

// The earlier form's hash: SHA-256 of salt text + password, then of the
// previous digest + salt text + password, kOldRounds times in all.
bool OldKey(const std::string& password, const std::string& saltText, uint8_t* key) {
#ifdef __EMSCRIPTEN__
    // One call into the page for all the rounds, not one a round.
    return zine_web_old_key(password.data(), password.size(), saltText.data(), saltText.size(),
                            kOldRounds, key) == 1;
#else
    if (!Sha256(saltText + password, key)) return false;
    for (int i = 1; i < kOldRounds; ++i) {
        std::string data(reinterpret_cast<const char*>(key), kKeyBytes);
        if (!Sha256(data + saltText + password, key)) return false;
    }
    return true;
#endif
}

}  // namespace

std::string HashPasswordWithSalt(const std::string& password, const std::vector<uint8_t>& salt,
                                 uint32_t iterations) {
    uint8_t key[kKeyBytes];
    if (iterations < 1 || !Pbkdf2Sha256(password, salt, iterations, key)) return "";
    return kPbkdf2Tag + std::to_string(iterations) + "$" + Hex(salt.data(), salt.size()) + "$" +
           Hex(key, sizeof key);
}

std::string HashPassword(const std::string& password) {
    Bytes salt(kSaltBytes);
    if (!RandomBytes(salt.data(), salt.size())) return "";
    return HashPasswordWithSalt(password, salt, kIterations);
}

bool IsPasswordRecord(const std::string& stored) {
    Record r;
    return ParseRecord(stored, r);
}

bool CheckPassword(const std::string& typed, const std::string& stored) {
    Record r;
    if (!ParseRecord(stored, r)) return typed.empty();
    uint8_t key[kKeyBytes];
    bool derived =
        r.old ? OldKey(typed, r.saltText, key) : Pbkdf2Sha256(typed, r.salt, r.iterations, key);
    return derived && SameBytes(key, r.key.data(), kKeyBytes);
}

#ifdef _WIN32
std::string PasswordCheckProblem() {
    return "";
}
#elif defined(__EMSCRIPTEN__)
// clang-format off
EM_JS(int, zine_web_has_crypto, (), {
    return globalThis.crypto && globalThis.crypto.subtle ? 1 : 0;
});
// clang-format on
std::string PasswordCheckProblem() {
    if (zine_web_has_crypto()) return "";
    return "Passwords need a secure page (https, or http from localhost): this page has no "
           "Web Crypto, so no password can be set or checked here.";
}
#else
std::string PasswordCheckProblem() {
    if (Crypto()) return "";
    return std::string("Passwords cannot be set or checked: the system's cryptography (") +
           cryptoFile + ") cannot be loaded.";
}
#endif

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
void UseCryptoLibrary(const char* fileName) {
    cryptoFile = fileName;
    cryptoTried = false;
    crypto = {};
}
#endif

}  // namespace win
