// Built twice: into the program (linked with libsqlite3) and, with
// LUPARIO_SQLITE_EXTENSION defined, into a loadable extension for SQLite tools.
// Only the sqlite3 API is used here, so both builds share every line.
#ifdef LUPARIO_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>
#endif

#include "platform/sqldialect/SqliteFunctions.h"

#include <cstdint>
#include <cstring>

namespace {

// Next code point of a UTF-8 text; invalid bytes come back one by one.
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p++;
    if (c < 0x80) { return c; }
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else { return c; }
    if (end - p < extra) { return c; }
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) { return c; }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

} // namespace

// Lower case of the letters of the Latin, Greek and Cyrillic blocks; other code points unchanged.
extern "C++" char32_t luparioFoldCase(char32_t c)
{
    if (c < 0x80) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) { return c + 32; }
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) { return 'i'; }
        if (c == 0x178) { return 0xFF; }
        // Pairs are (even upper, odd lower) except in 0x139..0x148 and 0x179..0x17E.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) { return (c % 2 == 1) ? c + 1 : c; }
        if (c == 0x149 || c == 0x138 || c == 0x17F) { return c; }
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) { return c + 32; }
    if (c >= 0x410 && c <= 0x42F) { return c + 32; }
    if (c >= 0x400 && c <= 0x40F) { return c + 80; }
    return c;
}

extern "C++" int luparioCompareCirt(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    while (na > 0 && a[na - 1] == ' ') { --na; }
    while (nb > 0 && b[nb - 1] == ' ') { --nb; }
    const unsigned char* pa = a;
    const unsigned char* pb = b;
    const unsigned char* ea = a + na;
    const unsigned char* eb = b + nb;
    while (pa < ea && pb < eb) {
        const char32_t ca = luparioFoldCase(nextCodePoint(pa, ea));
        const char32_t cb = luparioFoldCase(nextCodePoint(pb, eb));
        if (ca != cb) { return ca < cb ? -1 : 1; }
    }
    if (pa < ea) { return 1; }
    if (pb < eb) { return -1; }
    return 0;
}

namespace {

int collateCirt(void*, int na, const void* a, int nb, const void* b)
{
    return luparioCompareCirt(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

} // namespace

extern "C" int lupario_register_sqlite(sqlite3* db)
{
    int rc = sqlite3_create_collation_v2(db, "CIRT", SQLITE_UTF8, nullptr, collateCirt, nullptr);
    return rc;
}

#ifdef LUPARIO_SQLITE_EXTENSION
extern "C" int sqlite3_lupariosqlite_init(sqlite3* db, char** errmsg, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int rc = lupario_register_sqlite(db);
    if (rc != SQLITE_OK && errmsg) { *errmsg = sqlite3_mprintf("lupario_sqlite: registration failed (%d)", rc); }
    return rc;
}

extern "C" int sqlite3_extension_init(sqlite3* db, char** errmsg, const sqlite3_api_routines* api)
{
    return sqlite3_lupariosqlite_init(db, errmsg, api);
}
#endif
