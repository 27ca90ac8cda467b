// Checks that every statement the program handed to its database layer is
// SQL Server's dialect: node-sql-parser reads it as T-SQL, and it holds none of
// the SQLite forms and none of the forms SQL Server refuses that the parser lets
// through.
//
//   node comprobar.js --modulos=DIR FILE...   records of the end-to-end runs
//   node comprobar.js --modulos=DIR --prueba  the check's own cases
//
// A record file holds one JSON array with one statement per line.
'use strict';

const fs = require('fs');
const path = require('path');

// Texts SQL Server runs that this parser cannot read. Each entry: the form and why.
const HUECOS = [
  {
    forma: /^\s*DELETE\s+(?!FROM\b)[\w@.\[\]]+\s+WHERE\b/i,
    motivo: 'DELETE without FROM ("DELETE table WHERE ...") is T-SQL; the parser only knows DELETE FROM',
  },
];

// SQLite forms that the parser accepts in its T-SQL mode all the same.
const FUNCIONES_SQLITE = [
  'ifnull', 'instr', 'substr', 'strftime', 'julianday', 'group_concat', 'printf', 'datetime', 'date', 'time',
  'length', 'last_insert_rowid', 'total', 'random', 'unicode', 'zeroblob', 'typeof', 'glob',
];

// The text with string literals, bracketed names and comments blanked, so
// only the statement's own words are looked at.
function sinLiterales(sql) {
  let out = '';
  for (let i = 0; i < sql.length;) {
    const c = sql[i];
    if (c === "'" || c === '[' || c === '"') {
      const fin = c === '[' ? ']' : c;
      let j = i + 1;
      for (; j < sql.length; ++j) {
        if (sql[j] === fin) {
          if (fin !== ']' && sql[j + 1] === fin) { ++j; continue; }
          break;
        }
      }
      out += c === "'" ? "''" : 'x';
      i = j + 1;
    } else if (c === '-' && sql[i + 1] === '-') {
      while (i < sql.length && sql[i] !== '\n') { ++i; }
    } else if (c === '/' && sql[i + 1] === '*') {
      const j = sql.indexOf('*/', i + 2);
      i = j < 0 ? sql.length : j + 2;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

function literales(sql) {
  const l = [];
  const re = /'((?:[^']|'')*)'/g;
  let m;
  while ((m = re.exec(sql)) !== null) { l.push(m[1].replace(/''/g, "'")); }
  return l;
}

// The SELECTs in parentheses of a text (literals already blanked): for each, its own words
// (nested parentheses left out) and the words just before and after it.
function subconsultas(t) {
  const r = [];
  const abiertos = [];
  for (let i = 0; i < t.length; ++i) {
    if (t[i] === '(') {
      abiertos.push(i);
    } else if (t[i] === ')' && abiertos.length > 0) {
      const a = abiertos.pop();
      let propio = '';
      let nivel = 0;
      for (const c of t.slice(a + 1, i)) {
        if (c === '(') { ++nivel; } else if (c === ')') { --nivel; } else if (nivel === 0) { propio += c; }
      }
      if (/^\s*SELECT\b/i.test(propio)) {
        r.push({ propio, antes: t.slice(0, a), despues: t.slice(i + 1) });
      }
    }
  }
  return r;
}

// What SQL Server refuses although the parser reads it, or null.
function rechazoServidor(t) {
  if (/\bINSERT\s+OR\s+\w+|\bREPLACE\s+INTO\b/i.test(t)) { return 'INSERT OR ... / REPLACE INTO'; }
  if (/\b(TRUE|FALSE)\b/i.test(t)) { return 'TRUE or FALSE as a value'; }
  for (const s of subconsultas(t)) {
    if (/\bORDER\s+BY\b/i.test(s.propio) && !/\b(TOP|OFFSET)\b|\bFOR\s+XML\b/i.test(s.propio)) {
      return 'ORDER BY in a subquery without TOP (error 1033)';
    }
    if (/\b(FROM|JOIN)\s*$/i.test(s.antes)
        && /^\s*($|[),]|(WHERE|GROUP|ORDER|HAVING|UNION|ON|INNER|LEFT|RIGHT|FULL|CROSS|JOIN)\b)/i.test(s.despues)) {
      return 'derived table without an alias';
    }
  }
  return null;
}

// What makes a text not T-SQL, or null.
function formaSqlite(sql) {
  const t = sinLiterales(sql);
  if (/\bLIMIT\s+\d/i.test(t)) { return 'LIMIT'; }
  if (/\bOFFSET\s+\d+\s*(?!ROWS?\b)/i.test(t) && !/\bFETCH\b/i.test(t)) { return 'OFFSET without FETCH'; }
  if (t.includes('||')) { return '|| to join texts'; }
  if (t.includes('`')) { return 'backquoted name'; }
  const f = new RegExp('(^|[^\\w.@#$])(' + FUNCIONES_SQLITE.join('|') + '|sqlite_\\w+|tsql_\\w+)\\s*\\(', 'i').exec(t);
  if (f) { return 'function ' + f[2]; }
  if (/\bCOLLATE\s+CIRT\b/i.test(t)) { return 'COLLATE CIRT'; }
  const rechazo = rechazoServidor(t);
  if (rechazo) { return rechazo; }
  // Under SET DATEFORMAT dmy SQL Server reads 'yyyy-mm-dd' as year, day, month.
  for (const l of literales(sql)) {
    if (/^\s*\d{4}-\d{2}-\d{2}/.test(l)) { return "ISO date literal '" + l + "'"; }
  }
  return null;
}

function comprobar(Parser, sentencias) {
  const parser = new Parser();
  const fallos = [];
  const usados = new Set();
  let buenas = 0;
  for (const s of sentencias) {
    const forma = formaSqlite(s);
    if (forma) {
      fallos.push({ s, por: 'not T-SQL: ' + forma });
      continue;
    }
    // Bound values: the ODBC driver sends each '?' as a parameter @Pn.
    let n = 0;
    const texto = s.replace(/\?/g, () => '@P' + ++n);
    try {
      parser.astify(texto, { database: 'transactsql' });
      ++buenas;
    } catch (e) {
      const h = HUECOS.findIndex((x) => x.forma.test(s));
      if (h >= 0) {
        usados.add(h);
        ++buenas;
      } else {
        fallos.push({ s, por: 'T-SQL parser: ' + String(e.message).split('\n')[0].slice(0, 160) });
      }
    }
  }
  return { buenas, fallos, usados };
}

function casosPropios(Parser) {
  const buenas = [
    "SELECT TOP 3 [CUENTA], Total = isnull(SUM(IMPORTE), 0) FROM MV_ASIENTOS with(nolock) WHERE FECHA >= '01/03/2024' GROUP BY [CUENTA]",
    "UPDATE MV_ASIENTOS SET ESTADO = 2 WHERE TC = 'NCPE' AND NUMERO = ? AND LETRA = 'X'",
    "DELETE V_MV_CTROL_CPTE WHERE TC = 'NCPE'",
    "INSERT INTO AUX_ERR (PROCESO, FECHA) VALUES ('x || y', GETDATE())",
    "SELECT CONVERT(varchar, FECHA, 103) + ' ' + LEN(NOMBRE) FROM T WHERE CHARINDEX('a', NOMBRE) > 0",
    "SELECT @@IDENTITY",
    'BEGIN TRANSACTION',
    'SELECT COUNT(*) FROM (SELECT TOP 5 A FROM T ORDER BY A) x',
    'SELECT A FROM (SELECT TOP 5 * FROM T WHERE A NOT IN (SELECT TOP 10 A FROM T ORDER BY A) ORDER BY A) AS P ORDER BY A',
    "SELECT A FROM T WHERE B IN (SELECT B FROM U WHERE C = 'order by (x)')",
  ];
  const malas = [
    'SELECT CUENTA FROM MV_ASIENTOS LIMIT 3',
    "SELECT CUENTA || ' ' || NOMBRE FROM MA_CUENTAS",
    'SELECT ifnull(ESTADO, 0) FROM MV_ASIENTOS',
    "SELECT * FROM MV_ASIENTOS WHERE FECHA >= '2024-03-01'",
    'SELECT substr(NOMBRE, 1, 2) FROM T',
    'SELECT tsql_add(A, B) FROM T',
    'SELEC * FROM T',
    'SELECT COUNT(*) FROM (SELECT A FROM T ORDER BY A) x',
    'SELECT A FROM T WHERE A IN (SELECT B FROM U ORDER BY B)',
    'SELECT A FROM (SELECT A FROM T) WHERE A = 1',
    'SELECT A FROM T WHERE B = true',
    'INSERT OR REPLACE INTO T (A) VALUES (1)',
  ];
  const r1 = comprobar(Parser, buenas);
  const r2 = comprobar(Parser, malas);
  let ok = true;
  for (const f of r1.fallos) { console.log('refused T-SQL: ' + f.s + '\n  ' + f.por); ok = false; }
  const refusadas = new Set(r2.fallos.map((f) => f.s));
  for (const s of malas) {
    if (!refusadas.has(s)) { console.log('let through: ' + s); ok = false; }
  }
  console.log((ok ? buenas.length + malas.length : 0) + ' passed, ' + (ok ? 0 : 1) + ' failed');
  return ok;
}

function main() {
  const args = process.argv.slice(2);
  const modulos = (args.find((a) => a.startsWith('--modulos=')) || '').slice(10);
  const { Parser } = require(path.join(modulos, 'node-sql-parser'));
  if (args.includes('--prueba')) { return casosPropios(Parser) ? 0 : 1; }

  const archivos = args.filter((a) => !a.startsWith('--'));
  const sentencias = new Set();
  for (const a of archivos) {
    const lineas = fs.readFileSync(a, 'utf8').split('\n').filter((l) => l.trim() !== '');
    if (lineas.length === 0) {
      console.log('no statement recorded in ' + a);
      return 1;
    }
    for (const l of lineas) { sentencias.add(JSON.parse(l)[0]); }
  }
  if (sentencias.size === 0) {
    console.log('no record given');
    return 1;
  }
  const r = comprobar(Parser, [...sentencias]);
  for (const f of r.fallos) { console.log('FAILED ' + f.por + '\n  ' + f.s); }
  HUECOS.forEach((h, i) => {
    if (!r.usados.has(i)) {
      console.log('FAILED the known gap is no longer met, remove it: ' + h.motivo);
      r.fallos.push(h);
    }
  });
  console.log(sentencias.size + ' distinct statements from ' + archivos.length + ' records');
  console.log(r.buenas + ' passed, ' + r.fallos.length + ' failed');
  return r.fallos.length === 0 ? 0 : 1;
}

process.exitCode = main();
