/*
 * Feeds LineReader from two in-memory sources and checks the lines it hands out, its AtEnd, Failed
 * and TooLong answers, and how much it asks of its source. ScriptedReader replays fixed bytes in
 * small chunks and can break off with an error; EndlessLine gives one line with no line feed in
 * it. Next is called past the data on purpose, since it hands out empty lines there. The last two
 * tests check AppendLine, which writes lines of the kind LineReader reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "settings/LineReader.h"

namespace k208 {
namespace {

// Hands out its bytes in chunks of at most `chunk`, and a read error once `failAt` bytes
// were delivered.
class ScriptedReader final : public FileReader {
 public:
  ScriptedReader(std::string data, size_t chunk, std::optional<size_t> failAt = std::nullopt)
      : data_(std::move(data)), chunk_(chunk), failAt_(failAt) {}

  // An error never comes together with bytes: a call that would cross failAt_ stops short there,
  // and the ones after it return -1. For "one\r\ntw" with chunk 4 and failAt 7 the results are 4,
  // 3, -1. Without failAt_ the end of the data gives 0.
  long long Read(char* buf, size_t size) override {
    ++reads;
    // failAt_ must not lie past the data: n is counted from it, so Read would claim more bytes
    // than copy can deliver.
    const size_t end = failAt_ ? *failAt_ : data_.size();
    if (failAt_ && pos_ >= end) return -1;
    const size_t n = std::min({size, chunk_, end - pos_});
    data_.copy(buf, n, pos_);
    pos_ += n;
    return static_cast<long long>(n);
  }
  int reads = 0;

 private:
  std::string data_;
  size_t chunk_;
  std::optional<size_t> failAt_;
  size_t pos_ = 0;
};

// Next succeeds past the end as well, so count may exceed the lines in the data. A failing Next is
// reported but does not stop the loop, and the result still has count entries.
std::vector<std::string> ReadLines(FileReader& reader, int count) {
  LineReader lines(reader);
  std::vector<std::string> out;
  std::string line;
  for (int i = 0; i < count; ++i) {
    EXPECT_TRUE(lines.Next(line));
    out.push_back(line);
  }
  return out;
}

TEST(LineReader, SplitsAtLfDropsEveryCrAndGivesEmptyLinesPastTheEnd) {
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::string> lines;  // then the reader is read once more past them
  };
  const Case cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b", "", ""}},
      {"bare lf", "a\nb\n", {"a", "b", ""}},
      {"last line without lf", "a\r\nb", {"a", "b", ""}},
      {"cr inside a line", "a\rb\r\r\nc\r", {"ab", "c", ""}},
      {"cr alone is no line end", "a\rb", {"ab", ""}},
      {"empty lines", "\r\n\n\r\n", {"", "", "", ""}},
      {"empty file", "", {"", "", ""}},
      {"cp932 bytes pass", "\x81\x46\x95\xb6\r\n", {"\x81\x46\x95\xb6", ""}},
      {"nul bytes pass", std::string("a\0b\n", 4), {std::string("a\0b", 3), ""}},
  };
  for (const Case& c : cases) {
    // Small chunks part a CR from its LF: in twos, "a\r\nb\r\n" arrives as "a\r", "\nb", "\r\n".
    // With 8192 a case comes whole in one read.
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{8192}}) {
      ScriptedReader reader(c.data, chunk);
      EXPECT_EQ(ReadLines(reader, static_cast<int>(c.lines.size())), c.lines)
          << c.name << ", chunk " << chunk;
    }
  }
}

TEST(LineReader, LinesLongerThanItsBufferComeWhole) {
  const std::string longLine(3 * 8192 + 17, 'x');
  std::string withCrs = longLine;
  withCrs.insert(8192, "\r");  // a CR right at a buffer boundary
  ScriptedReader reader(longLine + "\r\n" + withCrs + "\r\nend", 8192);
  EXPECT_EQ(ReadLines(reader, 4), (std::vector<std::string>{longLine, longLine, "end", ""}));
}

TEST(LineReader, ReadErrorEndsReadingAndIsRemembered) {
  // The error comes in the middle of line 2: line 1 is whole, line 2 is never handed out.
  ScriptedReader reader("one\r\ntw", 4, 7);
  LineReader lines(reader);
  std::string line = "stale";
  EXPECT_TRUE(lines.Next(line));
  EXPECT_EQ(line, "one");
  EXPECT_FALSE(lines.Failed());
  EXPECT_FALSE(lines.Next(line));
  EXPECT_EQ(line, "");
  EXPECT_TRUE(lines.Failed());
  // The source would answer -1 again, so only its call count tells a remembered error from a
  // repeated read.
  const int readsAfterError = reader.reads;
  line = "stale";
  EXPECT_FALSE(lines.Next(line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(lines.AtEnd());
  EXPECT_EQ(reader.reads, readsAfterError) << "no read after the error";
}

TEST(LineReader, AtEndOnlyWhenNoByteIsLeft) {
  ScriptedReader reader("a\r\nb\r\n", 3);
  LineReader lines(reader);
  std::string line;
  EXPECT_FALSE(lines.AtEnd());
  lines.Next(line);
  // The first chunk of 3 holds just the first line, so finding that b follows takes a further
  // read, whose bytes must still reach the next call of Next.
  EXPECT_FALSE(lines.AtEnd());
  EXPECT_TRUE(lines.Next(line));
  EXPECT_EQ(line, "b");
  EXPECT_TRUE(lines.AtEnd());

  // failAt equals the data size: all bytes arrive, and then comes an error where the end would be.
  ScriptedReader failing("a\r\n", 8, 3);
  LineReader failingLines(failing);
  failingLines.Next(line);
  EXPECT_FALSE(failingLines.AtEnd()) << "a read error is not the end";
  EXPECT_TRUE(failingLines.Failed());
}

// A line that never ends, as a sparse file of gigabytes or a runaway writer gives: `fill`
// without end, or rather up to `size` bytes, so that a reader without a bound still ends.
class EndlessLine final : public FileReader {
 public:
  EndlessLine(char fill, size_t size) : fill_(fill), left_(size) {}
  long long Read(char* buf, size_t size) override {
    const size_t n = std::min(size, left_);
    std::fill_n(buf, n, fill_);
    left_ -= n;
    delivered += n;
    return static_cast<long long>(n);
  }
  size_t delivered = 0;

 private:
  char fill_;
  size_t left_;
};

TEST(LineReader, ALineBeyondTheBoundIsDamageAndNothingMoreIsRead) {
  for (char fill : {'x', '\0'}) {
    SCOPED_TRACE(static_cast<int>(fill));
    EndlessLine reader(fill, 64 * kMaxLineBytes);
    LineReader lines(reader);
    std::string line = "stale";
    EXPECT_FALSE(lines.Next(line));
    EXPECT_TRUE(lines.TooLong());
    EXPECT_TRUE(lines.Failed());
    EXPECT_EQ(line, "");
    // An empty string can still own a large buffer, so the capacity is checked apart from the
    // text.
    EXPECT_LT(line.capacity(), 1024u) << "the cut-off line keeps no memory";
    EXPECT_LE(reader.delivered, kMaxLineBytes + 8192) << "read no further than the bound";
    const size_t delivered = reader.delivered;
    EXPECT_FALSE(lines.Next(line));
    EXPECT_FALSE(lines.AtEnd());
    EXPECT_EQ(reader.delivered, delivered);
  }
}

TEST(LineReader, ALineAtTheBoundComesWholeAndItsCrsDoNotCount) {
  const std::string atBound(kMaxLineBytes, 'x');
  std::string withCrs = atBound;
  // i moves by 1000 while each insertion adds one byte, so the loop ends. The raw line becomes
  // longer than kMaxLineBytes, yet it must pass, since only the bytes left without the CRs count.
  for (size_t i = 0; i < withCrs.size(); i += 1000) withCrs.insert(i, "\r");
  struct Case {
    const char* name;
    std::string data;
    bool ok;
  };
  const Case cases[] = {
      {"at the bound", atBound + "\r\nnext\r\n", true},
      {"at the bound with CRs inside", withCrs + "\r\nnext\r\n", true},
      {"at the bound, last line without LF", atBound, true},
      {"one byte beyond", atBound + "x\r\nnext\r\n", false},
      {"one byte beyond, last line without LF", atBound + "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedReader reader(c.data, 8192);
    LineReader lines(reader);
    std::string line;
    EXPECT_EQ(lines.Next(line), c.ok);
    EXPECT_EQ(lines.TooLong(), !c.ok);
    EXPECT_EQ(line == atBound, c.ok) << "whole, or nothing";
  }
}

// Breaks inside a value are dropped with no space in their place; left in, they would shift the
// lines after it when the text is read back.
TEST(LineReader, AppendLineEndsWithCrLfAndKeepsOneValueOnOneLine) {
  std::string out;
  AppendLine(out, " lead");
  AppendLine(out, "");
  AppendLine(out, "two\r\nlines\n");
  EXPECT_EQ(out, " lead\r\n\r\ntwolines\r\n");
}

TEST(LineReader, AppendLineFindsALineBreakAnywhereInALongValue) {
  struct Case {
    std::string value;
    std::string line;
  };
  // 0x8A and 0x8D are LF 0x0A and CR 0x0D plus 0x80, and the last row holds their direct
  // neighbours 0x09, 0x0B, 0x0C and 0x0E. A search that ignores the high bit or is off by one
  // would drop some of them.
  const Case cases[] = {
      {"0123456789abcdef", "0123456789abcdef"},
      {"0123456789abcde\n", "0123456789abcde"},  // in the second group of eight bytes
      {"01234567\r", "01234567"},                // after the last whole group
      {"0123\r\n4567", "01234567"},              // across two groups
      // Bytes that differ from CR and LF only in their high bit, as code page 932
      // trail bytes do, are no line breaks.
      {"\x8a\x8d\x8a\x8d\x8a\x8d\x8a\x8d\x8a", "\x8a\x8d\x8a\x8d\x8a\x8d\x8a\x8d\x8a"},
      {"\x0b\x0c\x0e\x09\x0b\x0c\x0e\x09", "\x0b\x0c\x0e\x09\x0b\x0c\x0e\x09"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendLine(out, c.value);
    EXPECT_EQ(out, c.line + "\r\n");
  }
}

}  // namespace
}  // namespace k208
