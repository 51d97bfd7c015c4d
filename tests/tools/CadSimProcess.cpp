/*
 * Runs k208-cad-sim from the test program's own folder, with its output and error output captured
 * through two pipes and nothing to read on its input. One thread per pipe appends to out_ or err_
 * under mutex_ and signals changed_, on which WaitForErr waits. Finish joins these threads, then
 * collects the exit status and both texts. The Windows and POSIX halves differ only in how they
 * find, start and wait for the child.
 */
#include "tests/tools/CadSimProcess.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
extern char** environ;
#endif

namespace k208::test {
namespace {

// The language option comes before the given arguments, and is left out when Language is empty.
std::vector<std::string> WithLanguage(const std::vector<std::string>& args, const CadSimRun& run) {
  std::vector<std::string> all;
  if (!run.Language.empty()) all.push_back("--language=" + run.Language);
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

}  // namespace

#ifdef _WIN32

namespace {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// The quoting that CommandLineToArgvW undoes.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote, so they are held back until the next character
    // is known. In a\b the one stays single; a backslash followed by a quote becomes three
    // backslashes and the quote.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

struct CadSimProcess::Pipe {
  HANDLE Read = INVALID_HANDLE_VALUE;
  long long ReadSome(char* buf, size_t size) {
    DWORD got = 0;
    // Reading fails once the last write end is closed and the pipe is empty; that is the normal
    // end and is reported as 0.
    if (!ReadFile(Read, buf, static_cast<DWORD>(size), &got, nullptr)) return 0;
    return got;
  }
  ~Pipe() {
    if (Read != INVALID_HANDLE_VALUE) CloseHandle(Read);
  }
};

struct CadSimProcess::Child {
  PROCESS_INFORMATION Info{};
  Pipe Out, Err;
  // Closes the process handles as well, so it may run only once for a child.
  int Wait() {
    WaitForSingleObject(Info.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(Info.hProcess, &code);
    CloseHandle(Info.hProcess);
    CloseHandle(Info.hThread);
    return static_cast<int>(code);
  }
};

std::string CadSimPath() {
  std::wstring buf(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
  buf.resize(n);
  // The part up to and including the last separator is kept and the simulator's name put after it.
  buf = buf.substr(0, buf.find_last_of(L"\\/") + 1) + L"k208-cad-sim.exe";
  const int m = WideCharToMultiByte(CP_UTF8, 0, buf.data(), static_cast<int>(buf.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(CP_UTF8, 0, buf.data(), static_cast<int>(buf.size()), out.data(), m,
                      nullptr, nullptr);
  return out;
}

CadSimProcess::CadSimProcess(const std::vector<std::string>& given, const CadSimRun& run)
    : child_(new Child) {
  const std::vector<std::string> args = WithLanguage(given, run);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE outWrite, errWrite;
  if (!CreatePipe(&child_->Out.Read, &outWrite, &inherit, 0) ||
      !CreatePipe(&child_->Err.Read, &errWrite, &inherit, 0)) {
    throw std::runtime_error("CreatePipe");
  }
  // Both ends were created inheritable. The read ends belong to the test alone, so the child must
  // not get copies.
  SetHandleInformation(child_->Out.Read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(child_->Err.Read, HANDLE_FLAG_INHERIT, 0);
  // Input from NUL ends at once, so a child that reads it does not wait for the test's console.
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, 0, nullptr);

  const std::wstring exe = Wide(CadSimPath());
  std::wstring line;
  AppendQuoted(line, exe);
  for (const std::string& arg : args) {
    line += L' ';
    AppendQuoted(line, Wide(arg));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  const BOOL started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                                      &child_->Info);
  // The child has its own copies by now. If these write ends stayed open, the reader threads would
  // not see the end of the pipes.
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  CloseHandle(nul);
  if (!started) throw std::runtime_error("CreateProcessW");
  // Each pipe has its own thread, because a child blocked on one full pipe would stop while the
  // test waited on the other.
  outReader_ = std::thread([this] { Pump(child_->Out, out_); });
  errReader_ = std::thread([this] { Pump(child_->Err, err_); });
}

#else

struct CadSimProcess::Pipe {
  int Read = -1;
  long long ReadSome(char* buf, size_t size) {
    ssize_t n;
    // A signal can interrupt the read before any data came; that is no end of the pipe, so it is
    // tried again.
    do n = ::read(Read, buf, size);
    while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : n;
  }
  ~Pipe() {
    if (Read >= 0) ::close(Read);
  }
};

struct CadSimProcess::Child {
  pid_t Pid = -1;
  Pipe Out, Err;
  int Wait() {
    int status = 0;
    while (::waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gives 128 plus its number, as shells do: signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

std::string CadSimPath() {
  std::string buf(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) throw std::runtime_error("readlink /proc/self/exe");
  // readlink adds no terminator, so the length it returns sets the string's size.
  buf.resize(static_cast<size_t>(n));
  return buf.substr(0, buf.rfind('/') + 1) + "k208-cad-sim";
}

CadSimProcess::CadSimProcess(const std::vector<std::string>& given, const CadSimRun& run)
    : child_(new Child) {
  const std::vector<std::string> args = WithLanguage(given, run);
  std::vector<std::string> environment;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string_view entry = *v;
    const std::string_view name = entry.substr(0, entry.find('='));
    // When a locale is given, the inherited variables that choose the language are dropped, so a
    // LC_ALL of the test's own surroundings cannot override it. With no locale given, the
    // environment passes unchanged.
    if (run.Locale.empty() ||
        (name != "LC_ALL" && name != "LC_MESSAGES" && name != "LANG" && name != "LANGUAGE"))
      environment.emplace_back(entry);
  }
  for (const auto& [name, value] : run.Locale) environment.push_back(name + "=" + value);
  // These pointers lead into the strings of environment, which must therefore not change until the
  // child is started. The list is ended by a null pointer.
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The child carries out these actions in the order added: the write ends are first copied to 1
  // and 2, and only then are the original descriptors closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);

  const std::string exe = CadSimPath();
  std::vector<std::string> argv{exe};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  // posix_spawn returns its error number directly, so rc is tested and not errno.
  const int rc = posix_spawn(&child_->Pid, exe.c_str(), &actions, nullptr, pointers.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  child_->Out.Read = out[0];
  child_->Err.Read = err[0];
  if (rc != 0) throw std::runtime_error("posix_spawn " + exe);
  outReader_ = std::thread([this] { Pump(child_->Out, out_); });
  errReader_ = std::thread([this] { Pump(child_->Err, err_); });
}

#endif

// The read is done without the lock, as it may block for long and would otherwise hold up the
// other thread and WaitForErr. The end of a pipe lowers open_ and also notifies, so a waiter
// learns that no more text will come from it.
void CadSimProcess::Pump(Pipe& pipe, std::string& into) {
  char buf[4096];
  for (;;) {
    const long long n = pipe.ReadSome(buf, sizeof buf);
    std::lock_guard lock(mutex_);
    if (n <= 0) {
      --open_;
      changed_.notify_all();
      return;
    }
    into.append(buf, static_cast<size_t>(n));
    changed_.notify_all();
  }
}

bool CadSimProcess::WaitForErr(std::string_view text) {
  std::unique_lock lock(mutex_);
  // The whole of err_ is searched each time, so text that arrives split over two reads is still
  // found. There is no time limit: the wait ends with the text or with the end of both pipes.
  changed_.wait(lock, [&] { return err_.find(text) != std::string::npos || open_ == 0; });
  // The search is repeated because the wait may have ended by either condition.
  return err_.find(text) != std::string::npos;
}

CadSimResult CadSimProcess::Finish() {
  // The threads are joined before the wait for the child, since they keep emptying the pipes until
  // it closes them. After the joins nothing else writes to out_ and err_, so they are read without
  // the lock.
  if (outReader_.joinable()) outReader_.join();
  if (errReader_.joinable()) errReader_.join();
  CadSimResult result;
  result.Status = child_->Wait();
  result.Out = out_;
  result.Err = err_;
  return result;
}

CadSimProcess::~CadSimProcess() {
  // Threads still joinable mean that Finish has not run, so the child is waited for here, not
  // terminated. After a Finish this is skipped, which keeps Wait from running twice.
  if (outReader_.joinable() || errReader_.joinable()) Finish();
}

CadSimResult RunCadSim(const std::vector<std::string>& args, const CadSimRun& run) {
  return CadSimProcess(args, run).Finish();
}

}  // namespace k208::test
