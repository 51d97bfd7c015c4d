#pragma once
// Runs the built k208-cad-sim as a separate process, as a user or a script would, and
// collects its exit status and both output streams.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace k208::test {

struct CadSimResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// How the program is started beside its arguments.
struct CadSimRun {
  // Put before the arguments as --language=…, so that messages are in a known language;
  // empty: none, the program goes by the user's language.
  std::string Language = "en";
  // Natively: the environment's locale variables (LC_ALL, LC_MESSAGES, LANG, LANGUAGE)
  // replaced by these.
  std::vector<std::pair<std::string, std::string>> Locale;
};

// Arguments are UTF-8 (on Windows they reach the program as its wide command line).
class CadSimProcess {
 public:
  explicit CadSimProcess(const std::vector<std::string>& args, const CadSimRun& run = {});
  ~CadSimProcess();
  CadSimProcess(const CadSimProcess&) = delete;
  CadSimProcess& operator=(const CadSimProcess&) = delete;

  // Blocks until the standard error holds `text`; false when the program ended without.
  bool WaitForErr(std::string_view text);
  // Waits for the end of the program.
  CadSimResult Finish();

 private:
  struct Pipe;
  void Pump(Pipe& pipe, std::string& into);

  struct Child;
  std::unique_ptr<Child> child_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string out_, err_;
  int open_ = 2;  // streams not yet at their end
  std::thread outReader_, errReader_;
};

CadSimResult RunCadSim(const std::vector<std::string>& args, const CadSimRun& run = {});

// The program's path: beside the test executable.
std::string CadSimPath();

}  // namespace k208::test
