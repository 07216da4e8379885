#pragma once
// The CORE document: one CSV row per file, FileName, the bext fields, then the INFO ids, so that
// a batch is edited in a spreadsheet and written back.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class StandardOutput;

// Says why a file (or a row of a document) failed.
using FailureReport = std::function<void(const std::string& path, const std::string& reason)>;

// Writes the document of the files to out: the header, then a row for each file that could be
// read (the others reported). Texts are decoded by the one rule of text_decode.h. False when any
// file failed.
bool ExportCore(const std::vector<std::string>& files, StandardOutput& out, const FailureReport& report);

// Writes each row of the document into its file: a non-empty cell sets its field, an empty one
// leaves it; a cell that shows the file's text as it is keeps that text's bytes. Each file is
// saved once, under the save lock (waiting at most lockWait for another writer); with dryRun,
// what would change is printed and nothing is saved. Returns 0 when every row was done, 1 when any failed (each reported with its row
// number and every reason), 2 for a document that cannot be read (said in `usage`).
int ImportCore(std::string document, bool dryRun, std::chrono::milliseconds lockWait, StandardOutput& out,
               const FailureReport& report, std::string& usage);
