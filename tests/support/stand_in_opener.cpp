/*
 * Writes a bash script named xdg-open into a temporary folder and puts that folder first on PATH.
 * Script and class talk only through files there: "hold" makes a start wait, "started." files show
 * that one began, and "call." files are finished records. Calls parses those records, and the
 * waiting methods look again every 10 ms. PATH belongs to the whole process, so the lifetimes of
 * two instances have to nest.
 */
#include "stand_in_opener.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// Records its parent, how the hold went, what its open descriptors lead to, then its arguments,
// each ending in a NUL byte; the record appears whole (renamed into place) so that a reader never
// sees half of one.
constexpr char kScript[] = R"sh(#!/bin/bash
dir="${0%/*}"
parent=$PPID
: > "$dir/started.$$"
hold=free
if [ -e "$dir/hold" ]; then
  hold=timeout
  for ((i = 0; i < 100; i++)); do
    [ -e "$dir/hold" ] || { hold=released; break; }
    sleep 0.1
  done
fi
open=""
for fd in /proc/$$/fd/*; do open+="$(readlink "$fd")"$'\n'; done
seq=$(date +%s%N)
printf '%s\0' "$parent" "$hold" "$open" "$@" > "$dir/tmp.$$"
mv "$dir/tmp.$$" "$dir/call.$seq.$$"
)sh";

OpenerCall ReadCall(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> fields;
    size_t start = 0;
    // Each field runs up to its NUL, so an empty argument keeps its place. The fields 7, free, an
    // empty one and a give parent 7, no open files and one argument.
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(bytes.substr(start, end - start));
    OpenerCall call;
    // A record with fewer than three fields gives a call with its default values.
    if (fields.size() >= 3) {
        call.parentPid = std::stol(fields[0]);
        call.hold = fields[1];
        call.openFiles = fields[2];
        call.args.assign(fields.begin() + 3, fields.end());
    }
    return call;
}

}  // namespace

StandInOpener::StandInOpener() {
    const fs::path opener = m_dir.Path() / "xdg-open";
    // The unnamed stream closes at the end of this statement; a script still open for writing
    // could not be executed.
    std::ofstream(opener) << kScript;
    fs::permissions(opener, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    m_oldPath = path ? path : "";
    setenv("PATH", (m_dir.Path().string() + ":" + m_oldPath).c_str(), 1);
}

StandInOpener::~StandInOpener() {
    // m_dir is destroyed after this body, so the folder is still there for Release.
    Release();
    setenv("PATH", m_oldPath.c_str(), 1);
}

// Only the file's existence matters to the script; it stays empty.
void StandInOpener::Hold() { std::ofstream(m_dir.Path() / "hold"); }

// Removing a missing file is no error, so Release may come without Hold.
void StandInOpener::Release() { fs::remove(m_dir.Path() / "hold"); }

bool StandInOpener::WaitForStart() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // The "started." files stay in the folder, so once one opener has started, later calls
        // return true at once.
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir.Path()))
            if (entry.path().filename().string().starts_with("started.")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<OpenerCall> StandInOpener::Calls() const {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir.Path()))
        if (entry.path().filename().string().starts_with("call.")) files.push_back(entry.path());
    // The names begin with the time of the record in nanoseconds, all of the same length.
    std::sort(files.begin(), files.end());
    std::vector<OpenerCall> calls;
    for (const fs::path& file : files) calls.push_back(ReadCall(file));
    return calls;
}

// At the deadline this returns what there is, so the result may be shorter than count; it may also
// be longer.
std::vector<OpenerCall> StandInOpener::WaitForCalls(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<OpenerCall> calls = Calls();
    while (calls.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        calls = Calls();
    }
    return calls;
}

}  // namespace testsupport
