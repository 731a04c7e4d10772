// Whole files as strings, byte for byte, for the tests that set up a game's
// folder or look at what it left there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_files {

// The file's bytes; empty when it is missing or unreadable.
std::string read_file(const std::filesystem::path& file);
// Replaces the file's content with `text`; false when not all of it was written.
bool write_file(const std::filesystem::path& file, std::string_view text);

}  // namespace test_files
