// Process facilities: command line text, library loading, environment, shared mapping,
// text conversion.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "support/LogCapture.h"

namespace {

// Gives the folder of the running executable, with its trailing slash. If the path has no slash,
// rfind gives npos, npos + 1 wraps to 0, and the result is empty.
std::string ProgramFolder() {
  const std::string exe = platform::ProgramFilePath();
  return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace

// Arguments are joined with single spaces. One holding a blank, space or tab, or one that is
// empty, is wrapped in double quotes, so "" becomes a pair of quotes. An empty vector gives empty
// text.
TEST(CommandLine, JoinsArgumentsQuotingThoseWithBlanks) {
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
  };
  const Case cases[] = {
      {{}, ""},
      {{"orbitane"}, "orbitane"},
      {{"orbitane", "my file", "/log:gfx,ai"}, "orbitane \"my file\" /log:gfx,ai"},
      {{"a\tb", ""}, "\"a\tb\" \"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::JoinCommandLine(c.arguments), c.text);
}

TEST(CommandLine, TextComesFromTheVectorMainHandedOver) {
  const char* argv[] = {"/opt/game/orbitane", "two words", nullptr};
  // With a count of 2, both strings are joined and the one with a space is quoted.
  platform::SetCommandLineArguments(2, argv);
  EXPECT_EQ(platform::CommandLineText(), "/opt/game/orbitane \"two words\"");
  // A count of zero with a null vector clears the text again.
  platform::SetCommandLineArguments(0, nullptr);
  EXPECT_EQ(platform::CommandLineText(), "");
}

// Only a trailing ".dll", in either case, becomes ".so". A bare "dll" without its dot, or ".dll"
// inside the name, stays as it is, while ".dll" alone becomes ".so".
TEST(DynamicLibrary, DllNamesBecomeSoNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"/game/gfxmodule.dll", "/game/gfxmodule.so"},
      {"ctlmodule.DLL", "ctlmodule.so"},
      {"already.so", "already.so"},
      {"dll", "dll"},
      {"/game/a.dll.bak", "/game/a.dll.bak"},
      {".dll", ".so"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(platform::DynamicLibrary::NativeLibraryName(in), out) << in;
}

TEST(DynamicLibrary, LoadsByItsDllNameAndFindsTheExport) {
  platform::DynamicLibrary library;
  // The library is opened by its .dll name from the folder of the test program.
  ASSERT_TRUE(library.Open(ProgramFolder() + "testlibrary.dll"));
  using Answer = int (*)();
  auto answer = reinterpret_cast<Answer>(library.Symbol("TestLibraryAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // An unknown export gives null; it does not close or fail the library.
  EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);

  // Moving hands the open handle over: the source reports closed and the target open. After Close,
  // Symbol gives null.
  platform::DynamicLibrary moved = std::move(library);
  EXPECT_FALSE(library.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  moved.Close();
  EXPECT_FALSE(moved.IsOpen());
  EXPECT_EQ(moved.Symbol("TestLibraryAnswer"), nullptr);
}

// A failed open logs exactly one line, naming the method and the .so name it tried.
TEST(DynamicLibrary, MissingLibraryFailsWithOneLogLine) {
  LogCapture log;
  platform::DynamicLibrary library;
  EXPECT_FALSE(library.Open(ProgramFolder() + "nosuchmodule.dll"));
  EXPECT_FALSE(library.IsOpen());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("DynamicLibrary::Open"));
  EXPECT_TRUE(log.Contains("nosuchmodule.so"));
  // An empty path fails as well.
  EXPECT_FALSE(library.Open(""));
}

TEST(EnvironmentVariables, SetGetUnset) {
  const std::string name = "ORBITANE_PLATFORM_TEST_VAR";
  std::string value = "untouched";
  // Set, then get, yields the value. After unset, get reports false.
  ASSERT_TRUE(platform::SetEnvironmentVariable(name, "12345"));
  ASSERT_TRUE(platform::GetEnvironmentVariable(name, &value));
  EXPECT_EQ(value, "12345");
  ASSERT_TRUE(platform::UnsetEnvironmentVariable(name));
  EXPECT_FALSE(platform::GetEnvironmentVariable(name, &value));
  // POSIX refuses environment names that are empty or contain '=', so both sets fail.
  EXPECT_FALSE(platform::SetEnvironmentVariable("A=B", "x"));
  EXPECT_FALSE(platform::SetEnvironmentVariable("", "x"));
}

TEST(SharedMapping, CreatedMappingIsSharedAndRemovedOnClose) {
  // The process id in the name keeps concurrent test runs from using the same mapping.
  const std::string name = "orbitane_test_map_" + std::to_string(getpid());
  platform::SharedMapping creator;
  ASSERT_TRUE(creator.Create(name, 8));
  ASSERT_EQ(creator.Size(), 8u);
  // The eight bytes all differ, so a copy that lost or shifted any of them would not compare
  // equal.
  const uint64_t value = 0x1122334455667788ull;
  std::memcpy(creator.Data(), &value, sizeof(value));

  platform::SharedMapping reader;
  ASSERT_TRUE(reader.OpenCreated(name));
  uint64_t read = 0;
  std::memcpy(&read, reader.Data(), sizeof(read));
  EXPECT_EQ(read, value);
  reader.Close();

  platform::SharedMapping second;
  // Create refuses a name that already exists, even while this process's own creator still holds
  // it.
  EXPECT_FALSE(second.Create(name, 8)) << "a name that exists is never taken over";

  // Closing the creator removes the name: OpenCreated then fails, and shm_open of the
  // slash-prefixed name, the form POSIX shared memory names take, finds nothing.
  EXPECT_TRUE(creator.Close());
  EXPECT_FALSE(reader.OpenCreated(name));
  const int fd = shm_open(("/" + name).c_str(), O_RDONLY, 0);
  EXPECT_LT(fd, 0) << "closing the creator removes the name";
  if (fd >= 0) close(fd);
}

TEST(SharedMapping, MappingMadeOutsideThisProcessIsRefused) {
  const std::string name = "orbitane_test_foreign_" + std::to_string(getpid());
  // Stands in for a block that some other process put under the name.
  const int fd = shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 8), 0);
  close(fd);

  // A block under the name that this object did not create is refused both for opening and for
  // creating, and the object stays closed. The test unlinks the name itself afterwards.
  platform::SharedMapping mapping;
  EXPECT_FALSE(mapping.OpenCreated(name));
  EXPECT_FALSE(mapping.Create(name, 8));
  EXPECT_FALSE(mapping.IsOpen());
  shm_unlink(("/" + name).c_str());
}

// Code points up to 0xFF become one byte and higher ones are dropped. Malformed bytes are dropped
// and decoding resumes at the next valid start, so "\xC3" "A" gives "A". An overlong form is
// dropped, not decoded.
TEST(TextConversion, Utf8ToLatin1DropsWhatLatin1CannotHold) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},            // é stays as one byte
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},              // the top of Latin-1
      {"5\xE2\x82\xAC", "5"},                        // € is above 255
      {"a\xF0\x9F\x98\x80" "b", "ab"},               // a four-byte character
      {"\x80x", "x"},                                // stray continuation byte
      {"\xC3" "A", "A"},                             // broken sequence resumes
      {"\xE2\x82", ""},                              // cut at the end
      {"\xC1\x81", ""},                              // overlong ASCII
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(platform::Utf8ToLatin1(in), out);
}

TEST(TextConversion, Latin1RoundTripsThroughUtf8) {
  // Bytes 1 to 255 are used. Each byte from 0x80 up becomes two UTF-8 bytes and must come back as
  // the same single byte, for example 0xE9 to C3 A9 and back.
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(platform::Utf8ToLatin1(platform::Latin1ToUtf8(all)), all);
  EXPECT_EQ(platform::Latin1ToUtf8("\xE9"), "\xC3\xA9");
}

TEST(LocalTime, GivesAPlausibleDate) {
  // tm_mday runs from 1 to 31, and tm_year counts years from 1900, so a zeroed struct would fail
  // the first check.
  const std::tm now = platform::LocalTimeNow();
  EXPECT_GE(now.tm_year, 120);
  EXPECT_GE(now.tm_mday, 1);
  EXPECT_LE(now.tm_mday, 31);
}
