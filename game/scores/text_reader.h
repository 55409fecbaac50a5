// Reading a DOS text file the way the run-time's text files read: lines end
// in CR LF (a lone CR or LF also ends one), and the file ends at its
// physical end or at a Ctrl-Z.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class TextReader {
  public:
    explicit TextReader(const std::string& data) : data_(data) {}

    // At the end of the file or at a Ctrl-Z.
    bool Eof() const { return pos_ >= data_.size() || data_[pos_] == '\x1A'; }
    // Reads up to `max` characters of the current line; the line end is not
    // consumed.
    std::string ReadLine(size_t max);
    // Skips the rest of the current line and its line end.
    void SkipLine();
    // Reads a decimal integer: blanks and line ends before it are skipped,
    // the number ends at the next blank or line end. At the end of the file
    // it reads 0. False when the characters are not a 32-bit integer.
    bool ReadInteger(int32_t& value);

  private:
    bool AtLineEnd() const { return data_[pos_] == '\r' || data_[pos_] == '\n'; }
    const std::string& data_;
    size_t pos_ = 0;
};

}  // namespace game
