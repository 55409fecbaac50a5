/*
 * Checks the password hashing from the bottom up: the hash functions against known results, then a
 * record made and matched again, then damaged records that must be refused. The tests share no
 * state. Their records use a count of 3 to stay quick, except for one made with the default count
 * and the cases whose count is itself the damage.
 */
#include "pwhash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The library's own hex writer sits in an unnamed namespace and cannot be called from here.
std::string Hex(const pwhash::Digest& d) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Published test vectors (FIPS 180-2, RFC 4231, RFC 7914 section 11).
TEST(PasswordHash, KnownVectors) {
    // The inputs take different paths: the 56-byte text pushes its padding into a second block,
    // the million bytes fill exactly 15625 blocks and leave the padding one of its own, the
    // 131-byte key is hashed first, and a count of 1 skips the PBKDF2 loop.
    struct Case {
        const char* name;
        pwhash::Digest got;
        const char* want;
    } cases[] = {
        {"sha256 empty", pwhash::Sha256(""),
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"sha256 abc", pwhash::Sha256("abc"),
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha256 two blocks",
         pwhash::Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"sha256 million a", pwhash::Sha256(std::string(1000000, 'a')),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"hmac short key", pwhash::HmacSha256("Jefe", "what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"hmac long key",
         pwhash::HmacSha256(std::string(131, '\xaa'),
                            "Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"pbkdf2 c=1", pwhash::Pbkdf2Sha256("password", "salt", 1),
         "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"pbkdf2 c=4096", pwhash::Pbkdf2Sha256("password", "salt", 4096),
         "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(c.got), c.want) << c.name;
}

TEST(PasswordHash, RecordRoundTrip) {
    pwhash::Salt salt;
    // Bytes 0 to 15 appear in the record as 00 to 0f in order, so a swapped digit or byte would
    // show.
    for (int i = 0; i < 16; ++i) salt[i] = uint8_t(i);
    std::string record = pwhash::PasswordRecord("secret", salt, 3);
    EXPECT_EQ(record,
              "pbkdf2-sha256$3$000102030405060708090a0b0c0d0e0f$"
              "d0e89b80c47fe1b78110cc73f7877a34e3d8a7878f283d20a66a572ad6e38931");
    EXPECT_TRUE(pwhash::PasswordMatches("secret", record));
    EXPECT_FALSE(pwhash::PasswordMatches("Secret", record));
    EXPECT_FALSE(pwhash::PasswordMatches("", record));
    // The password itself never shows in the record.
    EXPECT_EQ(record.find("secret"), std::string::npos);

    // Another salt gives another record for the same password.
    pwhash::Salt other = salt;
    other[0] = 0xff;
    EXPECT_NE(pwhash::PasswordRecord("secret", other, 3), record);
    // rfind from position 0 can match only at the start, so this checks that the default count is
    // written into the record.
    EXPECT_EQ(pwhash::PasswordRecord("secret", salt).rfind("pbkdf2-sha256$100000$", 0), 0u);
}

// A damaged record matches nothing, not even the password it was made from.
TEST(PasswordHash, DamagedRecordsMatchNothing) {
    // The key and salt of the round-trip record for "secret" with count 3, so a record built from
    // them is refused for its damage and not for a wrong key.
    const std::string key = "d0e89b80c47fe1b78110cc73f7877a34e3d8a7878f283d20a66a572ad6e38931";
    const std::string salt = "000102030405060708090a0b0c0d0e0f";
    // 99999999 has the allowed eight digits and fails at the upper limit instead; the added '$'
    // makes the key text 65 characters long.
    struct Case {
        const char* name;
        std::string record;
    } cases[] = {
        {"empty", ""},
        {"clear text", "secret"},
        {"other scheme", "md5$3$" + salt + "$" + key},
        {"no count", "pbkdf2-sha256$$" + salt + "$" + key},
        {"zero count", "pbkdf2-sha256$0$" + salt + "$" + key},
        {"count too large", "pbkdf2-sha256$99999999$" + salt + "$" + key},
        {"signed count", "pbkdf2-sha256$+3$" + salt + "$" + key},
        {"short salt", "pbkdf2-sha256$3$0001$" + key},
        {"upper-case hex", "pbkdf2-sha256$3$000102030405060708090A0B0C0D0E0F$" + key},
        {"key cut", "pbkdf2-sha256$3$" + salt + "$" + key.substr(0, 62)},
        {"trailing field", "pbkdf2-sha256$3$" + salt + "$" + key + "$"},
        {"trailing space", "pbkdf2-sha256$3$" + salt + "$" + key + " "},
    };
    for (const Case& c : cases) {
        pwhash::Record r;
        EXPECT_FALSE(pwhash::ParseRecord(c.record, r)) << c.name;
        EXPECT_FALSE(pwhash::PasswordMatches("secret", c.record)) << c.name;
    }
    // The same parts undamaged must match, or the refusals above would prove nothing.
    EXPECT_TRUE(pwhash::PasswordMatches("secret", "pbkdf2-sha256$3$" + salt + "$" + key));
}

}  // namespace
