/*
 * Turns a password and salt into a PBKDF2-HMAC-SHA256 text record and later checks a password
 * against such a record. Start, Feed and Finish run SHA-256 over Compress, Hmac keeps two keyed
 * hash states, and Pbkdf2Sha256 repeats Mac on them. PasswordRecord writes the result as text;
 * PasswordMatches takes it apart with ParseRecord and derives the key again with the record's own
 * salt and count. A hash state must go through Start before Feed, and Finish ends its use until
 * the next Start.
 */
#include "pwhash.h"

#include <cstring>

namespace pwhash {
namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
    0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
    0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
    0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
    0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

constexpr uint32_t kStart[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must stay within 1 to 31, because a shift by 32 is undefined.
uint32_t Rotr(uint32_t v, int n) { return (v >> n) | (v << (32 - n)); }

// h and block hold nothing usable until Start. Between calls of Feed, used stays below 64, and
// total counts bytes, not bits.
struct Sha256State {
    uint32_t h[8];
    uint8_t block[64];
    size_t used = 0;
    uint64_t total = 0;
};

void Compress(uint32_t h[8], const uint8_t* p) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 |
               uint32_t(p[4 * i + 2]) << 8 | uint32_t(p[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                      kRound[i] + w[i];
        uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the old state instead of replacing it chains this block to the ones before.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += k;
}

void Start(Sha256State& s) {
    std::memcpy(s.h, kStart, sizeof s.h);
    s.used = 0;
    s.total = 0;
}

void Feed(Sha256State& s, const uint8_t* p, size_t n) {
    s.total += n;
    while (n > 0) {
        // Takes what fits: 100 bytes into an empty block go in as 64, which are compressed, and
        // 36, which wait for more input.
        size_t take = 64 - s.used < n ? 64 - s.used : n;
        std::memcpy(s.block + s.used, p, take);
        s.used += take;
        p += take;
        n -= take;
        if (s.used == 64) {
            Compress(s.h, s.block);
            s.used = 0;
        }
    }
}

Digest Finish(Sha256State& s) {
    // Taken before the padding, because Feed adds the padding bytes to total as well.
    uint64_t bits = s.total * 8;
    uint8_t pad = 0x80;
    // The padding is 0x80, zeros up to byte 56, then the 8-byte length. "abc" gets 52 zeros; a
    // 56-byte message has no room left, so the zeros fill its block and run on to byte 56 of the
    // next.
    Feed(s, &pad, 1);
    pad = 0;
    while (s.used != 56) Feed(s, &pad, 1);
    uint8_t len[8];
    for (int i = 0; i < 8; ++i) len[i] = uint8_t(bits >> (56 - 8 * i));
    Feed(s, len, 8);
    Digest out;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) out[4 * i + j] = uint8_t(s.h[i] >> (24 - 8 * j));
    return out;
}

const uint8_t* Bytes(std::string_view v) { return reinterpret_cast<const uint8_t*>(v.data()); }

// HMAC with the two padded key states computed once, for the PBKDF2 loop.
struct Hmac {
    Sha256State inner, outer;

    // A key over 64 bytes is replaced by its digest; a shorter one keeps the zeros of k behind it.
    // Each pad fills exactly one block, so both states are already compressed and Mac need not
    // touch the key again.
    explicit Hmac(std::string_view key) {
        uint8_t k[64] = {};
        if (key.size() > 64) {
            Digest d = Sha256(key);
            std::memcpy(k, d.data(), d.size());
        } else {
            std::memcpy(k, key.data(), key.size());
        }
        uint8_t ipad[64], opad[64];
        for (int i = 0; i < 64; ++i) {
            ipad[i] = k[i] ^ 0x36;
            opad[i] = k[i] ^ 0x5c;
        }
        Start(inner);
        Feed(inner, ipad, 64);
        Start(outer);
        Feed(outer, opad, 64);
    }

    Digest Mac(const uint8_t* p, size_t n) const {
        // Works on copies, so the keyed states stay ready for the next call. A 32-byte input then
        // costs two compressions, one inner and one outer.
        Sha256State s = inner;
        Feed(s, p, n);
        Digest d = Finish(s);
        Sha256State o = outer;
        Feed(o, d.data(), d.size());
        return Finish(o);
    }
};

const char kHex[] = "0123456789abcdef";

template <size_t N>
std::string Hex(const std::array<uint8_t, N>& bytes) {
    std::string out;
    for (uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes exactly 2 * N lower-case digits: "0f" gives 15, "0F" is refused. After a bad digit, out
// may be partly filled.
template <size_t N>
bool Unhex(std::string_view text, std::array<uint8_t, N>& out) {
    if (text.size() != 2 * N) return false;
    for (size_t i = 0; i < N; ++i) {
        int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = uint8_t(hi << 4 | lo);
    }
    return true;
}

// Splits off the text up to the next '$'; false when there is none.
bool NextField(std::string_view& rest, std::string_view& field) {
    size_t at = rest.find('$');
    if (at == std::string_view::npos) return false;
    field = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return true;
}

}  // namespace

Digest Sha256(std::string_view data) {
    Sha256State s;
    Start(s);
    Feed(s, Bytes(data), data.size());
    return Finish(s);
}

Digest HmacSha256(std::string_view key, std::string_view message) {
    return Hmac(key).Mac(Bytes(message), message.size());
}

Digest Pbkdf2Sha256(std::string_view password, std::string_view salt, uint32_t iterations) {
    Hmac mac(password);
    std::string first(salt);
    // The explicit length is needed because the literal starts with a zero byte and would
    // otherwise give an empty string.
    first += std::string("\0\0\0\1", 4);  // block number 1, big-endian
    Digest u = mac.Mac(Bytes(first), first.size());
    Digest out = u;
    for (uint32_t i = 1; i < iterations; ++i) {
        // Each round hashes the result of the one before and is folded into out; a count of 1
        // skips the loop.
        u = mac.Mac(u.data(), u.size());
        for (size_t j = 0; j < out.size(); ++j) out[j] ^= u[j];
    }
    return out;
}

std::string PasswordRecord(std::string_view password, const Salt& salt, uint32_t iterations) {
    std::string_view saltText(reinterpret_cast<const char*>(salt.data()), salt.size());
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + Hex(salt) + "$" +
           Hex(Pbkdf2Sha256(password, saltText, iterations));
}

bool ParseRecord(std::string_view text, Record& out) {
    std::string_view rest = text, scheme, count, saltHex;
    if (!NextField(rest, scheme) || scheme != "pbkdf2-sha256") return false;
    if (!NextField(rest, count) || !NextField(rest, saltHex)) return false;
    // Eight digits are at most 99999999, so the sum below cannot overflow 32 bits before the range
    // check.
    if (count.empty() || count.size() > 8) return false;
    uint32_t iterations = 0;
    for (char c : count) {
        if (c < '0' || c > '9') return false;
        iterations = iterations * 10 + uint32_t(c - '0');
    }
    if (iterations < 1 || iterations > kMaxIterations) return false;
    Record r;
    r.iterations = iterations;
    // rest is what follows the third '$', so anything after a full key makes it longer than 64
    // characters and Unhex refuses it. out is written only after this, and a refused record leaves
    // it unchanged.
    if (!Unhex(saltHex, r.salt) || !Unhex(rest, r.key)) return false;
    out = r;
    return true;
}

bool PasswordMatches(std::string_view password, std::string_view record) {
    Record r;
    if (!ParseRecord(record, r)) return false;
    // The key was derived from the 16 raw salt bytes, not from their hex text.
    std::string_view saltText(reinterpret_cast<const char*>(r.salt.data()), r.salt.size());
    Digest got = Pbkdf2Sha256(password, saltText, r.iterations);
    // Compare every byte, so the time taken does not tell where they differ.
    uint8_t diff = 0;
    for (size_t i = 0; i < got.size(); ++i) diff |= uint8_t(got[i] ^ r.key[i]);
    return diff == 0;
}

}  // namespace pwhash
