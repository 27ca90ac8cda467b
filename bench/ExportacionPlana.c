/* The baseline of the spreadsheet export: a plain C program that reads the same
 * statement straight from SQLite and writes the same workbook with libxlsxwriter
 * in constant-memory mode: the header row in the export's header format, every
 * row with the band fill on alternate rows, texts, numbers with the export's
 * number formats and dates in "dd/mm/yyyy hh:mm:ss", a second empty sheet and
 * the columns fitted to their longest text.
 *   bench_exportacion_plana DATABASE OUTPUT.xlsx
 * It knows the bench's table and the formats the export gives it: texts in
 * columns 0, 1, 5 and 9, a text of digits in 6 (as text, "@"), a date in 2,
 * amounts in 3 and 8, whole numbers in 4 and 7. */

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <stdio.h>
#include <string.h>

#define COLUMNAS 10

static const char* const kNombres[COLUMNAS] = {"Codigo", "Nombre", "Alta", "Saldo", "Grupo",
                                               "Ciudad", "Cuit", "Cantidad", "Precio", "Nota"};
enum Clase { TEXTO, DIGITOS, FECHA, IMPORTE, ENTERO };
static const enum Clase kClases[COLUMNAS] = {TEXTO, TEXTO, FECHA, IMPORTE, ENTERO, TEXTO, DIGITOS, ENTERO, IMPORTE, TEXTO};

static lxw_format* formato(lxw_workbook* libro, const char* numero, int banda)
{
    lxw_format* f = workbook_add_format(libro);
    if (numero) { format_set_num_format(f, numero); }
    if (banda) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, 0xC0C0C0);
    }
    return f;
}

/* Characters of a UTF-8 text. */
static int caracteres(const unsigned char* s)
{
    int n = 0;
    for (; *s; ++s) {
        if ((*s & 0xC0) != 0x80) { ++n; }
    }
    return n;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: bench_exportacion_plana DATABASE OUTPUT.xlsx\n");
        return 2;
    }
    sqlite3* db = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
        fprintf(stderr, "bench_exportacion_plana: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_stmt* st = NULL;
    if (sqlite3_prepare_v2(db,
                           "SELECT Codigo, Nombre, Alta, Saldo, Grupo, Ciudad, Cuit, Cantidad, Precio, Nota FROM EXPORTA",
                           -1, &st, NULL) != SQLITE_OK) {
        fprintf(stderr, "bench_exportacion_plana: %s\n", sqlite3_errmsg(db));
        return 1;
    }

    lxw_workbook_options opciones = {.constant_memory = LXW_TRUE, .tmpdir = NULL};
    lxw_workbook* libro = workbook_new_opt(argv[2], &opciones);
    if (!libro) { return 1; }
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Hoja1");
    workbook_add_worksheet(libro, "Hoja2");
    lxw_format* encabezado = workbook_add_format(libro);
    format_set_pattern(encabezado, LXW_PATTERN_SOLID);
    format_set_bg_color(encabezado, 0x0000FF);
    format_set_font_color(encabezado, 0xFFFFFF);
    format_set_bold(encabezado);
    format_set_border(encabezado, LXW_BORDER_THIN);
    lxw_format* digitos[2] = {formato(libro, "@", 0), formato(libro, "@", 1)};
    lxw_format* importe[2] = {formato(libro, "#,##0.00", 0), formato(libro, "#,##0.00", 1)};
    lxw_format* general[2] = {NULL, formato(libro, NULL, 1)};
    lxw_format* fecha[2] = {formato(libro, "dd/mm/yyyy hh:mm:ss", 0), formato(libro, "dd/mm/yyyy hh:mm:ss", 1)};

    int largo[COLUMNAS];
    for (int c = 0; c < COLUMNAS; ++c) {
        worksheet_write_string(hoja, 0, (lxw_col_t)c, kNombres[c], encabezado);
        largo[c] = (int)strlen(kNombres[c]);
    }
    lxw_row_t fila = 1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int banda = (fila + 1) % 2 == 1;
        for (int c = 0; c < COLUMNAS; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                worksheet_write_blank(hoja, fila, (lxw_col_t)c, general[banda]);
                continue;
            }
            switch (kClases[c]) {
            case TEXTO:
            case DIGITOS: {
                const unsigned char* t = sqlite3_column_text(st, c);
                worksheet_write_string(hoja, fila, (lxw_col_t)c, (const char*)t, kClases[c] == DIGITOS ? digitos[banda] : general[banda]);
                const int n = caracteres(t);
                if (n > largo[c]) { largo[c] = n; }
                break;
            }
            case FECHA: {
                lxw_datetime d = {0};
                double segundos = 0;
                sscanf((const char*)sqlite3_column_text(st, c), "%d-%d-%d %d:%d:%lf", &d.year, &d.month, &d.day, &d.hour,
                       &d.min, &segundos);
                d.sec = segundos;
                worksheet_write_datetime(hoja, fila, (lxw_col_t)c, &d, fecha[banda]);
                if (largo[c] < 19) { largo[c] = 19; }
                break;
            }
            case IMPORTE: {
                /* A zero amount goes in the general format, as the export writes it. */
                const double v = sqlite3_column_double(st, c);
                worksheet_write_number(hoja, fila, (lxw_col_t)c, v, v != 0 ? importe[banda] : general[banda]);
                break;
            }
            case ENTERO: worksheet_write_number(hoja, fila, (lxw_col_t)c, sqlite3_column_double(st, c), general[banda]); break;
            }
        }
        ++fila;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    for (int c = 0; c < COLUMNAS; ++c) {
        double ancho = largo[c] * 1.1 + 2.0;
        worksheet_set_column(hoja, (lxw_col_t)c, (lxw_col_t)c, ancho > 255 ? 255 : ancho, NULL);
    }
    return workbook_close(libro) == LXW_NO_ERROR ? 0 : 1;
}
