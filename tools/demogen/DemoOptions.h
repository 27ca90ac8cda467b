#pragma once

// Command line of lupario-demogen.

#include <cstdint>
#include <string>
#include <vector>

namespace demogen {

struct Options {
    std::string schemaPath;   // set beforehand to a default, when there is one
    std::string outPath;
    int scale = 1;            // 1 = 1,000 pending differences and the vouchers around them
    int year = 0;             // current fiscal year; 0 = the clock's year
    std::uint64_t seed = 1;
    bool force = false;       // replace an existing output file
    bool help = false;
};

inline constexpr int kMaxScale = 1000;

// Reads the arguments that follow the program name. Returns false with a message for the user
// when an argument is unknown, lacks its value or has a value out of range.
bool parseArguments(const std::vector<std::string>& args, Options& options, std::string& error);

std::string usageText();

} // namespace demogen
