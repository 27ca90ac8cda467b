/*
 * Checks the text links that carry a row's data from the generated page back to the program. Each
 * link is a chain of markers with percent-encoded values between them; the tests build links,
 * classify them with TipoDeEnlace and read them back into the same structures. Round trips cover
 * empty, accented and reserved characters, and the remaining tests fix marker matching, the
 * precedence between kinds and the handling of malformed input.
 */
#include "differences/ProtocoloEnlaces.h"

#include <gtest/gtest.h>

using namespace differences;

namespace {

// The fields are filled by position and all hold text, so two swapped values would still compile.
// The order is that of the markers in the link, from Estado to CabNombre.
DatosDiferencia ejemplo()
{
    return DatosDiferencia{QStringLiteral("0"),    QStringLiteral("NCPE"), QStringLiteral("0001"),
                           QStringLiteral("00000042"), QStringLiteral("X"), QStringLiteral("FC"),
                           QStringLiteral("000100000123A"), QStringLiteral("2110101"), QStringLiteral("ACME")};
}

// Uses EXPECT for each field, so one run reports all the fields that differ. A field added to
// DatosDiferencia has to be added here too, or the round trips will not notice its loss.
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

// Fixes the exact spelling of the four link forms, including the mixed letter case of the markers.
// The state and modify links differ only in their first marker.
TEST(ProtocoloEnlaces, PlainValuesKeepThePageText)
{
    EXPECT_EQ(EnlaceCambioEstado(ejemplo()),
              QStringLiteral("_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_TIPOORIGEN_FC_CPTE-ORIGEN_"
                             "000100000123A_Cabcuenta_2110101_CabNombre_ACME"));
    EXPECT_EQ(EnlaceModificar(ejemplo()),
              QStringLiteral("_Modificar_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_TIPOORIGEN_FC_CPTE-ORIGEN_"
                             "000100000123A_Cabcuenta_2110101_CabNombre_ACME"));
    EXPECT_EQ(EnlaceOrigen({QStringLiteral("FC"), QStringLiteral("000100000123A"), QStringLiteral("2110101")}),
              QStringLiteral("_TCorigen_FC_CpteOrigen_000100000123A_Cuenta_2110101"));
    EXPECT_EQ(EnlaceVerAsiento({QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000042"),
                                QStringLiteral("X"), QStringLiteral("2110101")}),
              QStringLiteral("_VER_ASIENTOTC_NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_Cuenta_2110101"));
}

// The page writes HREF values without quotes, so a blank or a > would end the attribute early.
// Other characters are encoded as their UTF-8 bytes: ú becomes %C3%BA. Letters, digits, point,
// underscore, hyphen and tilde stay as they are, and trailing blanks are kept as %20.
TEST(ProtocoloEnlaces, ValuesThatWouldBreakTheAttributeAreEncoded)
{
    EXPECT_EQ(CodificarValorEnlace(u"O'Brien & Hijos"), QStringLiteral("O%27Brien%20%26%20Hijos"));
    EXPECT_EQ(CodificarValorEnlace(u"a>b\"c#d?e%f/g\\h"), QStringLiteral("a%3Eb%22c%23d%3Fe%25f%2Fg%5Ch"));
    EXPECT_EQ(CodificarValorEnlace(u"Núñez"), QStringLiteral("N%C3%BA%C3%B1ez"));
    EXPECT_EQ(CodificarValorEnlace(u"FC  "), QStringLiteral("FC%20%20"));
    EXPECT_EQ(CodificarValorEnlace(u"S.A._x-1~"), QStringLiteral("S.A._x-1~"));
}

// This is the escaping for text between tags, not for links: the apostrophe stays, while <, >, &
// and the double quote become entities.
TEST(ProtocoloEnlaces, HtmlTextIsEscaped)
{
    EXPECT_EQ(TextoHTML(u"<b>O'Brien & \"Hijos\"</b>"),
              QStringLiteral("&lt;b&gt;O'Brien &amp; &quot;Hijos&quot;&lt;/b&gt;"));
    EXPECT_EQ(TextoHTML(u"ACME"), QStringLiteral("ACME"));
}

TEST(ProtocoloEnlaces, StateLinkRoundTripsEveryValue)
{
    struct Caso {
        const char* nombre;
        DatosDiferencia d;
    };
    // Empty values leave two markers side by side, as in
    // _LETRA__TIPOORIGEN__CPTE-ORIGEN__Cabcuenta__CabNombre_ACME. The reader must return empty
    // fields and not take a marker for a value.
    DatosDiferencia vacios = ejemplo();
    vacios.Letra.clear();
    vacios.CabCuenta.clear();
    vacios.TcOrigen.clear();
    vacios.CpteOrigen.clear();
    DatosDiferencia raros = ejemplo();
    // The final % has to travel as %25 and the # below as %23, or the text read back would differ
    // from what was written.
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
        ASSERT_EQ(TipoDeEnlace(url), TipoEnlace::CambioEstado);
        const auto leido = LeerEnlaceDiferencia(url);
        // ASSERT, because the value is dereferenced next. A failure here leaves the whole test, so
        // later cases do not run.
        ASSERT_TRUE(leido.has_value());
        esperarIgual(*leido, c.d);

        const QString mod = QStringLiteral("file:///tmp/lupario/") + EnlaceModificar(c.d);
        ASSERT_EQ(TipoDeEnlace(mod), TipoEnlace::Modificar);
        const auto leidoMod = LeerEnlaceDiferencia(mod);
        ASSERT_TRUE(leidoMod.has_value());
        esperarIgual(*leidoMod, c.d);
    }
}

TEST(ProtocoloEnlaces, OriginAndEntryLinksRoundTrip)
{
    // The type is in lower case on purpose: markers match in any case, but values must come back
    // unchanged.
    const DatosOrigen origen{QStringLiteral("fcc"), QStringLiteral("000100000123A"), QStringLiteral("2110 101")};
    const auto o = LeerEnlaceOrigen(QStringLiteral("file:///t/") + EnlaceOrigen(origen));
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->TcOrigen, origen.TcOrigen);
    EXPECT_EQ(o->CpteOrigen, origen.CpteOrigen);
    EXPECT_EQ(o->Cuenta, origen.Cuenta);

    // An origin link of an entry without origin: empty type and voucher, never the next marker.
    const auto vacio = LeerEnlaceOrigen(EnlaceOrigen({QString(), QString(), QStringLiteral("2110101")}));
    ASSERT_TRUE(vacio.has_value());
    // Qt compares a null and an empty QString as equal, so this accepts either.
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
    // With no account marker after it, the letter runs to the end of the link, and the link is
    // still valid.
    const auto recibo = LeerEnlaceVerAsiento(u"_VER_ASIENTOTC_PG_SUCURSAL_0001_NUMERO_00000007_LETRA_X");
    ASSERT_TRUE(recibo.has_value());
    EXPECT_EQ(recibo->Letra, QStringLiteral("X"));
}

TEST(ProtocoloEnlaces, MarkersMatchInAnyLetterCase)
{
    const QString link = QStringLiteral("_cambioestado_2_tc_NCPE_sucursal_0001_numero_00000042_letra_X_tipoorigen_FC_"
                                        "cpte-origen_000100000123A_CABCUENTA_2110101_CABNOMBRE_ACME");
    ASSERT_EQ(TipoDeEnlace(link), TipoEnlace::CambioEstado);
    const auto d = LeerEnlaceDiferencia(link);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Estado, QStringLiteral("2"));
    EXPECT_EQ(d->CabCuenta, QStringLiteral("2110101"));
    // The result is a zero-based index to the marker's leading underscore, here just after the x.
    EXPECT_EQ(PosicionMarcador(u"x_Cabcuenta_y", QLatin1String("_CABCUENTA_")), 1);
}

// Classification looks for markers only and does not check that the link is complete: the cut-off
// _VER_ASIENTOTC_ link below still gets its kind. Reading the fields is a separate step that can
// fail.
TEST(ProtocoloEnlaces, KindsAreTestedInTheRoutersOrder)
{
    EXPECT_EQ(TipoDeEnlace(u"about:blank"), TipoEnlace::Ninguno);
    EXPECT_EQ(TipoDeEnlace(u"file:///tmp/lupario/ViviDIRI.htm"), TipoEnlace::Ninguno);
    EXPECT_EQ(TipoDeEnlace(u"_TCorigen_FC_CpteOrigen_000100000123A_Cuenta_1"), TipoEnlace::Origen);
    EXPECT_EQ(TipoDeEnlace(u"_VER_ASIENTOTC_FC_SUCURSAL_"), TipoEnlace::VerAsiento);
    // A state link wins over any later marker.
    EXPECT_EQ(TipoDeEnlace(u"_Modificar_x_CambioEstado_"), TipoEnlace::CambioEstado);
}

// In the first case the end marker is absent, in the second it stands before the start marker;
// both give no value. Adjacent markers give a value that is empty. The comparison with QString()
// tells the two apart, since an optional without a value never equals a string.
TEST(ProtocoloEnlaces, MissingOrMisplacedMarkersGiveNoValue)
{
    EXPECT_FALSE(ValorEntre(u"_TC_A_LETRA_B", QLatin1String("_TC_"), QLatin1String("_SUCURSAL_")).has_value());
    EXPECT_FALSE(ValorEntre(u"_SUCURSAL_A_TC_B", QLatin1String("_TC_"), QLatin1String("_SUCURSAL_")).has_value());
    EXPECT_EQ(ValorEntre(u"_TC__SUCURSAL_", QLatin1String("_TC_"), QLatin1String("_SUCURSAL_")), QString());
    // The link stops before _NUMERO_, so the reader gives nothing at all instead of a partly
    // filled structure.
    EXPECT_FALSE(LeerEnlaceDiferencia(u"_CambioEstado_0_TC_NCPE_SUCURSAL_0001").has_value());
}

TEST(ProtocoloEnlaces, DecodingIsDoneOnce)
{
    // %25 becomes % and the following 41 stays as text. A second pass would turn the resulting %41
    // into A. A % without two hexadecimal digits after it is left alone, as the next two cases
    // show.
    EXPECT_EQ(DecodificarValorEnlace(u"50%2541"), QStringLiteral("50%41"));
    EXPECT_EQ(DecodificarValorEnlace(u"100%"), QStringLiteral("100%"));
    EXPECT_EQ(DecodificarValorEnlace(u"%zz"), QStringLiteral("%zz"));
    EXPECT_EQ(DecodificarValorEnlace(u"N%C3%BA%C3%B1ez"), QStringLiteral("Núñez"));
    // Bytes that are no UTF-8 read as Windows-1252.
    EXPECT_EQ(DecodificarValorEnlace(u"N%FA%F1ez"), QStringLiteral("Núñez"));
}
