/*
 * Takes lines or numbers from a text in memory, moving one position forward. ReadLine stops before
 * the line end or at max, so SkipLine has to follow it to reach the next line.
 */
#include "game/scores/text_reader.h"

namespace game {

std::string TextReader::ReadLine(size_t max) {
    std::string line;
    while (!Eof() && !AtLineEnd() && line.size() < max) line += data_[pos_++];
    return line;
}

void TextReader::SkipLine() {
    while (!Eof() && !AtLineEnd()) pos_++;
    if (Eof()) return;
    if (data_[pos_] == '\r') {
        pos_++;
        if (!Eof() && data_[pos_] == '\n') pos_++;
    } else {
        pos_++;
    }
}

bool TextReader::ReadInteger(int32_t& value) {
    value = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!Eof() && blank(data_[pos_])) pos_++;
    // At the end of the text the result is 0 and still a success.
    if (Eof()) return true;
    std::string token;
    while (!Eof() && !blank(data_[pos_])) token += data_[pos_++];
    size_t i = 0;
    bool negative = false;
    if (token[0] == '+' || token[0] == '-') {
        negative = token[0] == '-';
        i = 1;
    }
    if (i == token.size()) return false;
    int64_t v = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        v = v * 10 + (token[i] - '0');
        // One above INT32_MAX gets through so that -2147483648 can be read; the limit also keeps v
        // from overflowing.
        if (v > int64_t(INT32_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = int32_t(v);
    return true;
}

}  // namespace game
