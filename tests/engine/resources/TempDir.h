/*
 * Gives a test its own folder on disk for the length of a scope: the constructor empties and
 * creates it, Write fills it, and the destructor deletes it.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace ash::test {

/// A scratch folder named after the running test, removed afterwards. Optionally starts as a copy of the
/// fixture files.
class TempDir {
public:
    explicit TempDir(const std::filesystem::path& copyOf = {}) {
        // Valid only while a test is running; GoogleTest returns null here otherwise.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps parallel test processes apart. Two objects alive in the same test
        // would share this path, and the second would wipe the first one's files.
        _path = std::filesystem::temp_directory_path() / ("ash_resources_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        if (!copyOf.empty()) std::filesystem::copy(copyOf, _path, std::filesystem::copy_options::recursive);
    }
    ~TempDir() {
        // The overload with an error code reports failure without throwing, which matters because
        // an exception leaving a destructor ends the program.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be loaded right away. Binary mode writes the bytes unchanged.
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path _path;
};

}  // namespace ash::test

