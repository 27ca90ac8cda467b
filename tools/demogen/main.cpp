// lupario-demogen: writes the demo company's SQLite database.
//
// The database is built in a temporary file beside the output and renamed over it at the end,
// so a failed or interrupted run leaves nothing half-written behind.

#include "DemoAnalisis.h"
#include "DemoCentrosCosto.h"
#include "DemoCompany.h"
#include "DemoConsulta.h"
#include "DemoImpresion.h"
#include "DemoOptions.h"
#include "SqliteDatabase.h"

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kProgram = "lupario-demogen";

// The temporary file, removed by the signal handler when the run is interrupted.
char g_tempPath[4096];
char g_tempJournal[4120];

extern "C" void removeTempAndExit(int signal)
{
    if (g_tempPath[0]) { unlink(g_tempPath); }
    if (g_tempJournal[0]) { unlink(g_tempJournal); }
    _exit(128 + signal);
}

void removeTemp()
{
    if (g_tempPath[0]) { unlink(g_tempPath); }
    if (g_tempJournal[0]) { unlink(g_tempJournal); }
    g_tempPath[0] = '\0';
    g_tempJournal[0] = '\0';
}

int fail(const std::string& message)
{
    std::cerr << kProgram << ": " << message << "\n";
    return 1;
}

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) { return false; }
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return static_cast<bool>(in) || in.eof();
}

// Installed, the schema is the installation's, found from the program's own folder;
// empty in the build tree.
std::string installedSchema()
{
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) { return {}; }
    const std::string self(exe, static_cast<std::size_t>(n));
    const std::string schema = self.substr(0, self.rfind('/') + 1) + LUPARIO_ESQUEMA_INSTALADO;
    struct stat st {};
    return stat(schema.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? schema : std::string();
}

int currentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

std::string directoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) { return "."; }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Moves the finished file into place; without --force it never replaces a file, even one that
// appeared while the database was being written.
bool publish(const std::string& temp, const std::string& out, bool force, std::string& error)
{
    if (force) {
        if (std::rename(temp.c_str(), out.c_str()) == 0) { return true; }
        error = "no se puede escribir " + out + ": " + std::strerror(errno);
        return false;
    }
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, out.c_str(), RENAME_NOREPLACE) == 0) { return true; }
    if (errno == EEXIST) {
        error = out + " ya existe (--force lo reemplaza)";
        return false;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace rename: a hard link fails on an existing name too.
        if (link(temp.c_str(), out.c_str()) == 0) {
            unlink(temp.c_str());
            return true;
        }
        error = errno == EEXIST ? out + " ya existe (--force lo reemplaza)"
                                : "no se puede escribir " + out + ": " + std::strerror(errno);
        return false;
    }
    error = "no se puede escribir " + out + ": " + std::strerror(errno);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace demogen;
    // The system's reasons in the user's language; numbers stay in the C
    // notation the SQL it writes needs.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    options.schemaPath = installedSchema();
    std::string error;
    if (!parseArguments(args, options, error)) {
        std::cerr << kProgram << ": " << error << "\n" << usageText();
        return 1;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.year == 0) { options.year = currentYear(); }

    std::string schema;
    if (!readFile(options.schemaPath, schema)) {
        return fail("no se puede leer el esquema " + options.schemaPath + ": " + std::strerror(errno));
    }
    struct stat st {};
    if (stat(options.outPath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) { return fail(options.outPath + " es una carpeta"); }
        if (!options.force) { return fail(options.outPath + " ya existe (--force lo reemplaza)"); }
    }

    const std::string pattern = options.outPath + ".tmp-XXXXXX";
    if (pattern.size() >= sizeof g_tempPath) { return fail("el nombre de la base es demasiado largo: " + options.outPath); }
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        return fail("no se puede crear un archivo en " + directoryOf(options.outPath) + ": " + std::strerror(errno));
    }
    close(fd);
    const std::string temp(name.data());
    std::snprintf(g_tempPath, sizeof g_tempPath, "%s", temp.c_str());
    std::snprintf(g_tempJournal, sizeof g_tempJournal, "%s-journal", temp.c_str());
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) { std::signal(sig, removeTempAndExit); }

    const auto started = std::chrono::steady_clock::now();
    GenerationStats stats;
    try {
        Database db(temp);
        db.exec("BEGIN");
        const std::vector<std::string> indexes = db.loadSchema(schema);
        stats = writeDemoCompany(db, options);
        stats.rows += writeDemoImpresion(db, options);
        stats.rows += writeDemoAnalisis(db, options);
        stats.rows += writeDemoConsulta(db, options);
        stats.rows += writeDemoCentrosCosto(db, options);
        db.exec("COMMIT");
        db.exec("BEGIN");
        for (const std::string& index : indexes) { db.exec(index); }
        db.exec("COMMIT");
        db.exec("PRAGMA analysis_limit=1000; ANALYZE;");
        // Several copies of the program share the file: readers and the writer must not block each other.
        db.exec("PRAGMA locking_mode=NORMAL; PRAGMA journal_mode=WAL;");
        db.close();
    } catch (const std::exception& e) {
        removeTemp();
        return fail(e.what());
    }
    // mkstemp made the file private; the database gets the usual permissions of a new file.
    const mode_t mask = umask(0);
    umask(mask);
    if (chmod(temp.c_str(), 0666 & ~mask) != 0) {
        const std::string message = std::strerror(errno);
        removeTemp();
        return fail("no se pueden poner los permisos de " + temp + ": " + message);
    }
    if (!publish(temp, options.outPath, options.force, error)) {
        removeTemp();
        return fail(error);
    }
    g_tempPath[0] = '\0';
    g_tempJournal[0] = '\0';
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Decimal comma, as the program writes numbers.
    char tiempo[32];
    std::snprintf(tiempo, sizeof tiempo, "%.1f", seconds);
    if (char* punto = std::strchr(tiempo, '.')) { *punto = ','; }
    std::printf("%s: escribió %s (escala %d, año %d, semilla %llu): %lld diferencias, %lld comprobantes, "
                "%lld líneas de asiento, %lld aplicaciones, %lld filas en %s s\n",
                kProgram, options.outPath.c_str(), options.scale, options.year,
                static_cast<unsigned long long>(options.seed), static_cast<long long>(stats.differences),
                static_cast<long long>(stats.vouchers), static_cast<long long>(stats.entryLines),
                static_cast<long long>(stats.applications), static_cast<long long>(stats.rows), tiempo);
    return 0;
}
