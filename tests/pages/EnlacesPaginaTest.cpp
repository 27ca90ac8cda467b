/*
 * Checks the links that report pages carry and the functions that read them back. A voucher link
 * is a chain of markers such as _TC_ with encoded values between them, so many tests write a link,
 * read it again and compare the fields. The encoding has to keep a value from ending the HTML
 * attribute and from looking like a marker. Analysis links use a second format, with special
 * separator characters in place of markers. The last test compares the encoder with a reference
 * version kept here.
 */
#include "pages/EnlacesPagina.h"
#include "pages/TextoHTML.h"

#include <QStringList>

#include <random>

#include <gtest/gtest.h>

using namespace pages;

namespace {

// A voucher whose values need no encoding, so they appear unchanged in a link. The initialisers
// are positional and follow the field order of DatosDiferencia. CpteOrigen joins branch 0001,
// number 00000123 and letter A into 13 characters.
DatosDiferencia ejemplo()
{
    return DatosDiferencia{QStringLiteral("0"),    QStringLiteral("NCPE"), QStringLiteral("0001"),
                           QStringLiteral("00000042"), QStringLiteral("X"), QStringLiteral("FC"),
                           QStringLiteral("000100000123A"), QStringLiteral("2110101"), QStringLiteral("ACME")};
}

// Uses EXPECT throughout, so one run reports all the fields that differ. A field added to
// DatosDiferencia needs a line here, or the round trips will not notice its loss.
void esperarIgual(const DatosDiferencia& a, const DatosDiferencia& b)
{
    EXPECT_EQ(a.Estado, b.Estado);
    EXPECT_EQ(a.TC, b.TC);
    EXPECT_EQ(a.Sucursal, b.Sucursal);
    EXPECT_EQ(a.Numero, b.Numero);
    EXPECT_EQ(a.Letra, b.Letra);
    EXPECT_EQ(a.TcOrigen, b.TcOrigen);
    EXPECT_EQ(a.CpteOrigen, b.CpteOrigen);
    EXPECT_EQ(a.CabCuenta, b.CabCuenta);
    EXPECT_EQ(a.CabNombre, b.CabNombre);
}

} // namespace

TEST(EnlacesPagina, PlainValuesKeepThePageText)
{
    EXPECT_EQ(EnlaceCambioEstado(ejemplo()),
              QStringLiteral("_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_TIPOORIGEN_FC_CPTE-ORIGEN_"
                             "000100000123A_Cabcuenta_2110101_CabNombre_ACME"));
    // Differs from the state link in the first marker alone, which is why one reader can serve
    // both.
    EXPECT_EQ(EnlaceModificar(ejemplo()),
              QStringLiteral("_Modificar_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_TIPOORIGEN_FC_CPTE-ORIGEN_"
                             "000100000123A_Cabcuenta_2110101_CabNombre_ACME"));
    EXPECT_EQ(EnlaceOrigen({QStringLiteral("FC"), QStringLiteral("000100000123A"), QStringLiteral("2110101")}),
              QStringLiteral("_TCorigen_FC_CpteOrigen_000100000123A_Cuenta_2110101"));
    // No underscore stands between ASIENTO and TC here, so this link does not contain the marker
    // _TC_ in its usual form.
    EXPECT_EQ(EnlaceVerAsiento({QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000042"),
                                QStringLiteral("X"), QStringLiteral("2110101")}),
              QStringLiteral("_VER_ASIENTOTC_NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_Cuenta_2110101"));
}

TEST(EnlacesPagina, ValuesThatWouldBreakTheAttributeAreEncoded)
{
    // The link goes into an attribute without quotes, where a blank or > would end it. Such
    // characters become the percent escapes of their UTF-8 bytes.
    EXPECT_EQ(CodificarValorEnlace(u"O'Brien & Hijos"), QStringLiteral("O%27Brien%20%26%20Hijos"));
    EXPECT_EQ(CodificarValorEnlace(u"a>b\"c#d?e%f/g\\h"), QStringLiteral("a%3Eb%22c%23d%3Fe%25f%2Fg%5Ch"));
    EXPECT_EQ(CodificarValorEnlace(u"Núñez"), QStringLiteral("N%C3%BA%C3%B1ez"));
    // Trailing blanks are encoded, not trimmed, so a padded value comes back with its padding.
    EXPECT_EQ(CodificarValorEnlace(u"FC  "), QStringLiteral("FC%20%20"));
    EXPECT_EQ(CodificarValorEnlace(u"S.A.x-1~"), QStringLiteral("S.A.x-1~"));
}

TEST(EnlacesPagina, HtmlTextIsEscaped)
{
    // The apostrophe stays as it is; angle brackets, ampersand and double quote become entities.
    EXPECT_EQ(TextoHTML(u"<b>O'Brien & \"Hijos\"</b>"),
              QStringLiteral("&lt;b&gt;O'Brien &amp; &quot;Hijos&quot;&lt;/b&gt;"));
    EXPECT_EQ(TextoHTML(u"ACME"), QStringLiteral("ACME"));
}

TEST(EnlacesPagina, StateLinkRoundTripsEveryValue)
{
    struct Caso {
        const char* nombre;
        DatosDiferencia d;
    };
    DatosDiferencia vacios = ejemplo();
    // An empty value leaves two markers side by side, as in _LETRA__TIPOORIGEN_. The reader must
    // give back an empty text there and not take part of the next marker.
    vacios.Letra.clear();
    vacios.CabCuenta.clear();
    vacios.TcOrigen.clear();
    vacios.CpteOrigen.clear();
    DatosDiferencia raros = ejemplo();
    // The percent sign must itself be encoded, or reading would take it for the start of an
    // escape.
    raros.CabNombre = QStringLiteral("O'Brien & <Hijos> S.A. 100%");
    raros.TcOrigen = QStringLiteral("FC  ");
    raros.CabCuenta = QStringLiteral("21 10>1");
    raros.CpteOrigen = QStringLiteral("0001 0000123#");
    DatosDiferencia acentos = ejemplo();
    acentos.CabNombre = QStringLiteral("Núñez y Peña");
    const Caso casos[] = {{"plain", ejemplo()}, {"empty letter and account", vacios}, {"special", raros},
                          {"accents", acentos}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // As the engine reports it: resolved against the page's folder.
        const QString url = QStringLiteral("file:///tmp/lupario/") + EnlaceCambioEstado(c.d);
        const auto leido = LeerEnlaceDiferencia(url);
        ASSERT_TRUE(leido.has_value());
        esperarIgual(*leido, c.d);

        const QString mod = QStringLiteral("file:///tmp/lupario/") + EnlaceModificar(c.d);
        // The same reader accepts the modify link, and Estado is then the value after _Modificar_.
        const auto leidoMod = LeerEnlaceDiferencia(mod);
        ASSERT_TRUE(leidoMod.has_value());
        esperarIgual(*leidoMod, c.d);
    }
}

TEST(EnlacesPagina, OriginAndEntryLinksRoundTrip)
{
    // The type is in lower case on purpose: markers ignore case, but values must keep theirs.
    const DatosOrigen origen{QStringLiteral("fcc"), QStringLiteral("000100000123A"), QStringLiteral("2110 101")};
    const auto o = LeerEnlaceOrigen(QStringLiteral("file:///t/") + EnlaceOrigen(origen));
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->TcOrigen, origen.TcOrigen);
    EXPECT_EQ(o->CpteOrigen, origen.CpteOrigen);
    EXPECT_EQ(o->Cuenta, origen.Cuenta);

    // An origin link of an entry without origin: empty type and voucher, never the next marker.
    const auto vacio = LeerEnlaceOrigen(EnlaceOrigen({QString(), QString(), QStringLiteral("2110101")}));
    ASSERT_TRUE(vacio.has_value());
    EXPECT_EQ(vacio->TcOrigen, QString());
    EXPECT_EQ(vacio->CpteOrigen, QString());
    EXPECT_EQ(vacio->Cuenta, QStringLiteral("2110101"));

    const DatosAsiento asiento{QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000042"), QString(),
                               QStringLiteral("2110101")};
    const auto a = LeerEnlaceVerAsiento(QStringLiteral("file:///t/") + EnlaceVerAsiento(asiento));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->TC, QStringLiteral("NCPE"));
    EXPECT_EQ(a->Sucursal, QStringLiteral("0001"));
    EXPECT_EQ(a->Numero, QStringLiteral("00000042"));
    EXPECT_EQ(a->Letra, QString());
    EXPECT_EQ(a->Cuenta, QStringLiteral("2110101"));

    // The detail pages' form ends with "_CABCUENTA_" or with the letter.
    const auto detalle = LeerEnlaceVerAsiento(u"_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000007_LETRA_A_CABCUENTA_11");
    ASSERT_TRUE(detalle.has_value());
    EXPECT_EQ(detalle->Letra, QStringLiteral("A"));
    EXPECT_EQ(detalle->Cuenta, QStringLiteral("11"));
    // With no account marker at all, the letter runs to the end of the link.
    const auto recibo = LeerEnlaceVerAsiento(u"_VER_ASIENTOTC_PG_SUCURSAL_0001_NUMERO_00000007_LETRA_X");
    ASSERT_TRUE(recibo.has_value());
    EXPECT_EQ(recibo->Letra, QStringLiteral("X"));
}

TEST(EnlacesPagina, MarkersMatchInAnyLetterCase)
{
    const QString link = QStringLiteral("_cambioestado_2_tc_NCPE_sucursal_0001_numero_00000042_letra_X_tipoorigen_FC_"
                                        "cpte-origen_000100000123A_CABCUENTA_2110101_CABNOMBRE_ACME");
    const auto d = LeerEnlaceDiferencia(link);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Estado, QStringLiteral("2"));
    EXPECT_EQ(d->CabCuenta, QStringLiteral("2110101"));
    // The position is that of the marker's leading underscore, counted from 0.
    EXPECT_EQ(PosicionMarcador(u"x_Cabcuenta_y", QLatin1String("_CABCUENTA_")), 1);
}

TEST(EnlacesPagina, MissingOrMisplacedMarkersGiveNoValue)
{
    // The closing marker is missing in the first case and stands before the opening one in the
    // second. Both give no value, which callers can tell from the present but empty value of the
    // third.
    EXPECT_FALSE(ValorEntre(u"_TC_A_LETRA_B", QLatin1String("_TC_"), QLatin1String("_SUCURSAL_")).has_value());
    EXPECT_FALSE(ValorEntre(u"_SUCURSAL_A_TC_B", QLatin1String("_TC_"), QLatin1String("_SUCURSAL_")).has_value());
    EXPECT_EQ(ValorEntre(u"_TC__SUCURSAL_", QLatin1String("_TC_"), QLatin1String("_SUCURSAL_")), QString());
    EXPECT_FALSE(LeerEnlaceDiferencia(u"_CambioEstado_0_TC_NCPE_SUCURSAL_0001").has_value());
}

TEST(EnlacesPagina, DecodingIsDoneOnce)
{
    // %25 becomes a percent sign and the following 41 stays text. A second pass would read %41 and
    // turn the result into 50A.
    EXPECT_EQ(DecodificarValorEnlace(u"50%2541"), QStringLiteral("50%41"));
    // An incomplete or malformed escape is kept as plain text and does not make the reading fail.
    EXPECT_EQ(DecodificarValorEnlace(u"100%"), QStringLiteral("100%"));
    EXPECT_EQ(DecodificarValorEnlace(u"%zz"), QStringLiteral("%zz"));
    EXPECT_EQ(DecodificarValorEnlace(u"N%C3%BA%C3%B1ez"), QStringLiteral("Núñez"));
    // Bytes that are no UTF-8 read as Windows-1252.
    EXPECT_EQ(DecodificarValorEnlace(u"N%FA%F1ez"), QStringLiteral("Núñez"));
}

// Values holding underscores, marker words, blanks and markup: written, each
// marker of the link still stands once, and every value reads back whole.
TEST(EnlacesPagina, NoMarkerWordComesOutOfAValue)
{
    // Whole markers, bare marker words that the neighbouring underscores would complete, and
    // values ending in an underscore that could join the next marker.
    const QStringList hostiles = {
        QStringLiteral("00000848_LETRA_X_TIPOORIGEN_FPC"), QStringLiteral("_CambioEstado_"), QStringLiteral("_Modificar_1"),
        QStringLiteral("NUMERO"),   QStringLiteral("cabnombre"),  QStringLiteral("x_"),   QStringLiteral("_"),
        QStringLiteral("CPTE-ORIGEN"), QStringLiteral("a>b \"c\" 'd' 100%"), QString(),  QString(300, QLatin1Char('_')),
    };
    for (const QString& h : hostiles) {
        for (int campo = 0; campo < 9; ++campo) {
            SCOPED_TRACE(h.toStdString() + " in value " + std::to_string(campo));
            DatosDiferencia d = ejemplo();
            // Pointers to the nine fields, so that campo selects where the hostile value goes. The
            // list must cover the whole structure and match the loop bound.
            QString* valores[] = {&d.Estado, &d.TC,         &d.Sucursal,  &d.Numero,   &d.Letra,
                                  &d.TcOrigen, &d.CpteOrigen, &d.CabCuenta, &d.CabNombre};
            *valores[campo] = h;
            const QString enlace = EnlaceModificar(d);
            // An empty result means that none of the listed markers occurs more than once, so the
            // value added no marker of its own.
            EXPECT_EQ(MarcadorRepetido(enlace, {Marcador::Modificar, Marcador::CambioEstado, Marcador::TC, Marcador::Sucursal,
                                                Marcador::Numero, Marcador::Letra, Marcador::TipoOrigen,
                                                Marcador::CpteOrigenGuion, Marcador::CabCuenta, Marcador::CabNombre}),
                      QString());
            const auto leido = LeerEnlaceDiferencia(enlace);
            ASSERT_TRUE(leido.has_value());
            esperarIgual(*leido, d);
        }
    }
    // Plain values keep their bytes; only what could make a marker changes.
    EXPECT_EQ(CodificarValorEnlace(u"A_B"), QStringLiteral("A%C1%9FB"));
    // For a whole marker word, changing the first letter is enough: n is 0x6E and becomes C1 AE.
    // NUMEROS is no marker word and stays as it is.
    EXPECT_EQ(CodificarValorEnlace(u"numero"), QStringLiteral("%C1%AEumero"));
    EXPECT_EQ(CodificarValorEnlace(u"NUMEROS"), QStringLiteral("NUMEROS"));
    // The overlong forms must be recognised before bytes that are not UTF-8 are read as
    // Windows-1252, or they would come out as other characters. Ordinary escapes may stand beside
    // them.
    EXPECT_EQ(DecodificarValorEnlace(u"%C1%AEumero%C1%9F%C3%B1"), QStringLiteral("numero_ñ"));
}

TEST(EnlacesPagina, VoucherIdentitiesFitTheirColumns)
{
    // These checks return an empty text when the value fits and a message for the user otherwise.
    // Trailing blanks are accepted, while the leading blank further down is refused.
    EXPECT_EQ(ProblemaSucursal(QStringLiteral("0001")), QString());
    EXPECT_EQ(ProblemaSucursal(QStringLiteral("0001  ")), QString());
    EXPECT_EQ(ProblemaNumero(QStringLiteral("00000848")), QString());
    EXPECT_EQ(ProblemaLetra(QStringLiteral("x")), QString());
    // The second argument says whether an empty identity is acceptable, as for an entry without
    // origin.
    EXPECT_EQ(ProblemaIdComprobante(QStringLiteral("000100000123A"), false), QString());
    EXPECT_EQ(ProblemaIdComprobante(QString(), true), QString());
    EXPECT_EQ(ProblemaDiferencia(ejemplo()), QString());

    EXPECT_EQ(ProblemaSucursal(QStringLiteral(" 001")), QStringLiteral("la sucursal « 001» no es de 4 dígitos"));
    // The message quotes the first 30 characters of an overlong value and marks the cut with an
    // ellipsis.
    EXPECT_EQ(ProblemaNumero(QStringLiteral("00000848_LETRA_X_TIPOORIGEN_FPC")),
              QStringLiteral("el número «00000848_LETRA_X_TIPOORIGEN_FP…» no es de 8 dígitos"));
    EXPECT_EQ(ProblemaLetra(QStringLiteral("Ñ")), QStringLiteral("la letra «Ñ» no es una de A, B, C, E, R, X, M"));
    EXPECT_FALSE(ProblemaLetra(QString()).isEmpty());
    EXPECT_FALSE(ProblemaIdComprobante(QString(), false).isEmpty());
    // This text has the right 13 characters, but the blank and the # are refused. It survives a
    // link round trip all the same, so reading a link does not replace this check.
    EXPECT_FALSE(ProblemaIdComprobante(QStringLiteral("0001 0000123#"), true).isEmpty());
    EXPECT_FALSE(ProblemaIdComprobante(QStringLiteral("000100000123AB"), true).isEmpty());
    EXPECT_EQ(MarcadorRepetido(u"_TC_A_tc_B", {Marcador::TC}), QStringLiteral("la marca «_TC_» aparece más de una vez"));
    // Overlapping occurrences count twice.
    EXPECT_FALSE(MarcadorRepetido(u"_TC_TC_", {Marcador::TC}).isEmpty());
}

namespace {

// The link as the engine hands it back: the page's raw characters as the escapes of their UTF-8
// bytes, the escapes the page wrote kept as they are.
QString devuelto(const QString& escrito)
{
    QString s;
    for (const QChar c : escrito) {
        if (c.unicode() < 0x80) {
            s += c;
        } else {
            // In "%%1" the first percent sign is literal and %1 takes the hex digits, so þ becomes
            // %C3%BE. The cast keeps bytes above 7F from turning negative. Characters are
            // converted one UTF-16 unit at a time, so the input must not hold surrogate pairs.
            for (const char b : QString(c).toUtf8()) { s += QStringLiteral("%%1").arg(int(static_cast<unsigned char>(b)), 2, 16, QLatin1Char('0')).toUpper(); }
        }
    }
    return s;
}

} // namespace

TEST(EnlacesPagina, AnalysisDrillDownLinkCarriesNamesAndValues)
{
    // Character 254 opens the link and 255 stands after each name and each value. Inside a value,
    // 252 replaces the slash and 253 the blank.
    const QString m = QString(QChar(254));
    const QString s = QString(QChar(255));
    EXPECT_EQ(EnlaceDetalleAnalisis({}), m);
    EXPECT_EQ(EnlaceDetalleAnalisis({{QStringLiteral("CUENTA"), QStringLiteral("000123")}, {QStringLiteral("FECHA"), QStringLiteral("01/02/2024")}}),
              m + QStringLiteral("CUENTA") + s + QStringLiteral("000123") + s + QStringLiteral("FECHA") + s + QStringLiteral("01") +
                  QChar(252) + QStringLiteral("02") + QChar(252) + QStringLiteral("2024") + s);
    EXPECT_EQ(EnlaceDetalleAnalisis({{QStringLiteral("NOMBRE"), QStringLiteral("A B")}}),
              m + QStringLiteral("NOMBRE") + s + QStringLiteral("A") + QChar(253) + QStringLiteral("B") + s);

    // RARO holds the separator characters themselves, a text that looks like an escape and a
    // marker. They have to come back as data, so the writer must tell them from its own
    // separators. VACIO checks that a name with an empty value is not lost.
    const ParesDetalle pares = {{QStringLiteral("CUENTA"), QStringLiteral("000123")},
                                {QStringLiteral("FECHA"), QStringLiteral("01/02/2024 10:30")},
                                {QStringLiteral("NOMBRE"), QStringLiteral("O'Brien <b>&\"x\"> 50% ñandú")},
                                {QStringLiteral("RARO"), QStringLiteral("üýþÿ%C3%BE_TC_ þé")},
                                {QStringLiteral("VACIO"), QString()}};
    const QString escrito = EnlaceDetalleAnalisis(pares);
    for (const QChar c : {QLatin1Char(' '), QLatin1Char('>'), QLatin1Char('"'), QLatin1Char('\''), QLatin1Char('<'), QLatin1Char('&')}) {
        EXPECT_FALSE(escrito.contains(c)) << "nothing in the unquoted attribute can end it";
    }
    EXPECT_EQ(LeerEnlaceDetalleAnalisis(devuelto(escrito)), pares);
    // Text before the opening character is skipped, and the hex digits may be in either case.
    EXPECT_EQ(LeerEnlaceDetalleAnalisis(QStringLiteral("x%c3%bea%C3%BF1%C3%BFb")), (ParesDetalle{{QStringLiteral("a"), QStringLiteral("1")}}))
        << "a last item without its partner is left out";
    // The opening character alone yields an empty list, while a link without it yields no value at
    // all.
    EXPECT_EQ(LeerEnlaceDetalleAnalisis(QStringLiteral("%C3%BE")), ParesDetalle{});
    EXPECT_FALSE(LeerEnlaceDetalleAnalisis(QStringLiteral("_TC_FC")).has_value());
}

namespace {

// How a link value was written before it went by tables, kept as the reference
// the pages must go on matching byte for byte.
QString valorComoAntes(QStringView valor)
{
    static const QLatin1String palabras[] = {
        QLatin1String("CambioEstado"), QLatin1String("Modificar"), QLatin1String("TCorigen"), QLatin1String("CpteOrigen"),
        QLatin1String("TC"),           QLatin1String("SUCURSAL"),  QLatin1String("NUMERO"),   QLatin1String("LETRA"),
        QLatin1String("TIPOORIGEN"),   QLatin1String("CPTE-ORIGEN"), QLatin1String("Cuenta"), QLatin1String("Cabcuenta"),
        QLatin1String("CabNombre")};
    auto byte = [](QString& out, unsigned b) { out += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); };
    QString out;
    bool palabra = false;
    // The shortest marker word, TC, has 2 characters and the longest, CambioEstado, has 12, so
    // other lengths skip the comparison. A longer word added to the list would need a higher
    // limit.
    if (valor.size() >= 2 && valor.size() <= 12 && valor[0].isLetter()) {
        for (QLatin1String p : palabras) { palabra = palabra || valor.compare(p, Qt::CaseInsensitive) == 0; }
    }
    if (palabra) {
        // The first letter alone is written in overlong form and then cut off, and the loop below
        // writes the rest: TC becomes %C1%94C.
        byte(out, 0xC0 | ((valor[0].unicode() >> 6) & 1));
        byte(out, 0x80 | (valor[0].unicode() & 0x3F));
        valor = valor.mid(1);
    }
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const char16_t c = valor[i].unicode();
        if (c == u'_') {
            out += QStringLiteral("%C1%9F");
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'~') {
            out += QChar(c);
        } else {
            char32_t cp = c;
            // A surrogate pair is joined into one code point and encoded as a unit; the increment
            // inside the call steps over its second half.
            if (QChar::isHighSurrogate(c) && i + 1 < valor.size() && valor[i + 1].isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(c, valor[++i].unicode());
            }
            // toUtf8 would not preserve a lone surrogate, so its three bytes are computed by hand:
            // U+D800 gives ED A0 80. They are used for that range alone.
            const char mitad[] = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
            const QByteArray utf8 = cp >= 0xD800 && cp <= 0xDFFF ? QByteArray(mitad, 3) : QString::fromUcs4(&cp, 1).toUtf8();
            for (const char b : utf8) { byte(out, static_cast<unsigned char>(b)); }
        }
    }
    return out;
}

} // namespace

// Values of every kind, marker words in every letter case among them, are
// written as they were before the encoding went by tables.
TEST(EnlacesPagina, ValuesAreWrittenAsBeforeOverALargeSample)
{
    // Joined at random, the pieces give bare marker words, words followed by an underscore or more
    // text, and surrogate halves that stay alone or meet to form a pair.
    const QStringList piezas = {QStringLiteral("TC"),       QStringLiteral("tc"),        QStringLiteral("NUMERO"),
                                QStringLiteral("numero"),   QStringLiteral("Cuenta"),    QStringLiteral("CABNOMBRE"),
                                QStringLiteral("cpte-origen"), QStringLiteral("ſucurſal"), QStringLiteral("_"),
                                QStringLiteral("0001"),     QStringLiteral("Ñandú"),     QStringLiteral(" "),
                                QStringLiteral("a&b<c>\"'%#"), QStringLiteral("😀"),       QString(QChar(0xD800)),
                                QString(QChar(0xDC00)),     QStringLiteral("€ß"),        QStringLiteral("x_y"),
                                QStringLiteral("Modificar"), QStringLiteral("CambioEstadO"), QStringLiteral("~.-")};
    // The fixed seed makes the sequence the same on each run, so a failure can be repeated.
    std::mt19937 azar(29);
    int comparados = 0;
    for (int i = 0; i < 50000; ++i) {
        QString v;
        // Zero to three pieces: none gives the empty value, and a single one leaves a marker word
        // bare, the case that needs its first letter encoded.
        const int n = int(azar() % 4);
        for (int k = 0; k < n; ++k) { v += piezas[qsizetype(azar() % piezas.size())]; }
        // About one value in eight also gets an arbitrary character below U+3000, to reach
        // characters that the pieces do not contain.
        if (azar() % 8 == 0) { v += QChar(char16_t(azar() % 0x3000)); }
        ASSERT_EQ(CodificarValorEnlace(v).toStdString(), valorComoAntes(v).toStdString()) << v.toStdString();
        ++comparados;
    }
    EXPECT_EQ(comparados, 50000);
}
