/*
 * Runs the external level solver on a worker thread and keeps a condensed report for the caller to
 * collect. Start builds a shell command and launches the worker, which reads the output to its
 * end, filters it through SolverSummary and publishes the lines under mutex_. TakeResult then
 * hands them over once.
 */
#include "editor/solver_run.h"

#include <cstdio>
#include <sstream>

namespace editor {

namespace {

// The solver beside the running executable (an installed or build tree), else the one on the PATH.
std::string SolverCommand() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (const auto& candidate : {self.parent_path() / "sluice_solve_level", self.parent_path() / "../tools/sluice_solve_level"})
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  return "sluice_solve_level";
}

// Single quotes around an argument for the shell.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  // A quote inside the text closes the string, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::vector<std::string> SolverSummary(const std::string& output) {
  std::vector<std::string> lines;
  bool firstSolution = true;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const bool solution = line.starts_with("solution ");
    if (line.starts_with("every pin at once:") || line.starts_with("pins in list order") ||
        line.find(" plays searched, ") != std::string::npos || line.starts_with("FAIL:") || (solution && firstSolution))
      lines.push_back(line);
    if (solution) firstSolution = false;
  }
  // The result always has at least one line, so an empty vector from TakeResult means nothing is
  // ready.
  if (lines.empty()) lines.push_back("the solver printed no result" + (output.empty() ? std::string() : ": " + output.substr(0, 160)));
  return lines;
}

SolverRun::~SolverRun() {
  // The worker uses this object's members, so destruction blocks until the solver exits.
  if (worker_.joinable()) worker_.join();
}

bool SolverRun::Start(int level, const std::filesystem::path& contentDir, bool wait, std::string* why) {
#ifdef __EMSCRIPTEN__
  (void)level;
  (void)contentDir;
  (void)wait;
  *why = "solver not available in the browser";
  return false;
#else
  if (running_) {
    *why = "the solver is already running";
    return false;
  }
  // A finished thread stays joinable, and assigning over it would call std::terminate.
  if (worker_.joinable()) worker_.join();
  running_ = true;
  {
    std::lock_guard lock(mutex_);
    ready_ = false;
    result_.clear();
  }
  // 2>&1 brings shell and solver errors into the output, so the summary can quote them.
  const std::string command = Quoted(SolverCommand()) + " " + std::to_string(level) + " --content-dir " +
                              Quoted(contentDir.string()) + " --budget 100 --jobs 2 2>&1";
  worker_ = std::thread([this, command] {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
      pclose(pipe);
      if (output.empty()) output = "the solver could not run (" + command + ")";
    } else {
      output = "the solver could not start";
    }
    std::lock_guard lock(mutex_);
    result_ = SolverSummary(output);
    ready_ = true;
    running_ = false;
  });
  // With wait set, the result is ready when Start returns.
  if (wait) worker_.join();
  return true;
#endif
}

std::vector<std::string> SolverRun::TakeResult() {
  std::lock_guard lock(mutex_);
  if (!ready_) return {};
  ready_ = false;
  return std::move(result_);
}

}  // namespace editor
