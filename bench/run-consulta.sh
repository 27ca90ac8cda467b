#!/usr/bin/env bash
# The voucher consultation against its targets, beside the sqlite3 shell on the same rows:
#   the voucher page of a voucher with 2,000 item lines and 200 applications written in
#   under 150 ms and shown in the web view in under 1 s;
#   the sales voucher listing over 100,000 vouchers (and with their 200,000 item lines)
#   within 2x the time of `sqlite3 -html` on the same statement, under 100 MB peak.
#   bench/run-consulta.sh
# The database is made once in <build>/bench/consulta.db. BENCH_REPEAT=N runs each side N
# times and keeps the best (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
"$root/scripts/build" --target bench_consulta --target lupario_sqlite >/dev/null
command -v sqlite3 >/dev/null || { echo "bench: sqlite3 is needed (apt-get install sqlite3)" >&2; exit 1; }
work="$build/bench"
mkdir -p "$work"
ext="$build/bin/lupario_sqlite"
repeat=${BENCH_REPEAT:-5}
db="$work/consulta.db"

if [ ! -f "$db" ]; then
  tmp="$db.tmp"
  rm -f "$tmp"
  sqlite3 "$tmp" -cmd ".load $ext" <"$root/db/schema.sql"
  sqlite3 "$tmp" -cmd ".load $ext" <<'SQL'
BEGIN;
INSERT INTO ta_monedas (CODIGO, DESCRIPCION) VALUES ('1', 'Pesos'), ('2', 'Dólares'), ('3', 'Euros');
INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION) VALUES ('FC', 'Factura');
INSERT INTO V_TA_UnidadNegocio (CODIGO, DESCRIPCION) VALUES ('   1', 'Casa Central');
-- 111,111 sales vouchers, one in ten a payment the listing leaves out: 100,000 listed.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 111111)
INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, UNEGOCIO, IDVENDEDOR, MONEDA, IMPORTE, USUARIO, ANULADA)
SELECT CASE i % 10 WHEN 0 THEN 'NC' WHEN 1 THEN 'PG' WHEN 2 THEN 'TK' WHEN 3 THEN 'CB' ELSE 'FC' END,
       printf('%04d%08dA', 1 + i % 3, i), 1, date('2024-01-01', '+' || (i % 366) || ' days') || ' 00:00:00',
       printf('11201%05d', i % 500), 'Cliente ' || (i % 500) || ' S.A.', '   1', printf('%d', 1 + i % 5),
       CASE WHEN i % 7 = 0 THEN '2' ELSE '1' END, (i % 1000) * 10.5 + 0.25,
       CASE i % 3 WHEN 0 THEN 'demo' WHEN 1 THEN 'mgomez' ELSE 'lperez' END, CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END
FROM n;
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, IMPORTEDTO, TOTAL,
                              IMPORTE_S_IVA, ALICIVA, COSTO)
SELECT TC, IDCOMPROBANTE, 1, 'ART-' || k, 'Artículo de prueba ' || k, 'UN', k, 12.5, 0, 12.5 * k, 12.5, 21, 7.75
FROM V_MV_Cpte, (SELECT 1 AS k UNION ALL SELECT 2);
-- The voucher of the page: 2,000 item lines, 100 vouchers it applies and 100 that apply to it.
INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, DOMICILIO, LOCALIDAD, UNEGOCIO, IDVENDEDOR, MONEDA,
                       IMPORTE, IMPORTE_S_IVA, ALICIVA, IMPORTEIVA, IMPORTEIMPUESTOSINTERNOS, RETIVA_IMPORTE, USUARIO)
VALUES ('FC', '009900000001A', 1, '2024-06-01 00:00:00', '1120100001', 'Cliente grande S.A.', 'Av. Mitre 100', 'Rosario', '   1', '1',
        '2', 121000, 100000, 21, 21000, 0, 0, 'demo');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
INSERT INTO V_MV_CPTEInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, IMPORTEDTO, TOTAL,
                              IMPORTE_S_IVA, ALICIVA, COSTO)
SELECT 'FC', '009900000001A', 1, printf('ART-%05d', i), 'Artículo de prueba número ' || i, 'UN', 1 + i % 7, 50.5, 0,
       50.5 * (1 + i % 7), 41.74, 21, 30
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE,
                           TC_PRINT, IDCOMPROBANTE_PRINT)
SELECT '1120100001', 'FC', '0099', '00000001', 'A', CASE WHEN i % 4 = 0 THEN 'RM' ELSE 'NP' END, '0099', printf('%08d', i), 'X', 10.5 * i,
       'CB', '009900000001X'
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE,
                           TC_PRINT, IDCOMPROBANTE_PRINT)
SELECT '1120100001', 'CB', '0099', printf('%08d', i), 'X', 'FC', '0099', '00000001', 'A', 12.25 * i, 'CB', printf('0099%08dX', i)
FROM n;
COMMIT;
ANALYZE;
SQL
  mv "$tmp" "$db"
fi
cat "$db" >/dev/null

best() { sort -n | head -1; }

# The shell's time and peak memory, best of $repeat, for the statements in a file.
shell_run() {
  local sql=$1 out=$2 times=()
  for _ in $(seq "$repeat"); do
    times+=("$( { /usr/bin/time -f "%e %M" sqlite3 -html -cmd ".load $ext" "$db" <"$sql" >"$out"; } 2>&1 | tail -1)")
  done
  shell_secs=$(printf '%s\n' "${times[@]}" | awk '{print $1}' | best)
  shell_peak=$(printf '%s\n' "${times[@]}" | awk '{printf "%.1f\n", $2/1024}' | best)
  shell_rows=$(grep -c '^<TR>' "$out" || true)
}

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

# The voucher page: its rows as the shell writes them (items and both application lists).
cat >"$work/consulta-pagina.sql" <<'SQL'
SELECT IDARTICULO,DESCRIPCION,ALICIVA,IMPORTE_S_IVA,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO FROM V_MV_CPTEInsumos WHERE TC='FC' AND IDCOMPROBANTE='009900000001A' AND IDCOMPLEMENTO=1;
SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN,IMPORTE,TC_PRINT,IDCOMPROBANTE_PRINT FROM MV_APLICACION WHERE TC='FC' AND SUCURSAL='0099' AND NUMERO='00000001' AND LETRA='A';
SELECT TC,SUCURSAL,NUMERO,LETRA,IDCOMPROBANTE,IMPORTE,TC_PRINT,IDCOMPROBANTE_PRINT FROM MV_APLICACION WHERE TCO_ORIGEN='FC' AND IDCOMPROBANTE_ORIGEN='009900000001A';
SQL
ours=$("$build/bin/bench_consulta" pagina "$db" "$work/FrmConsCpteVtasDetalle.htm" --repeat "$repeat")
shell_run "$work/consulta-pagina.sql" "$work/sqlite3-pagina.html"
written=$(field written_seconds "$ours")
printf 'voucher page: written %.4f s (%s lines, %s bytes), shown %s s (first load %s s) | sqlite3 -html %.3f s (%s rows) | ratio %s\n' \
  "$written" "$(field lines "$ours")" "$(field bytes "$ours")" "$(field shown_seconds "$ours")" "$(field shown_first_seconds "$ours")" \
  "$shell_secs" "$shell_rows" "$(ratio "$written" "$shell_secs")"

# The listing, one row per voucher and one per item line.
for mode in vouchers items; do
  flag=()
  [ "$mode" = items ] && flag=(--detalle)
  ours=$("$build/bin/bench_consulta" listado "$db" "$work/listado-$mode.htm" "${flag[@]}" --sql "$work/listado-$mode.sql" \
           --repeat "$repeat")
  shell_run "$work/listado-$mode.sql" "$work/sqlite3-listado-$mode.html"
  secs=$(field seconds "$ours")
  printf 'sales listing (%s): writeHTML %6.3f s (%s rows, %s bytes, peak %s MB) | sqlite3 -html %6.3f s (%s rows, peak %s MB) | ratio %s\n' \
    "$mode" "$secs" "$(field rows "$ours")" "$(field bytes "$ours")" "$(field peak_rss_mb "$ours")" "$shell_secs" "$shell_rows" \
    "$shell_peak" "$(ratio "$secs" "$shell_secs")"
done
