/*
 * Turns the command line into an Options and holds the help text. parseArguments walks the
 * arguments from left to right, sends the numeric ones through parseWhole and leaves the check for
 * the two required paths to the end. The first problem stops it with a message in error; options
 * may be partly filled by then, so its contents count only after a true result. An option given
 * twice keeps the last value.
 */
#include "DemoOptions.h"

#include <charconv>

namespace demogen {

namespace {

// from_chars takes no leading blank or plus sign and reports overflow. Comparing ptr with end
// refuses leftovers: "12x" fails, although 12 is already stored in value.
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
            // Splits at the first '=', so "--out=a=b" gives the name "--out" and the value "a=b".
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
                error = "--force no lleva valor";
                return false;
            }
            options.force = true;
            continue;
        }
        // Checked before looking for a value, so a mistyped last option is reported as unknown,
        // not as lacking its value. A new option with a value goes both here and in the chain
        // below, whose final else takes whatever is left as --seed.
        if (name != "--schema" && name != "--out" && name != "--scale" && name != "--year" && name != "--seed") {
            error = "argumento desconocido '" + args[i] + "'";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = name + " necesita un valor";
                return false;
            }
            // Advancing i keeps the value from being read as an argument on the next turn.
            value = args[++i];
        }
        if (name == "--schema") {
            if (value.empty()) {
                error = "--schema necesita un nombre de archivo";
                return false;
            }
            options.schemaPath = value;
        } else if (name == "--out") {
            if (value.empty()) {
                error = "--out necesita un nombre de archivo";
                return false;
            }
            options.outPath = value;
        } else if (name == "--scale") {
            if (!parseWhole(value, options.scale) || options.scale < 1 || options.scale > kMaxScale) {
                error = "--scale debe ser un número entero de 1 a " + std::to_string(kMaxScale) + ", no '" + value + "'";
                return false;
            }
        } else if (name == "--year") {
            if (!parseWhole(value, options.year) || options.year < 1901 || options.year > 9998) {
                error = "--year debe ser un año de 1901 a 9998, no '" + value + "'";
                return false;
            }
        } else {
            // The type itself sets the range: 18446744073709551616 overflows and "-1" is refused
            // because seed is unsigned.
            if (!parseWhole(value, options.seed)) {
                error = "--seed debe ser un número entero de 0 a 18446744073709551615, no '" + value + "'";
                return false;
            }
        }
    }
    // Help excuses missing paths but not a bad argument, since the loop has already run to its
    // end.
    if (options.help) { return true; }
    if (options.schemaPath.empty()) {
        error = "falta --schema esquema.sql";
        return false;
    }
    if (options.outPath.empty()) {
        error = "falta --out archivo";
        return false;
    }
    return true;
}

std::string usageText()
{
    // As the manual page says it, within 80 columns.
    return "uso: lupario-demogen --out archivo [--schema esquema.sql] [--scale n]\n"
           "                     [--year año] [--seed s] [--force]\n"
           "Escribe en archivo la base de SQLite de la empresa de demostración.\n"
           "  --out archivo         la base que escribe\n"
           "  --schema esquema.sql  el esquema de las tablas; por omisión, el de la\n"
           "                        instalación\n"
           "  --scale n             n veces mil diferencias pendientes de proveedores con\n"
           "                        sus comprobantes, de 1 a " +
           std::to_string(kMaxScale) +
           " (por omisión 1)\n"
           "  --year año            el ejercicio actual (por omisión, el de este año);\n"
           "                        los datos cubren ese año y el anterior\n"
           "  --seed s              la semilla de los valores generados (por omisión 1);\n"
           "                        semillas iguales dan datos iguales\n"
           "  --force               reemplaza archivo si ya existe\n"
           "  --help, -h            muestra el uso y termina\n";
}

} // namespace demogen
