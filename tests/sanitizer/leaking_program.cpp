// A program that leaks an object of our own, for the sanitizer run to catch: ctest expects
// LeakSanitizer's report from it (tests/CMakeLists.txt). Should leak detection be off, or a
// suppression cover our own code, the report is missing and that test fails.
#include <thread>

#include "pagefiles/file_table.h"

namespace {

// The only pointer to the object dies with the thread: no stack or register still holds it when
// the process ends and LeakSanitizer looks.
void LeakAFileTable() {
  auto* table = new folivex::pagefiles::FileTable();
  (void)table->FreeFile();
}

}  // namespace

int main() {
  std::thread(LeakAFileTable).join();
  return 0;
}
