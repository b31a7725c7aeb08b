/*
 * Points TMPDIR at a fresh directory before the fixture builds its control, then releases that
 * control while its fakes still exist, with helpers for the bytes of files and records.
 */
#include "support/control_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace folivex::testing {

namespace fs = std::filesystem;

TempPath::TempPath() {
  if (const char* old = std::getenv("TMPDIR")) {
    hadTmpdir_ = true;
    oldTmpdir_ = old;
  }
  // An empty TMPDIR also falls back to /tmp, yet hadTmpdir_ stays true so that the destructor puts
  // the empty value back.
  std::string base = hadTmpdir_ && !oldTmpdir_.empty() ? oldTmpdir_ : "/tmp";
  std::string pattern = base + "/folivex-test-XXXXXX";
  // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name only after this
  // call.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  ::setenv("TMPDIR", path_.c_str(), 1);
}

TempPath::~TempPath() {
  if (hadTmpdir_)
    ::setenv("TMPDIR", oldTmpdir_.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  fs::remove_all(path_, ec);
}

ControlTest::ControlTest() {
  control = MakeControl();
  // Drops the lines logged during construction, so that a test sees only its own calls.
  log.clear();
}

ControlTest::~ControlTest() {
  control.reset();
}

std::unique_ptr<PreviewPrint> ControlTest::MakeControl(bool init) {
  auto c = std::make_unique<PreviewPrint>(Platform{host, window, printer, screen});
  if (init) c->InitProperties();
  return c;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Record("Line", " 1") gives "Line" and " 1", each in quotes and ended by CR LF; quotes inside a
// value are not escaped.
std::string Record(const std::string& keyword, const std::string& value) {
  return "\"" + keyword + "\"\r\n\"" + value + "\"\r\n";
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace folivex::testing
