#include "DemoOptions.h"

#include <charconv>

namespace demogen {

namespace {

template <typename T>
bool parseWhole(const std::string& text, T& value)
{
    if (text.empty()) { return false; }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

bool parseArguments(const std::vector<std::string>& args, Options& options, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        if (name.rfind("--", 0) == 0) {
            const auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasValue = true;
            }
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--force") {
            if (hasValue) {
                error = "--force takes no value";
                return false;
            }
            options.force = true;
            continue;
        }
        if (name != "--schema" && name != "--out" && name != "--scale" && name != "--year" && name != "--seed") {
            error = "unknown argument '" + args[i] + "'";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (name == "--schema") {
            if (value.empty()) {
                error = "--schema needs a file name";
                return false;
            }
            options.schemaPath = value;
        } else if (name == "--out") {
            if (value.empty()) {
                error = "--out needs a file name";
                return false;
            }
            options.outPath = value;
        } else if (name == "--scale") {
            if (!parseWhole(value, options.scale) || options.scale < 1 || options.scale > kMaxScale) {
                error = "--scale must be a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" + value + "'";
                return false;
            }
        } else if (name == "--year") {
            if (!parseWhole(value, options.year) || options.year < 1901 || options.year > 9998) {
                error = "--year must be a year from 1901 to 9998, not '" + value + "'";
                return false;
            }
        } else {
            if (!parseWhole(value, options.seed)) {
                error = "--seed must be a whole number from 0 to 18446744073709551615, not '" + value + "'";
                return false;
            }
        }
    }
    if (options.help) { return true; }
    if (options.schemaPath.empty()) {
        error = "missing --schema FILE";
        return false;
    }
    if (options.outPath.empty()) {
        error = "missing --out FILE";
        return false;
    }
    return true;
}

std::string usageText()
{
    return "usage: lupario-demogen --schema SCHEMA.sql --out FILE [--scale N] [--year YYYY] [--seed S] [--force]\n"
           "  Writes the demo company's SQLite database to FILE.\n"
           "  --schema    the tables' schema (default, when installed: the installation's)\n"
           "  --scale N   N x 1,000 pending supplier differences and the vouchers around them (1 to " +
           std::to_string(kMaxScale) +
           ", default 1)\n"
           "  --year YYYY current fiscal year (default: this year); the data covers it and the year before\n"
           "  --seed S    seed of the generated values (default 1); equal seeds give equal data\n"
           "  --force     replace FILE when it exists\n";
}

} // namespace demogen
