// What the loaders of the setup files (the data formats and the table
// configurations) share: the error message of a file they cannot take, and
// the reading of the whole file with its message when it cannot be read.
#pragma once

#include <cstddef>
#include <string>

namespace kvx {

// Shows `german` or `english` by the interface language as an error,
// captioned "Fehler" / "Error".
void ShowSetupFileProblem(const std::string& german, const std::string& english);

// Shows that the file at `path` is not complete: `size` bytes instead of
// `expected`; `german` and `english` name the kind of file ("Datei mit
// Datenformaten", "data formats file").
void ShowIncompleteSetupFile(const std::string& path, const std::string& german, const std::string& english,
                             std::size_t size, std::size_t expected);

// Reads the whole file at `path` into `bytes`. False, with the message that
// the file cannot be read shown, when it cannot.
bool ReadSetupFile(const std::string& path, std::string& bytes);

}  // namespace kvx
